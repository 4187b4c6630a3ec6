/*
 * Edits one line of text with a cursor, horizontal scrolling, shift or mouse selection, and an
 * optional validator. data holds bytes, and curPos, firstPos, selStart and selEnd are byte offsets
 * into it. When textSet is set, stepping and width go through it so multi-byte characters are
 * handled whole; otherwise one byte is one column. Each key first saves the editing state, so
 * checkValid can roll back an edit the validator rejects. GetData and SetData exchange a
 * length-prefixed record of maxLen + 1 bytes.
 */
#include "kit/input_line.h"

#include <algorithm>
#include <cstring>

#include "kit/draw_buffer.h"
#include "kit/keys.h"
#include "kit/program.h"

namespace kit {

TInputLine::TInputLine(const TRect& bounds, int aMaxLen, std::unique_ptr<TValidator> v)
    : TView(bounds), maxLen(std::clamp(aMaxLen, 0, 255)), validator_(std::move(v)) {
  state |= sfCursorVis;
  options |= ofSelectable | ofFirstClick;
}

void TInputLine::SetValidator(std::unique_ptr<TValidator> v) {
  validator_ = std::move(v);
}

const TPalette& TInputLine::GetPalette() const {
  static const TPalette p{19, 19, 20, 21};
  return p;
}

bool TInputLine::canScroll(int delta) const {
  if (delta < 0) return firstPos > 0;
  // Scrolling right is possible once the text from firstPos, plus the two edge columns, is wider
  // than the view.
  if (delta > 0) return columns(firstPos, static_cast<int>(data.size())) + 2 > size.x;
  return false;
}

int TInputLine::columns(int from, int to) const {
  if (to <= from) return 0;
  if (!textSet) return to - from;
  return TextColumns(*textSet, std::string_view(data).substr(static_cast<std::size_t>(from),
                                                             static_cast<std::size_t>(to - from)));
}

int TInputLine::nextPos(int pos) const {
  if (pos >= static_cast<int>(data.size())) return static_cast<int>(data.size());
  if (!textSet) return pos + 1;
  std::size_t p = static_cast<std::size_t>(pos);
  textSet->next(data, p);
  return static_cast<int>(p);
}

int TInputLine::prevPos(int pos) const {
  if (pos <= 0) return 0;
  if (!textSet) return pos - 1;
  return static_cast<int>(textSet->startBefore(data, static_cast<std::size_t>(pos)));
}

bool TInputLine::typeChar(const TEvent& event) {
  std::string bytes;
  if (!textSet) {
    const std::uint8_t ch = event.keyDown.charCode;
    // Without textSet a key counts as typed only if its char code is printable and equals the key
    // code's low byte; otherwise the caller handles the key.
    if (ch < ' ' || ch == 0x7F || (event.keyDown.keyCode & 0xFF) != ch) return false;
    bytes.push_back(static_cast<char>(ch));
  } else {
    const char32_t c = event.keyDown.text;
    if (c < ' ' || c == 0x7F) return false;
    // A character the text set cannot encode beeps but still counts as handled, so the key is not
    // passed on.
    if (!textSet->append(c, bytes)) {
      if (application) application->backend().beep();
      return true;
    }
  }
  deleteSelect();
  // Removes one whole character at the cursor before the new one goes in.
  if ((state & sfCursorIns) && curPos < static_cast<int>(data.size()))  // overwrite mode
    data.erase(static_cast<std::size_t>(curPos),
               static_cast<std::size_t>(nextPos(curPos) - curPos));
  // The first check runs before insertion and rolls back to the saved state on rejection. Text
  // that would exceed maxLen is dropped, but the key is still consumed. The second check may
  // autofill.
  if (checkValid(true)) {
    if (data.size() + bytes.size() <= static_cast<std::size_t>(maxLen)) {
      if (firstPos > curPos) firstPos = curPos;
      data.insert(static_cast<std::size_t>(curPos), bytes);
      curPos += static_cast<int>(bytes.size());
    }
    checkValid(false);
  }
  return true;
}

void TInputLine::Draw() {
  const std::uint8_t color = MapColor((state & sfFocused) ? 2 : 1);
  TDrawBuffer b;
  b.moveChar(0, ' ', color, size.x);
  // Column 0 and the last column are kept for scroll arrows, so text starts at column 1 and gets
  // size.x - 2 columns.
  if (firstPos < static_cast<int>(data.size())) {
    if (!textSet) {
      b.moveStr(1,
                std::string_view(data).substr(static_cast<std::size_t>(firstPos),
                                              static_cast<std::size_t>(std::max(size.x - 2, 0))),
                color);
    } else {
      // The characters that fit whole.
      std::u32string shown;
      int width = 0;
      for (std::size_t pos = static_cast<std::size_t>(firstPos); pos < data.size();) {
        const char32_t c = textSet->next(data, pos);
        width += cellWidth(c);
        if (width > size.x - 2) break;
        shown.push_back(c);
      }
      b.moveText(1, shown, color);
    }
  }
  if (canScroll(1)) b.moveChar(size.x - 1, 0x10, MapColor(4), 1);
  if (state & sfSelected) {
    if (canScroll(-1)) b.moveChar(0, 0x11, MapColor(4), 1);
    // The selection is clipped to what is visible: offsets before firstPos count as column 0, and
    // the right end stops at size.x - 2.
    const int l = columns(firstPos, std::max(selStart, firstPos));
    const int r = std::min(columns(firstPos, std::max(selEnd, firstPos)), size.x - 2);
    if (l < r) b.moveChar(l + 1, 0, MapColor(3), r - l);
  }
  WriteLine(0, 0, size.x, size.y, b);
  SetCursor(columns(firstPos, curPos) + 1, 0);
}

int TInputLine::mousePos(const TEvent& e) const {
  const TPoint p = MakeLocal(e.mouse.where);
  const int x = std::max(p.x, 1);
  // Example without textSet: firstPos 3 and a click at local x 5 give byte 7; x below 1 counts as
  // 1.
  if (!textSet) return std::clamp(x + firstPos - 1, 0, static_cast<int>(data.size()));
  int pos = firstPos;
  // With textSet it steps whole characters while the next one still ends at or before the clicked
  // column.
  while (pos < static_cast<int>(data.size()) && columns(firstPos, nextPos(pos)) <= x - 1)
    pos = nextPos(pos);
  return pos;
}

void TInputLine::deleteSelect() {
  if (selStart < selEnd) {
    data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
    curPos = selStart;
  }
}

void TInputLine::adjustSelectBlock() {
  if (curPos < anchor_) {
    selStart = curPos;
    selEnd = anchor_;
  } else {
    selStart = anchor_;
    selEnd = curPos;
  }
}

void TInputLine::saveState() {
  oldData_ = data;
  oldCurPos_ = curPos;
  oldFirstPos_ = firstPos;
  oldSelStart_ = selStart;
  oldSelEnd_ = selEnd;
}

void TInputLine::restoreState() {
  data = oldData_;
  curPos = oldCurPos_;
  firstPos = oldFirstPos_;
  selStart = oldSelStart_;
  selEnd = oldSelEnd_;
}

bool TInputLine::checkValid(bool noAutoFill) {
  if (!validator_) return true;
  // Some validators only judge text typed at the end of the line.
  if ((validator_->options & voOnAppend) && curPos < static_cast<int>(data.size())) return true;
  const int oldLen = static_cast<int>(data.size());
  std::string s = data;
  // IsValidInput may change s, for example by filling it out, so the line takes its text from the
  // copy.
  if (!validator_->IsValidInput(s, noAutoFill)) {
    restoreState();
    return false;
  }
  if (static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(maxLen));
  data = s;
  const int newLen = static_cast<int>(data.size());
  // If the cursor was at the end and the text grew, the cursor follows the new end: length 3 with
  // cursor 3, grown to 5, puts it at 5.
  if (curPos >= oldLen && newLen > oldLen) curPos = newLen;
  curPos = std::min(curPos, newLen);
  return true;
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(state & sfSelected)) return;
  if (event.what == evMouseDown) {
    if (event.mouse.eventFlags & meDoubleClick) {
      SelectAll(true);
    } else {
      TEvent e = event;
      // The press point becomes the anchor; during the drag, touching either edge scrolls one
      // character per mouse event.
      anchor_ = mousePos(e);
      do {
        if (e.what & (evMouseDown | evMouseMove | evMouseAuto)) {
          const TPoint p = MakeLocal(e.mouse.where);
          if (p.x <= 0 && canScroll(-1)) firstPos = prevPos(firstPos);
          if (p.x >= size.x - 1 && canScroll(1)) firstPos = nextPos(firstPos);
          curPos = mousePos(e);
          adjustSelectBlock();
          DrawView();
        }
      } while (MouseEvent(e, evMouseMove | evMouseAuto));
    }
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;

  // Saved before any change so a validator rejection restores the state this keystroke started
  // from.
  saveState();
  const std::uint16_t key = ctrlToArrow(event.keyDown.keyCode);
  const bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
  const bool movement = key == kbLeft || key == kbRight || key == kbHome || key == kbEnd;
  // anchor_ is reset only when there is no selection, so repeated shifted moves extend the same
  // one.
  if (movement && shift) {
    if (selStart == selEnd) anchor_ = curPos;  // a new selection starts here
  }
  const int len = static_cast<int>(data.size());
  switch (key) {
    case kbLeft:
      curPos = prevPos(curPos);
      break;
    case kbRight:
      curPos = nextPos(curPos);
      break;
    case kbHome:
      curPos = 0;
      break;
    case kbEnd:
      curPos = len;
      break;
    case kbBack:
      if (selStart < selEnd) {
        deleteSelect();
      } else if (curPos > 0) {
        const int from = prevPos(curPos);
        data.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(curPos - from));
        // Backspace also scrolls left one character, so the text near the cursor stays visible.
        if (firstPos > 0) firstPos = prevPos(firstPos);
        curPos = from;
      }
      checkValid(true);
      break;
    case kbDel:
      // Delete with no selection selects the one character at the cursor and reuses deleteSelect.
      if (selStart == selEnd && curPos < len) {
        selStart = curPos;
        selEnd = nextPos(curPos);
      }
      deleteSelect();
      checkValid(true);
      break;
    case kbIns:
      SetState(sfCursorIns, !(state & sfCursorIns));
      break;
    default: {
      const std::uint8_t ch = event.keyDown.charCode;
      if (typeChar(event)) {
      } else if (ch == 0x19) {  // Ctrl+Y clears the line
        data.clear();
        curPos = 0;
      } else {
        // Unhandled keys return here, leaving the event for other views and the selection
        // untouched.
        return;
      }
    }
  }
  if (movement && shift) {
    adjustSelectBlock();
  } else {
    // Any edit or unshifted move clears the selection and puts the anchor at the cursor.
    selStart = selEnd = 0;
    anchor_ = curPos;
  }
  curPos = std::clamp(curPos, 0, static_cast<int>(data.size()));
  if (firstPos > curPos) firstPos = curPos;
  while (firstPos < curPos && columns(firstPos, curPos) > size.x - 2) firstPos = nextPos(firstPos);
  DrawView();
  ClearEvent(event);
}

