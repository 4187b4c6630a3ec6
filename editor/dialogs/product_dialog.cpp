/*
 * Loads the product-code database and drives the two-step change of the open packet's product code
 * and revision. The list dialog runs first, and its focused row is read before the dialog is
 * destroyed. The version dialog then starts on the header's current revision. Only OK in both
 * dialogs writes to the header, marks it modified and broadcasts cmProductChanged.
 * ParseVersionText and VersionText convert between the header's two revision bytes and the version
 * text.
 */
#include "dialogs/product_dialog.h"

#include <cstdio>

#include "commands.h"
#include "dialogs/product_list.h"
#include "kit/button.h"
#include "kit/command_set.h"
#include "kit/desktop.h"
#include "kit/input_line.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "kit/static_text.h"
#include "session/packet_session.h"
#include "session/program_dir.h"
#include "settings/short_string.h"
#include "windows/color_text.h"
#include "windows/dialog_data.h"
#include "windows/field_validator.h"

namespace editor {

using kit::TRect;

void LoadProductCodes(Settings& settings) {
  ProductLoadResult r = LoadProductCodes(DataFilePath(settings.programDir, kProductCodeFileName));
  // Only a full load replaces the list in memory; any other status keeps the old list.
  if (r.status == ProductLoadStatus::Loaded) {
    settings.products = std::move(r.items);
    kit::EnableCommand(cmProductCodes);
    return;
  }
  const std::string message = ProductLoadMessage(r.status);
  // An empty message (a missing file) disables the command without a box.
  if (!message.empty()) kit::MessageBox("\x03" + message, kit::mfError | kit::mfOKButton);
  kit::DisableCommand(cmProductCodes);
}

Revision ParseVersionText(const std::string& text) {
  // Reads leading digits and stops at the first other character; for example "12a" gives 12 and an
  // empty text gives 0.
  auto number = [](const std::string& s) -> std::uint8_t {
    unsigned long v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') break;
      v = v * 10 + static_cast<unsigned long>(c - '0');
      // Returning as soon as the value reaches 256 keeps it small and makes "300" count as 0.
      if (v >= 256) return 0;
    }
    return static_cast<std::uint8_t>(v);
  };
  const std::size_t dot = text.find('.');
  // A text without a dot is a major number with minor 0; "1.20" gives major 1 and minor 20.
  if (dot == std::string::npos) return {number(text), 0};
  return {number(text.substr(0, dot)), number(text.substr(dot + 1))};
}

std::string VersionText(std::uint8_t major, std::uint8_t minor) {
  // For example major 1 and minor 20 give "1.20", which ParseVersionText reads back as the same
  // revision.
  return std::to_string(major) + "." + std::to_string(minor);
}

TProductCodesDialog::TProductCodesDialog(const Settings& settings)
    : kit::TDialog(TRect(0, 0, 40, 24), "Product Codes"), settings_(settings) {
  options |= kit::ofCentered;
  flags = kit::wfClose;
  auto* bar = Insert(std::make_unique<kit::TScrollBar>(TRect(38, 2, 39, 19)));
  list = Insert(std::make_unique<TProductList>(TRect(1, 2, 38, 19), bar));
  // With no database loaded, the list is given no items and shows empty.
  list->SetItems(settings_.products ? &*settings_.products : nullptr);
  Insert(std::make_unique<kit::TStaticText>(TRect(2, 1, 14, 2), "Item number:"));
  itemNumber = Insert(std::make_unique<TColorText>(TRect(15, 1, 38, 2), "", 2));
  Insert(std::make_unique<kit::TStaticText>(TRect(2, 19, 15, 20), "Product code:"));
  productCode = Insert(std::make_unique<TColorText>(TRect(16, 19, 38, 20), "", 2));
  Insert(std::make_unique<kit::TButton>(TRect(5, 21, 15, 23), "O~K~", kit::cmOK, kit::bfDefault));
  Insert(std::make_unique<kit::TButton>(TRect(23, 21, 33, 23), "~C~ancel", kit::cmCancel,
                                        kit::bfNormal));
  // Fills the value lines before the list is focused, so they are never left unset.
  RefreshValues();
  // Focusing is skipped for an empty list, where there is no row to move to.
  if (list->range > 0) list->FocusItemNum(settings_.lastProductIndex);
  list->Select();
  RefreshValues();  // the value lines name the record the list starts on
}

