#include "messages/msg_edit_window.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "commands.h"
#include "exchange/insert_text.h"
#include "kit/commands.h"
#include "kit/indicator.h"
#include "kit/keys.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "kit/status_line.h"
#include "messages/msg_editor.h"
#include "packet/line_kind.h"
#include "packet/pkt_msg.h"
#include "session/msg_store.h"
#include "windows/charset_text.h"
#include "windows/color_text.h"

namespace editor {

namespace {

using kit::TRect;

// Application palette entry of the character-code view.
constexpr std::uint8_t kCharCodeEntry = 8;

}  // namespace

std::string CharCodeText(std::uint8_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "[%-3u 0x%02X]", static_cast<unsigned>(c),
                static_cast<unsigned>(c));
  return buf;
}

std::string CharRefusedText(char32_t c, const packet::Charset& set) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return std::string(code) + " cannot be written in " + std::string(set.name()) +
         ", the message's character set";
}

TMsgEditWindow::TMsgEditWindow(const kit::TRect& bounds, std::string_view title, short number,
                               std::size_t bufSize, PacketSession& session, SceneFlags& scene,
                               MessageEdit draft, int index)
    : TMsgWindow(bounds, title, number),
      session_(session),
      scene_(scene),
      draft_(std::move(draft)),
      index_(index) {
  vScrollBar = StandardScrollBar(kit::sbVertical | kit::sbHandleKeyboard);
  // On the top frame line: the horizontal scroll bar and the code view keep
  // to the right end of a wider window, the indicator to the left.
  hScrollBar = Insert(std::make_unique<kit::TScrollBar>(TRect(60, 0, 80, 1)));
  hScrollBar->growMode = kit::gfGrowLoX | kit::gfGrowHiX;
  indicator = Insert(std::make_unique<kit::TIndicator>(TRect(6, 0, 25, 1)));
  charCode =
      Insert(std::make_unique<TColorText>(TRect(49, 0, 59, 1), CharCodeText(0), kCharCodeEntry));
  charCode->growMode = kit::gfGrowLoX | kit::gfGrowHiX;
  editor = Insert(std::make_unique<TMsgEditor>(TRect(1, 1, 80, 17), hScrollBar, vScrollBar,
                                               indicator, bufSize));
  if (draft_.charset) {
    const packet::Charset& set = *draft_.charset;
    editor->SetTextSet(&TextSetOf(set));
    editor->onCharRefused = [&set](char32_t c) {
      if (!kit::application) return;
      kit::application->backend().beep();
      std::string note = CharRefusedText(c, set);
      if (kit::statusLine) kit::Message(kit::statusLine, kit::evBroadcast, cmStatusNote, &note);
    };
  }
}

bool TMsgEditWindow::LoadText(std::string_view text, std::size_t cursor) {
  if (text.size() > editor->BufSize()) return false;
  editor->model().selectAll();
  editor->InsertBuffer(text, false, false);
  editor->model().clearUndo();
  editor->SetModified(false);
  editor->ScrollTo(0, 0);
  editor->SetCurPtr(std::min(cursor, editor->BufLen()), false);
  UpdateCharCode();
  return true;
}

bool TMsgEditWindow::reloadStored(std::string_view saved, std::size_t cursor, bool withKludges,
                                  bool seenByMoved) {
  const packet::TPktMsg* stored = session_.message(index_);
  if (!stored) return false;
  const packet::TPktMsg& msg = *stored;
  // Laid out as saved, not again by the word-wrap rule: the text came from
  // this editor, and its long lines and tabs are the user's.
  const LargeText text = LargeEditorTextOf(msg, withKludges, false);
  const std::size_t head = withKludges ? msg.head().size() : 0;
  const kit::TPoint scroll = editor->delta;
  if (!LoadText(text, 0)) return false;
  draft_.crByWords = false;  // the text now stands as stored
  editor->ScrollTo(scroll.x, scroll.y);
  editor->SetCurPtr(CursorAfterReload(saved, cursor, head, text.size(), seenByMoved), false);
  UpdateCharCode();
  return true;
}

bool HoldsControlLine(std::string_view text) {
  // A line begins at the text's start and after every CR and LF.
  for (std::size_t at = 0; at < text.size();) {
    if (packet::IsKludge(packet::ClassifyLine(text.substr(at)))) return true;
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

std::size_t CursorAfterReload(std::string_view saved, std::size_t cursor, std::size_t head,
                              std::size_t newLength, bool seenByMoved) {
  std::size_t at = std::min(cursor, saved.size());
  std::size_t removed = 0;  // bytes of moved lines before `at`
  for (std::size_t s = 0; s < saved.size() && s <= at;) {
    std::size_t e = saved.find('\r', s);
    e = e == std::string_view::npos ? saved.size() : e + 1;
    if (e < saved.size() && saved[e] == '\n') ++e;
    const std::string_view line = saved.substr(s, e - s);
    const packet::LineKind kind = packet::ClassifyLine(line);
    if (packet::IsKludge(kind) || (seenByMoved && kind == packet::LineKind::SeenBy)) {
      at = std::max(at, e);  // a cursor on a moved line goes to the line after it
      removed += e - s;
    } else if (at < e) {
      break;  // the cursor's own line
    }
    s = e;
  }
  return std::min(head + (at - removed), newLength);
}

void TMsgEditWindow::UpdateCharCode() {
  charCode->Text = CharCodeText(editor->BufChar(editor->model().cursor()));
  charCode->DrawView();
}

MessageEdit TMsgEditWindow::edited() const {
  MessageEdit edit = draft_;
  edit.text = editor->Text();
  return edit;
}

void TMsgEditWindow::reportNotStored() {
  kit::MessageBox(kNotStoredText, kit::mfError | kit::mfOKButton);
}

bool TMsgEditWindow::Save() {
  const MessageEdit edit = edited();
  const std::size_t cursor = editor->model().cursor();
  if (!session_.storeMessage(index_, edit).stored()) {
    reportNotStored();
    return false;
  }
  // With kludges hidden, control lines typed into the text were stored in
  // the message's hidden head or tail; left in the text as well, every
  // later save would add them to the tail once more. So the text becomes
  // the stored body, as it would show when the message is opened again.
  if (!kludgesShown() && HoldsControlLine(edit.text)) reloadStored(edit.text, cursor, false, false);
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
      case kit::kbAltR:
        InsertIntoMessage(*editor);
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
      scene_.closeCascade = false;
      ClearEvent(event);
      return;
    }
  }
  const bool mouse = event.what == kit::evMouseDown;
  TMsgWindow::HandleEvent(event);
  if (mouse && charCode) UpdateCharCode();
}

}  // namespace editor
