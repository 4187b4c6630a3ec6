#include "kit/input_line.h"

#include <algorithm>
#include <cstring>

#include "kit/keys.h"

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
  if (delta > 0) return static_cast<int>(data.size()) - firstPos + 2 > size.x;
  return false;
}

void TInputLine::Draw() {
  const std::uint8_t color = MapColor((state & sfFocused) ? 2 : 1);
  TDrawBuffer b;
  b.moveChar(0, ' ', color, size.x);
  if (firstPos < static_cast<int>(data.size()))
    b.moveStr(1,
              std::string_view(data).substr(static_cast<std::size_t>(firstPos),
                                            static_cast<std::size_t>(std::max(size.x - 2, 0))),
              color);
  if (canScroll(1)) b.moveChar(size.x - 1, 0x10, MapColor(4), 1);
  if (state & sfSelected) {
    if (canScroll(-1)) b.moveChar(0, 0x11, MapColor(4), 1);
    const int l = std::max(selStart - firstPos, 0);
    const int r = std::min(selEnd - firstPos, size.x - 2);
    if (l < r) b.moveChar(l + 1, 0, MapColor(3), r - l);
  }
  WriteLine(0, 0, size.x, size.y, b);
  SetCursor(curPos - firstPos + 1, 0);
}

int TInputLine::mousePos(const TEvent& e) const {
  const TPoint p = MakeLocal(e.mouse.where);
  const int x = std::max(p.x, 1);
  return std::clamp(x + firstPos - 1, 0, static_cast<int>(data.size()));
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
  if (!validator_->IsValidInput(s, noAutoFill)) {
    restoreState();
    return false;
  }
  if (static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(maxLen));
  data = s;
  const int newLen = static_cast<int>(data.size());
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
      anchor_ = mousePos(e);
      do {
        if (e.what & (evMouseDown | evMouseMove | evMouseAuto)) {
          const TPoint p = MakeLocal(e.mouse.where);
          if (p.x <= 0 && canScroll(-1)) --firstPos;
          if (p.x >= size.x - 1 && canScroll(1)) ++firstPos;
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

  saveState();
  const std::uint16_t key = ctrlToArrow(event.keyDown.keyCode);
  const bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
  const bool movement = key == kbLeft || key == kbRight || key == kbHome || key == kbEnd;
  if (movement && shift) {
    if (selStart == selEnd) anchor_ = curPos;  // a new selection starts here
  }
  const int len = static_cast<int>(data.size());
  switch (key) {
    case kbLeft:
      if (curPos > 0) --curPos;
      break;
    case kbRight:
      if (curPos < len) ++curPos;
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
        data.erase(static_cast<std::size_t>(curPos - 1), 1);
        --curPos;
        if (firstPos > 0) --firstPos;
      }
      checkValid(true);
      break;
    case kbDel:
      if (selStart == selEnd && curPos < len) {
        selStart = curPos;
        selEnd = curPos + 1;
      }
      deleteSelect();
      checkValid(true);
      break;
    case kbIns:
      SetState(sfCursorIns, !(state & sfCursorIns));
      break;
    default: {
      const std::uint8_t ch = event.keyDown.charCode;
      if (ch >= ' ' && ch != 0x7F && (event.keyDown.keyCode & 0xFF) == ch) {
        deleteSelect();
        if ((state & sfCursorIns) && curPos < static_cast<int>(data.size()))
          data.erase(static_cast<std::size_t>(curPos), 1);  // overwrite mode
        if (checkValid(true)) {
          if (static_cast<int>(data.size()) < maxLen) {
            if (firstPos > curPos) firstPos = curPos;
            data.insert(static_cast<std::size_t>(curPos), 1, static_cast<char>(ch));
            ++curPos;
          }
          checkValid(false);
        }
      } else if (ch == 0x19) {  // Ctrl+Y clears the line
        data.clear();
        curPos = 0;
      } else {
        return;
      }
    }
  }
  if (movement && shift) {
    adjustSelectBlock();
  } else {
    selStart = selEnd = 0;
    anchor_ = curPos;
  }
  curPos = std::clamp(curPos, 0, static_cast<int>(data.size()));
  if (firstPos > curPos) firstPos = curPos;
  const int i = curPos - size.x + 2;
  if (firstPos < i) firstPos = i;
  DrawView();
  ClearEvent(event);
}

void TInputLine::SelectAll(bool enable) {
  selStart = 0;
  selEnd = enable ? static_cast<int>(data.size()) : 0;
  curPos = selEnd;
  anchor_ = 0;
  firstPos = std::max(0, curPos - size.x + 2);
  DrawView();
}

void TInputLine::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState == sfSelected || (aState == sfActive && (state & sfSelected)))
    SelectAll(enable);
  else if (aState == sfFocused)
    DrawView();
}

bool TInputLine::Valid(std::uint16_t command) {
  if (!validator_) return true;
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
  std::memset(p, 0, DataSize());
  const std::size_t n = std::min(data.size(), static_cast<std::size_t>(maxLen));
  p[0] = static_cast<std::uint8_t>(n);
  std::memcpy(p + 1, data.data(), n);
}

void TInputLine::SetData(const void* rec) {
  const auto* p = static_cast<const std::uint8_t*>(rec);
  const std::size_t n = std::min<std::size_t>(p[0], static_cast<std::size_t>(maxLen));
  data.assign(reinterpret_cast<const char*>(p + 1), n);
  SelectAll(true);
}

}  // namespace kit
