/*
 * Lays out the kit's file dialog controls at the program's own positions and runs it modally. The
 * name moves through a length-prefixed record: it goes in as the initial input text and comes back
 * out only when the dialog was not cancelled.
 */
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
  fileName = Insert(std::make_unique<kit::TFileInputLine>(TRect(3, 3, 51, 4), 79));
  // The wildcard is the initial input text, cut to the line's 79 characters; for example "*.PAL".
  fileName->data = std::string(wildcard.substr(0, 79));
  // The label's right edge follows the label's length as measured by kit::cstrLen.
  Insert(std::make_unique<kit::TLabel>(TRect(2, 2, 3 + kit::cstrLen(inputLabel), 3), inputLabel,
                                       fileName));
  Insert(std::make_unique<kit::THistory>(TRect(51, 3, 54, 4), fileName, historyId));
  // The scroll bar is made first so the file list can be linked to it at construction.
  auto* bar = Insert(std::make_unique<kit::TScrollBar>(TRect(3, 14, 54, 15)));
  fileList = Insert(std::make_unique<kit::TFileList>(TRect(3, 6, 54, 14), bar));
  Insert(std::make_unique<kit::TLabel>(TRect(2, 5, 8, 6), "~F~iles", fileList));
  InsertButtons({55, 3});
  Insert(std::make_unique<kit::TFileInfoPane>(TRect(1, 16, 69, 18)));
  // Called once all of the dialog's own controls are in place.
  Finish();
}

void TEditorFileDialog::Done() {
  kit::TFileDialog::Done();
}

std::uint16_t ExecFileDialog(std::string& name, std::string_view wildcard, std::string_view title,
                             std::string_view inputLabel, std::uint16_t options,
                             std::uint8_t historyId) {
  // Without an application the dialog cannot run; the name is left as it was and Cancel is
  // returned.
  if (!kit::application) return kit::cmCancel;
  // The dialog's data: the name with a length byte in front.
  FileNameRecord rec(name);
  const std::uint16_t result = ExecDialog(
      std::make_unique<TEditorFileDialog>(wildcard, title, inputLabel, options, historyId), rec);
  if (result != kit::cmCancel) name = rec.str();
  return result;
}

}  // namespace editor