void TInputLine::SelectAll(bool enable) {
  selStart = 0;
  selEnd = enable ? static_cast<int>(data.size()) : 0;
  curPos = selEnd;
  anchor_ = 0;
  firstPos = 0;
  while (firstPos < curPos && columns(firstPos, curPos) > size.x - 2) firstPos = nextPos(firstPos);
  DrawView();
}

void TInputLine::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // Gaining selection, or activation while selected, selects all the text; losing it clears the
  // selection and puts the cursor at 0.
  if (aState == sfSelected || (aState == sfActive && (state & sfSelected)))
    SelectAll(enable);
  else if (aState == sfFocused)
    DrawView();
}

bool TInputLine::Valid(std::uint16_t command) {
  if (!validator_) return true;
  // cmValid checks only the validator's status. Every other command except cmCancel validates the
  // whole text and reselects the line on failure.
  if (command == cmValid) return validator_->status == vsOk;
  if (command != cmCancel && !validator_->Valid(data)) {
    Select();
    return false;
  }
  return true;
}

std::size_t TInputLine::DataSize() {
  return static_cast<std::size_t>(maxLen) + 1;
}

void TInputLine::GetData(void* rec) {
  auto* p = static_cast<std::uint8_t*>(rec);
  // The record is zeroed first so bytes past the text are 0; p[0] holds the length.
  std::memset(p, 0, DataSize());
  const std::size_t n = std::min(data.size(), static_cast<std::size_t>(maxLen));
  p[0] = static_cast<std::uint8_t>(n);
  std::memcpy(p + 1, data.data(), n);
}

void TInputLine::SetData(const void* rec) {
  const auto* p = static_cast<const std::uint8_t*>(rec);
  // A stored length above maxLen is cut to maxLen.
  const std::size_t n = std::min<std::size_t>(p[0], static_cast<std::size_t>(maxLen));
  data.assign(reinterpret_cast<const char*>(p + 1), n);
  SelectAll(true);
}

}  // namespace kit
