// Product codes on screen: loading PRODCODE.DAT with its error boxes, and
// the "Product Codes" and "Version" dialogs that change the packet header's
// product code and revision.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/dialog.h"
#include "settings/short_string.h"

namespace editor {

class PacketSession;
struct Settings;
class TColorText;
class TProductList;

// Loads the data directory's PRODCODE.DAT (or the installation's) into the
// settings' product list. A failure shows its box (none for a missing
// file), disables cmProductCodes and leaves the list in memory as it was; a
// success enables the command.
void LoadProductCodes(Settings& settings);

// The "Product Codes" dialog, then on OK the "Version" dialog; on OK there
// the open packet's product code and revision change, the header counts as
// modified and the broadcast cmProductChanged lets the packet window's
// product line show the new name.
// An empty database opens the list empty; its OK then changes nothing.
void ProductCodesDialog(PacketSession& session, Settings& settings);

// The revision the version text denotes: "3" is 3.0, "1.20" is 1.20; a
// number of 256 or more counts as 0.
struct Revision {
  std::uint8_t major = 0;
  std::uint8_t minor = 0;
  bool operator==(const Revision&) const = default;
};
Revision ParseVersionText(const std::string& text);
std::string VersionText(std::uint8_t major, std::uint8_t minor);

// The first dialog: both value lines follow the list's focus on every event.
class TProductCodesDialog : public kit::TDialog {
 public:
  explicit TProductCodesDialog(const Settings& settings);
  void HandleEvent(kit::TEvent& event) override;
  void RefreshValues();

  TProductList* list = nullptr;
  TColorText* itemNumber = nullptr;
  TColorText* productCode = nullptr;

 private:
  const Settings& settings_;
};

// The second dialog; its record is the version line (a length byte and 7
// characters).
using VersionRecord = ShortString<7>;
static_assert(sizeof(VersionRecord) == 8);
std::unique_ptr<kit::TDialog> MakeVersionDialog();

}  // namespace editor
