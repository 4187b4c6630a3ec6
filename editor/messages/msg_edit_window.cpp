#include "messages/msg_edit_window.h"

#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "kit/commands.h"
#include "kit/indicator.h"
#include "kit/keys.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "messages/msg_editor.h"
#include "session/app_state.h"
#include "windows/color_text.h"

namespace editor {

namespace {

using kit::TRect;

// Application palette entry of the character-code view.
constexpr std::uint8_t kCharCodeEntry = 8;

bool messageStored = false;

}  // namespace

void NoteMessageStored(bool stored) {
  messageStored = stored;
}

std::string CharCodeText(std::uint8_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "[%-3u 0x%02X]", static_cast<unsigned>(c),
                static_cast<unsigned>(c));
  return buf;
}

TMsgEditWindow::TMsgEditWindow(const kit::TRect& bounds, std::string_view title, short number,
                               std::size_t bufSize)
    : TMsgWindow(bounds, title, number) {
  vScrollBar = StandardScrollBar(kit::sbVertical | kit::sbHandleKeyboard);
  hScrollBar = new kit::TScrollBar(TRect(60, 0, 80, 1));
  Insert(hScrollBar);
  indicator = new kit::TIndicator(TRect(6, 0, 25, 1));
  Insert(indicator);
  charCode = new TColorText(TRect(49, 0, 59, 1), CharCodeText(0), kCharCodeEntry);
  Insert(charCode);
  editor = new TMsgEditor(TRect(1, 1, 80, 17), hScrollBar, vScrollBar, indicator, bufSize);
  Insert(editor);
}

void TMsgEditWindow::LoadText(std::string_view text, std::size_t cursor) {
  editor->model().selectAll();
  editor->InsertBuffer(text, false, false);
  editor->model().clearUndo();
  editor->SetModified(false);
  editor->ScrollTo(0, 0);
  editor->SetCurPtr(std::min(cursor, editor->BufLen()), false);
  UpdateCharCode();
}

void TMsgEditWindow::UpdateCharCode() {
  charCode->Text = CharCodeText(editor->BufChar(editor->model().cursor()));
  charCode->DrawView();
}

bool TMsgEditWindow::sendStore(std::uint16_t command) {
  messageStored = false;
  kit::Message(kit::application, kit::evCommand, command, nullptr);
  const bool stored = messageStored;
  messageStored = false;
  return stored;
}

bool TMsgEditWindow::Save() {
  app.EditedText = editor->Text();
  if (!sendStore(cmStoreMsg)) return false;
  app.MsgsModified = true;
  return true;
}

void TMsgEditWindow::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evKeyDown) {
    switch (event.keyDown.keyCode) {
      case kit::kbAltBack:
        kit::Message(kit::application, kit::evCommand, kit::cmUndo, this);
        ClearEvent(event);
        UpdateCharCode();
        return;
      case kit::kbF2:
        // A text the packet did not take stays marked modified, so closing
        // the window still asks.
        if (Save()) {
          editor->SetModified(false);
          indicator->DrawView();
        }
        ClearEvent(event);
        UpdateCharCode();
        return;
      case kit::kbAltK: {
        const bool lineStart = editor->model().column() <= 1;
        editor->InsertText(lineStart ? "\x01" : "\r\x01", false);
        ClearEvent(event);
        UpdateCharCode();
        return;
      }
      default:
        TMsgWindow::HandleEvent(event);
        UpdateCharCode();
        return;
    }
  }
  if (event.what == kit::evCommand && event.message.command == kit::cmClose &&
      (event.message.infoPtr == nullptr || event.message.infoPtr == this) && editor->Modified()) {
    const std::uint16_t answer =
        kit::MessageBox(kSaveChangesText, kit::mfConfirmation | kit::mfYesNoCancel);
    // Yes with a text the packet refused keeps the window, as Cancel does:
    // closing would lose the text.
    if (answer == kit::cmCancel || (answer == kit::cmYes && !Save())) {
      app.CloseCascade = false;
      ClearEvent(event);
      return;
    }
  }
  const bool mouse = event.what == kit::evMouseDown;
  TMsgWindow::HandleEvent(event);
  if (mouse && charCode) UpdateCharCode();
}

}  // namespace editor
