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

std::uint16_t ExecDialog(kit::TDialog* d, std::span<std::uint8_t> record) {
  if (!d) return kit::cmCancel;
  if (!kit::application || !DataSizeMatches(*d, record.size())) {
    kit::Destroy(d);
    return kit::cmCancel;
  }
  return kit::application->ExecuteDialog(d, record.empty() ? nullptr : record.data());
}

bool SetViewData(kit::TView& view, std::span<std::uint8_t> record) {
  if (!DataSizeMatches(view, record.size())) return false;
  view.SetData(record.data());
  return true;
}

bool GetViewData(kit::TView& view, std::span<std::uint8_t> record) {
  if (!DataSizeMatches(view, record.size())) return false;
  view.GetData(record.data());
  return true;
}

}  // namespace editor