// Shows the focused row's 1-based number and its product code as four hex digits; for example
// codeHi 0x01 and codeLo 0xFF give "01FF". Both lines are cleared when there is no list, no
// database or the focus is out of range.
void TProductCodesDialog::RefreshValues() {
  const ProductList* items = settings_.products ? &*settings_.products : nullptr;
  const int i = list ? list->focused : 0;
  if (items && i >= 0 && static_cast<std::size_t>(i) < items->size()) {
    const TProductItem& it = (*items)[static_cast<std::size_t>(i)];
    char code[8];
    // The eight-byte buffer holds the four digits and the terminator.
    std::snprintf(code, sizeof code, "%02X%02X", it.codeHi, it.codeLo);
    itemNumber->Text = std::to_string(i + 1);
    productCode->Text = code;
  } else {
    itemNumber->Text.clear();
    productCode->Text.clear();
  }
  itemNumber->DrawView();
  productCode->DrawView();
}

void TProductCodesDialog::HandleEvent(kit::TEvent& event) {
  // The value lines are refreshed before the base class handles each event.
  RefreshValues();
  kit::TDialog::HandleEvent(event);
}

std::unique_ptr<kit::TDialog> MakeVersionDialog() {
  auto d = std::make_unique<kit::TDialog>(TRect(0, 0, 40, 8), "Version");
  d->options |= kit::ofCentered;
  d->flags = kit::wfClose;
  d->Insert(std::make_unique<kit::TStaticText>(TRect(11, 1, 30, 2), "Version of product"));
  // The seven-character line matches VersionRecord's capacity, and the validator holds the text to
  // the version picture.
  auto* line = d->Insert(std::make_unique<kit::TInputLine>(
      TRect(15, 3, 24, 4), 7,
      std::make_unique<TFieldValidator>(std::string(kVersionPicture), true)));
  d->Insert(std::make_unique<kit::TLabel>(TRect(5, 2, 33, 3), "in decimal format - XXX.XXX", line));
  d->Insert(std::make_unique<kit::TButton>(TRect(5, 5, 15, 7), "O~K~", kit::cmOK, kit::bfDefault));
  d->Insert(std::make_unique<kit::TButton>(TRect(23, 5, 33, 7), "~C~ancel", kit::cmCancel,
                                           kit::bfNormal));
  line->Select();
  return d;
}

void ProductCodesDialog(PacketSession& session, Settings& settings) {
  // There must be an open packet whose header can change.
  if (!session.hasPacket() || !kit::application) return;
  auto dialog = std::make_unique<TProductCodesDialog>(settings);
  // A raw pointer is kept so the list can still be read after ownership passes to the application.
  TProductCodesDialog* first = dialog.get();
  int chosen = -1;
  // Run as the application runs a dialog, which destroys one that is not valid.
  kit::TView* p = kit::application->ValidView(dialog.release());
  if (!p) return;
  const std::uint16_t result =
      kit::deskTop ? kit::deskTop->ExecView(p) : kit::application->ExecView(p);
  const std::optional<ProductList>& products = settings.products;
  // A row counts only on OK, with a loaded database, a focus inside it and a non-empty list;
  // otherwise chosen stays -1.
  if (result == kit::cmOK && products && first->list->focused < static_cast<int>(products->size()))
    chosen = first->list->range > 0 ? first->list->focused : -1;
  // The dialog is gone after this line, so first must not be used again.
  kit::Destroy(p);
  if (chosen < 0) return;

  packet::TPktHeader& h = session.packet()->Header;
  // The version dialog starts on the header's current revision; for example bytes 2 and 5 give
  // "2.5".
  VersionRecord version(VersionText(h.RevMajor, h.RevMinor));
  if (ExecDialog(MakeVersionDialog(), version) != kit::cmOK) return;
  const Revision rev = ParseVersionText(version.str());
  // The database cannot change between the two dialogs, so the index chosen in the first dialog
  // still names the same record.
  const TProductItem& item = (*products)[static_cast<std::size_t>(chosen)];
  h.RevMajor = rev.major;
  h.RevMinor = rev.minor;
  session.headerModified = true;
  h.ProductHi = item.codeHi;
  h.ProductLo = item.codeLo;
  // The header pane shows the new name when it is open.
  if (kit::deskTop) kit::Message(kit::deskTop, kit::evBroadcast, cmProductChanged, nullptr);
}

}  // namespace editor
