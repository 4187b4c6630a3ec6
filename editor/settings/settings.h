// What QUAVERN reads from its data directory and keeps for its whole run:
// the configuration record, the palettes in use, the product codes and the
// printer device the configuration names. The application owns one and
// hands it to the windows and dialogs that show or change what it holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "packet/charset.h"
#include "settings/config.h"
#include "settings/palettes.h"
#include "settings/printer.h"
#include "settings/product_codes.h"

namespace editor {

struct Settings {
  // Where QUAVERN.INI, PRODCODE.DAT and the other data files live, with a
  // trailing separator (FindProgramDir tells which directory that is).
  std::string programDir;

  TConfigRecord config = TConfigRecord::startup();
  // The next save of the configuration writes it whole (Shift+F9).
  bool forcedSave = false;
  // /M: monochrome; the palettes are neither read nor edited.
  bool monoMode = false;
  Palettes palettes;

  // No list until a load succeeds.
  std::optional<ProductList> products;
  // The record the packet's product code matched last (the Product Codes
  // dialog starts on it).
  int lastProductIndex = 0;

  // Open while the configuration names a device and has cfPrinter.
  PrinterDevice printer;

  // How a message's character set is chosen (msg_charsets.h): read at start.
  packet::CharsetRule charsets;
  // The screen's code page among those sets (the program's own text is in it).
  const packet::Charset* screenCharset = packet::CharsetByName("CP437");

  bool option(std::uint32_t bit) const { return (config.options & bit) != 0; }
  std::string configPath() const { return programDir + std::string(kConfigFileName); }
};

}  // namespace editor
