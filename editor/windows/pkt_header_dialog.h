// TPktHeaderDialog: the "Header information" pane of the packet window. It
// answers the open-pane probe; applies its fields before the header is saved
// (the kit's Save, its "Save" button) and before it closes; shows the new
// product name when the product code changed; and moves between its fields
// with Up and Down as with Shift+Tab and Tab.
#pragma once

#include "kit/dialog.h"

namespace editor {

class PacketSession;
struct Settings;
class TColorText;

class TPktHeaderDialog : public kit::TDialog {
 public:
  TPktHeaderDialog(const kit::TRect& bounds, std::string_view title, PacketSession& session,
                   Settings& settings);
  void HandleEvent(kit::TEvent& event) override;

  // The pane's own product-name line (one of its subviews).
  TColorText* productName = nullptr;

 private:
  bool applyForSave();
  PacketSession& session_;
  Settings& settings_;
};

}  // namespace editor
