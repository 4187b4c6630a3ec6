// The user's settings and their file QUAVERN.INI.
//
// QUAVERN.INI, 475 bytes: the 26-byte signature, the 132 application palette
// bytes, then the 317-byte TConfigRecord image (options at file offset 212).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "packet/ftn.h"
#include "settings/palettes.h"
#include "settings/short_string.h"

namespace editor {

// Option bits.
inline constexpr std::uint32_t cfCrByWords = 1;
inline constexpr std::uint32_t cfAskForExit = 2;
inline constexpr std::uint32_t cfShowKludges = 4;
inline constexpr std::uint32_t cfSound = 8;
inline constexpr std::uint32_t cfAutoSave = 16;
inline constexpr std::uint32_t cfColoredSmiles = 32;
inline constexpr std::uint32_t cfPrinter = 64;

struct TConfigRecord {
  ShortString<36> name;
  packet::TFtnAddr address;
  std::uint32_t options = 0;
  ShortString<80> printer;
  ShortString<80> origin;
  ShortString<80> tear;
  std::array<std::uint8_t, 16> reserved{};  // never interpreted, written back as read

  static constexpr std::size_t kStoredSize = 317;
  static constexpr std::size_t kOptionsOffset = 54;

  std::array<std::uint8_t, kStoredSize> toBytes() const;
  static TConfigRecord fromBytes(std::span<const std::uint8_t, kStoredSize> bytes);

  // Zero record with options 3: the state before the file is read.
  static TConfigRecord startup();
};

// A named array, so that every use points into one object: a view made straight of a
// literal points into each translation unit's own copy, and a begin() of one copy may
// meet an end() of another.
inline constexpr char kConfigSignatureChars[] = "QUAVERN Configuration File";
inline constexpr std::string_view kConfigSignature{kConfigSignatureChars,
                                                   sizeof kConfigSignatureChars - 1};
inline constexpr std::string_view kConfigFileName = "QUAVERN.INI";
inline constexpr std::size_t kConfigFileSize = 343 + kAppPaletteSize;                       // 475
inline constexpr std::size_t kConfigPaletteOffset = kConfigSignature.size();                // 26
inline constexpr std::size_t kConfigRecordOffset = kConfigPaletteOffset + kAppPaletteSize;  // 158

enum class ConfigLoadOutcome {
  Loaded,        // signature matched; record (and palette unless monochrome) replaced
  Invalid,       // "Invalid QUAVERN.INI": nothing changed, file untouched
  Created,       // missing or wrong size: recreated from memory with the defaults
  CreateFailed,  // "Error opening QUAVERN.INI"
  WriteFailed,   // made anew, but writing it failed: "Error saving QUAVERN.INI"
};

// Loads `path` into `record` and, unless `monoMode`, into `palette`.
ConfigLoadOutcome LoadConfiguration(const std::string& path, TConfigRecord& record,
                                    AppPalette& palette, bool monoMode);

// A full save writes signature, palette (or keeps the file's palette bytes
// when `mode` is not colour) and record; otherwise only the two low bytes of
// the options at offset 212 change. A full save is done when cfAutoSave is on
// or `forcedSave` is set, and clears `forcedSave`. The file must exist.
// A full save goes to a file beside it that replaces it only when complete,
// so a failed save never leaves a damaged configuration. False means
// "Error saving QUAVERN.INI".
bool SaveConfiguration(const std::string& path, const TConfigRecord& record,
                       const AppPalette& palette, PaletteMode mode, bool& forcedSave);

// Message texts (without the centring mark).
std::string ConfigInvalidText();    // "Invalid QUAVERN.INI"
std::string ConfigOpenErrorText();  // "Error opening QUAVERN.INI"
std::string ConfigSaveErrorText();  // "Error saving QUAVERN.INI"

}  // namespace editor
