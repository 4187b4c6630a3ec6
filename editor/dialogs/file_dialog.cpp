#include "dialogs/file_dialog.h"

#include <algorithm>
#include <array>

#include "kit/draw_buffer.h"
#include "kit/history.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "kit/static_text.h"
#include "windows/dialog_data.h"

namespace editor {

using kit::TRect;

TEditorFileDialog::TEditorFileDialog(std::string_view wildcard, std::string_view title,
                                     std::string_view inputLabel, std::uint16_t options,
                                     std::uint8_t historyId)
    : kit::TFileDialog(TRect(10, 1, 80, 20), title, wildcard, options) {
  fileName = new kit::TFileInputLine(TRect(3, 3, 51, 4), 79);
  fileName->data = std::string(wildcard.substr(0, 79));
  Insert(fileName);
  Insert(new kit::TLabel(TRect(2, 2, 3 + kit::cstrLen(inputLabel), 3), inputLabel, fileName));
  Insert(new kit::THistory(TRect(51, 3, 54, 4), fileName, historyId));
  auto* bar = new kit::TScrollBar(TRect(3, 14, 54, 15));
  Insert(bar);
  fileList = new kit::TFileList(TRect(3, 6, 54, 14), bar);
  Insert(fileList);
  Insert(new kit::TLabel(TRect(2, 5, 8, 6), "~F~iles", fileList));
  InsertButtons({55, 3});
  Insert(new kit::TFileInfoPane(TRect(1, 16, 69, 18)));
  Finish();
}

void TEditorFileDialog::Done() {
  kit::TFileDialog::Done();
}

std::uint16_t ExecFileDialog(std::string& name, std::string_view wildcard, std::string_view title,
                             std::string_view inputLabel, std::uint16_t options,
                             std::uint8_t historyId) {
  if (!kit::application) return kit::cmCancel;
  // The dialog's data: the name with a length byte in front.
  std::array<std::uint8_t, 256> rec{};
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  rec[0] = static_cast<std::uint8_t>(n);
  std::copy_n(name.begin(), n, rec.begin() + 1);
  const std::uint16_t result =
      ExecDialog(new TEditorFileDialog(wildcard, title, inputLabel, options, historyId), rec);
  if (result != kit::cmCancel) name.assign(rec.begin() + 1, rec.begin() + 1 + rec[0]);
  return result;
}

}  // namespace editor
