/*
 * Builds and runs a modal file-name dialog: an input line, a column of command buttons chosen by
 * option bits, and a Cancel button. ExecFileDialog fills the line from one buffer shared by every
 * call and runs the dialog. Unless the dialog was cancelled, it stores the typed name back, so the
 * next dialog starts on the last chosen name. Valid refuses endings other than cmValid and
 * cmCancel while the line is empty or still holds a mask.
 */
#include "shell/file_dialog.h"

#include "kit/button.h"
#include "kit/desktop.h"
#include "kit/draw_buffer.h"
#include "kit/program.h"
#include "kit/static_text.h"

namespace editor {

namespace {

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

}  // namespace

std::string& FileNameBuffer() {
  // A function-local static: one buffer for the whole program, alive between dialogs and empty
  // until first written.
  static std::string buffer;
  return buffer;
}

TEditorFileDialog::TEditorFileDialog(std::string_view wildcard, std::string_view title,
                                     std::string_view inputLabel, std::uint16_t options, std::uint8_t aHistoryId)
    : kit::TDialog(kit::TRect(10, 1, 80, 20), title), wildCard(wildcard), historyId(aHistoryId) {
  this->options |= kit::ofCentered;

  fileName = new kit::TInputLine(kit::TRect(3, 3, 51, 4), 79);
  fileName->data = std::string(wildcard);
  Insert(fileName);
  Insert(new kit::TLabel(kit::TRect(2, 2, 3 + kit::cstrLen(inputLabel), 3), inputLabel, fileName));

  struct ButtonDef {
    std::uint16_t option;
    const char* text;
    std::uint16_t command;
  };
  static constexpr ButtonDef kButtons[] = {
      {fdOpenButton, "~O~pen", cmFileOpen},
      {fdOKButton, "O~K~", cmFileOpen},
      {fdReplaceButton, "~R~eplace", cmFileReplace},
      {fdClearButton, "~C~lear", cmFileClear},
  };
  // Buttons stack from row 3, three rows apart, in the table's order, and the first one present
  // becomes the default. Example: fdOpenButton|fdOKButton puts Open at rows 3–5 as the default, OK
  // at 6–8 and Cancel at 9–11.
  int y = 3;
  bool defaultGiven = false;
  for (const ButtonDef& b : kButtons) {
    if (!(options & b.option)) continue;
    Insert(new kit::TButton(kit::TRect(55, y, 66, y + 2), b.text, b.command,
                            defaultGiven ? kit::bfNormal : kit::bfDefault));
    defaultGiven = true;
    y += 3;
  }
  Insert(new kit::TButton(kit::TRect(55, y, 66, y + 2), "Cancel", kit::cmCancel, kit::bfNormal));
  y += 3;
  if (options & fdHelpButton) Insert(new kit::TButton(kit::TRect(55, y, 66, y + 2), "Help", kit::cmHelp, kit::bfNormal));

  SelectNext(false);
}

std::string TEditorFileDialog::FileName() const { return fileName ? fileName->data : std::string(); }

void TEditorFileDialog::HandleEvent(kit::TEvent& event) {
  kit::TDialog::HandleEvent(event);
  if (event.what == kit::evCommand) {
    switch (event.message.command) {
      case cmFileOpen:
      case cmFileReplace:
      case cmFileClear:
        EndModal(event.message.command);
        ClearEvent(event);
        break;
      default:
        break;
    }
  }
}

bool TEditorFileDialog::Valid(std::uint16_t command) {
  // Building and cancelling pass straight to the base, so an empty or masked line never blocks
  // them.
  if (command == kit::cmValid || command == kit::cmCancel) return kit::TDialog::Valid(command);
  if (!kit::TDialog::Valid(command)) return false;
  const std::string name = FileName();
  // A mask is not a file: it stays in the line for another try.
  return !name.empty() && !HasWildcards(name);
}

std::uint16_t ExecFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
                             std::uint16_t options, std::uint8_t historyId) {
  if (!kit::application) return kit::cmCancel;
  auto* d = new TEditorFileDialog(wildcard, title, inputLabel, options, historyId);
  if (!kit::application->ValidView(d)) return kit::cmCancel;
  // Set after ValidView, replacing the wildcard the constructor put there: the buffer's last name,
  // or the wildcard while the buffer is empty.
  d->fileName->data = FileNameBuffer().empty() ? std::string(wildcard) : FileNameBuffer();
  const std::uint16_t result = kit::deskTop ? kit::deskTop->ExecView(d) : kit::application->ExecView(d);
  // The name is read before the dialog is destroyed; a cancel leaves the buffer as it was.
  if (result != kit::cmCancel) FileNameBuffer() = d->FileName();
  kit::Destroy(d);
  return result;
}

}  // namespace editor
