/*
 * Checks a record's byte count against what a view's controls take before any data moves. On a
 * mismatch it shows an error box naming both sizes and neither runs nor fills the view.
 * ExecDialogOn hands a matching dialog to the application, which runs and destroys it; the Set and
 * Get helpers copy bytes into or out of modeless views.
 */
#include "windows/dialog_data.h"

#include "kit/commands.h"
#include "kit/msgbox.h"
#include "kit/program.h"

namespace editor {

std::string DataSizeErrorText(std::size_t taken, std::size_t given) {
  return "\x03Program error!\r\x03"
         "Dialog data of " +
         std::to_string(given) +
         " bytes\r\x03"
         "for a dialog of " +
         std::to_string(taken);
}

bool DataSizeMatches(kit::TView& view, std::size_t size) {
  const std::size_t taken = view.DataSize();
  if (taken == size) return true;
  kit::MessageBox(DataSizeErrorText(taken, size), kit::mfError | kit::mfOKButton);
  return false;
}

std::uint16_t ExecDialogOn(std::unique_ptr<kit::TDialog> d, std::span<std::byte> bytes) {
  // On a mismatch, or with no application, the dialog is destroyed here, because ownership was
  // never passed on.
  if (!d) return kit::cmCancel;
  if (!kit::application || !DataSizeMatches(*d, bytes.size())) {
    kit::Destroy(d.release());
    return kit::cmCancel;
  }
  // The application runs the dialog and destroys it.
  return kit::application->ExecuteDialog(d.release(), bytes.empty() ? nullptr : bytes.data());
}

std::uint16_t ExecDialog(std::unique_ptr<kit::TDialog> d) {
  // An empty span means size zero, so only a dialog that takes no data runs, and it is given a
  // null data pointer.
  return ExecDialogOn(std::move(d), {});
}

bool SetViewDataOn(kit::TView& view, std::span<std::byte> bytes) {
  if (!DataSizeMatches(view, bytes.size())) return false;
  view.SetData(bytes.data());
  return true;
}

bool GetViewDataOn(kit::TView& view, std::span<std::byte> bytes) {
  if (!DataSizeMatches(view, bytes.size())) return false;
  view.GetData(bytes.data());
  return true;
}

}  // namespace editor
