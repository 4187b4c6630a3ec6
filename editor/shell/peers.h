// Operations of the packet window and of the settings dialogs that the
// shell calls. They are declared weak until their units are in the tree: a
// call to one that is missing does nothing.
#pragma once

namespace editor {

[[gnu::weak]] void OpenPacketWindow();
[[gnu::weak]] void ApplyHeaderPane();
[[gnu::weak]] void ConfigurationDialog();
[[gnu::weak]] void ProductCodesDialog();
[[gnu::weak]] void LoadProductCodes();

// Runs one of them when it is there.
inline void CallPeer(void (*operation)()) {
  if (operation) operation();
}

}  // namespace editor
