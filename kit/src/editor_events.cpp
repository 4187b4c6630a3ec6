// TEditor: keys, commands and the mouse.
//
// Keys: arrows, Home/End, PgUp/PgDn, Ctrl+Left/Right (words), Ctrl+PgUp/PgDn
// and Ctrl+Home/End (start and end of the text); with Shift each of them
// extends the selection. Backspace, Del, Ctrl+Backspace (word left), Ctrl+T
// (word right), Ctrl+Y (line), Ins (overwrite), Enter (auto-indent), Tab.
// Shift+Del cut, Ctrl+Ins copy, Shift+Ins paste, Ctrl+Del clear. The
// WordStar keys: Ctrl+S/D/E/X, Ctrl+A/F words, Ctrl+R/C pages, Ctrl+G Del,
// Ctrl+V Ins, Ctrl+U undo, Ctrl+O auto-indent; Ctrl+K B start a block, K end
// it, H hide it, Y cut, C paste; Ctrl+Q S/D line start/end, R/C text
// start/end, Y delete to the line end, H delete to the line start, F find,
// A replace; Ctrl+L search again.
#include <algorithm>

#include "kit/editor.h"

#include "kit/keys.h"
#include "kit/program.h"

namespace kit {

namespace {

// Movements and edits a key stands for.
enum class Act {
  none,
  // charLeft through textEnd must stay together and in this order: isMovement tests that range.
  charLeft,
  charRight,
  lineUp,
  lineDown,
  lineStart,
  lineEnd,
  pageUp,
  pageDown,
  wordLeft,
  wordRight,
  textStart,
  textEnd,
  backSpace,
  delChar,
  delWord,
  delWordLeft,
  delLine,
  delEnd,
  delStart,
  newLine,
  tab,
  insMode,
  indentMode,
  undo,
  cut,
  copy,
  paste,
  clear,
  startBlock,
  endBlock,
  hideBlock,
  find,
  replace,
  searchAgain,
};

// Ctrl+PgUp and Ctrl+Home both go to the text start, and Ctrl+PgDn and Ctrl+End to its end.
Act namedKey(std::uint16_t code) {
  switch (code) {
    case kbLeft:
      return Act::charLeft;
    case kbRight:
      return Act::charRight;
    case kbUp:
      return Act::lineUp;
    case kbDown:
      return Act::lineDown;
    case kbHome:
      return Act::lineStart;
    case kbEnd:
      return Act::lineEnd;
    case kbPgUp:
      return Act::pageUp;
    case kbPgDn:
      return Act::pageDown;
    case kbCtrlLeft:
      return Act::wordLeft;
    case kbCtrlRight:
      return Act::wordRight;
    case kbCtrlPgUp:
    case kbCtrlHome:
      return Act::textStart;
    case kbCtrlPgDn:
    case kbCtrlEnd:
      return Act::textEnd;
    case kbBack:
      return Act::backSpace;
    case kbCtrlBack:
      return Act::delWordLeft;
    case kbDel:
      return Act::delChar;
    case kbIns:
      return Act::insMode;
    case kbEnter:
      return Act::newLine;
    case kbTab:
      return Act::tab;
    case kbShiftDel:
      return Act::cut;
    case kbCtrlIns:
      return Act::copy;
    case kbShiftIns:
      return Act::paste;
    case kbCtrlDel:
      return Act::clear;
    default:
      return Act::none;
  }
}

// K and Q never reach this table, because handleKey takes them as prefixes first.
Act ctrlLetter(char c) {
  switch (c) {
    case 'A':
      return Act::wordLeft;
    case 'C':
      return Act::pageDown;
    case 'D':
      return Act::charRight;
    case 'E':
      return Act::lineUp;
    case 'F':
      return Act::wordRight;
    case 'G':
      return Act::delChar;
    case 'H':
      return Act::backSpace;
    case 'L':
      return Act::searchAgain;
    case 'M':
      return Act::newLine;
    case 'O':
      return Act::indentMode;
    case 'R':
      return Act::pageUp;
    case 'S':
      return Act::charLeft;
    case 'T':
      return Act::delWord;
    case 'U':
      return Act::undo;
    case 'V':
      return Act::insMode;
    case 'X':
      return Act::lineDown;
    case 'Y':
      return Act::delLine;
    default:
      return Act::none;
  }
}

// The key after Ctrl+K.
Act blockKey(char c) {
  switch (c) {
    case 'B':
      return Act::startBlock;
    case 'K':
      return Act::endBlock;
    case 'H':
      return Act::hideBlock;
    case 'Y':
      return Act::cut;
    case 'C':
      return Act::paste;
    default:
      return Act::none;
  }
}

// The key after Ctrl+Q.
Act quickKey(char c) {
  switch (c) {
    case 'S':
      return Act::lineStart;
    case 'D':
      return Act::lineEnd;
    case 'R':
      return Act::textStart;
    case 'C':
      return Act::textEnd;
    case 'Y':
      return Act::delEnd;
    case 'H':
      return Act::delStart;
    case 'F':
      return Act::find;
    case 'A':
      return Act::replace;
    default:
      return Act::none;
  }
}

// The letter of a Ctrl+letter key, or of a plain letter after a prefix.
char letterOf(const TEvent& e) {
  // Control codes 1..26 map to A..Z (11 gives K), and letters of either case map to capitals. So
  // after Ctrl+K, "b", "B" and Ctrl+B all give B. Anything else gives 0, which every table maps to
  // none.
  const std::uint8_t c = e.keyDown.charCode;
  if (c >= 1 && c <= 26) return static_cast<char>('A' + c - 1);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c);
  return 0;
}

bool isMovement(Act a) {
  return a >= Act::charLeft && a <= Act::textEnd;
}

}  // namespace

// Order: the second key of a prefix first, then named keys, then a typed character when a text set
// is in use, then Ctrl letters and plain bytes. Returns false only for keys it does not handle, so
// they pass on.
bool TEditor::handleKey(TEvent& event) {
  const std::uint16_t code = event.keyDown.keyCode;
  const bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
  Act act = Act::none;
  if (prefix_ != 0) {
    const char l = letterOf(event);
    act = prefix_ == kbCtrlK ? blockKey(l) : quickKey(l);
    prefix_ = 0;
    // Returning true clears the event, so the second key is not typed as text.
    if (act == Act::none) return true;  // an unknown second key is swallowed
  } else {
    act = namedKey(code);
    const char32_t typed = event.keyDown.text;
    // Control codes, DEL and Alt combinations are left to the later checks.
    if (act == Act::none && model_.textSet() && typed >= 0x20 && typed != 0x7F &&
        !(event.keyDown.controlKeyState & kbAltShift)) {
      // A character stored in the text's set, or refused whole.
      goalCol_ = -1;
      blockMode_ = false;
      std::string bytes;
      if (!model_.textSet()->append(typed, bytes)) {
        if (onCharRefused)
          onCharRefused(typed);
        else if (application)
          application->backend().beep();
      } else if (!model_.typeBytes(bytes)) {
        if (editorDialog) editorDialog(edOutOfMemory);
      } else {
        update(true);
      }
      return true;
    }
    if (act == Act::none && !(event.keyDown.controlKeyState & kbAltShift)) {
      const std::uint8_t c = event.keyDown.charCode;
      if (c >= 1 && c <= 26) {
        if (c == 11 || c == 17) {  // Ctrl+K, Ctrl+Q
          prefix_ = c == 11 ? kbCtrlK : kbCtrlQ;
          return true;
        }
        act = ctrlLetter(letterOf(event));
      } else if (c >= 0x20) {
        goalCol_ = -1;
        blockMode_ = false;
        if (!model_.typeChar(c)) {
          if (editorDialog) editorDialog(edOutOfMemory);
        } else {
          update(true);
        }
        return true;
      }
    }
  }
  if (act == Act::none) return false;

  const EditBuffer& buf = model_.buffer();
  const std::size_t cur = model_.cursor();
  // During a block started with Ctrl+K B, every movement extends the selection, as Shift does.
  const bool extend = shift || blockMode_;
  if (isMovement(act)) {
    // goalCol_ survives vertical moves, so passing through a short line returns to the old column.
    // Example: from column 30 down through a 10-column line and on to a 40-column one lands on 10,
    // then 30.
    if (act != Act::lineUp && act != Act::lineDown && act != Act::pageUp && act != Act::pageDown)
      goalCol_ = -1;
    const int col = goalCol_ >= 0 ? goalCol_ : curPos.x;
    auto vertical = [&](long lines) {
      goalCol_ = col;
      const long target = std::clamp(model_.line() + lines, 0L, model_.lineCount() - 1);
      return buf.posAtColumn(LinePtr(target), col);
    };
    std::size_t to = cur;
    switch (act) {
      case Act::charLeft:
        to = buf.prevChar(cur);
        break;
      case Act::charRight:
        to = buf.nextChar(cur);
        break;
      case Act::lineUp:
        to = vertical(-1);
        break;
      case Act::lineDown:
        to = vertical(1);
        break;
      case Act::lineStart:
        to = buf.lineStart(cur);
        break;
      case Act::lineEnd:
        to = buf.lineEnd(cur);
        break;
      case Act::wordLeft:
        to = buf.prevWord(cur);
        break;
      case Act::wordRight:
        to = buf.nextWord(cur);
        break;
      case Act::textStart:
        to = 0;
        break;
      case Act::textEnd:
        to = buf.length();
        break;
      case Act::pageUp:
      case Act::pageDown: {
        // A page is one row less than the view. The view scrolls by the same amount, so the cursor
        // keeps its row on screen.
        const int page = std::max(size.y - 1, 1) * (act == Act::pageUp ? -1 : 1);
        to = vertical(page);
        ScrollTo(delta.x, delta.y + page);
        break;
      }
      default:
        break;
    }
    move(to, extend);
    return true;
  }

  // After an edit, block mode ends and the view is updated with the text changed.
  goalCol_ = -1;
  switch (act) {
    case Act::backSpace:
      model_.backspace();
      break;
    case Act::delChar:
      model_.deleteChar();
      break;
    case Act::delWord:
      model_.deleteWord();
      break;
    case Act::delWordLeft:
      model_.deleteWordLeft();
      break;
    case Act::delLine:
      model_.deleteLine();
      break;
    case Act::delEnd:
      model_.deleteToLineEnd();
      break;
    case Act::delStart:
      model_.deleteToLineStart();
      break;
    case Act::newLine:
      if (!model_.newLine() && editorDialog) editorDialog(edOutOfMemory);
      break;
    case Act::tab:
      if (!model_.typeChar('\t') && editorDialog) editorDialog(edOutOfMemory);
      break;
    // Mode toggles return at once, with block mode and the text untouched.
    case Act::insMode:
      SetOverwrite(!model_.overwrite);
      return true;
    case Act::indentMode:
      model_.autoIndent = !model_.autoIndent;
      return true;
    case Act::startBlock:
      // Starts a block: after hideSelection, movements extend until the block is ended.
      model_.hideSelection();
      blockMode_ = true;
      return true;
    case Act::endBlock:
      blockMode_ = false;
      return true;
    case Act::hideBlock:
      blockMode_ = false;
      model_.hideSelection();
      update(false);
      return true;
    case Act::find:
      return handleCommand(cmFind);
    case Act::replace:
      return handleCommand(cmReplace);
    case Act::searchAgain:
      return handleCommand(cmSearchAgain);
    default:
      // Only undo, cut, copy, paste and clear can still arrive here.
      return handleCommand(act == Act::undo    ? cmUndo
                           : act == Act::cut   ? cmCut
                           : act == Act::copy  ? cmCopy
                           : act == Act::paste ? cmPaste
                                               : cmClear);
  }
  blockMode_ = false;
  update(true);
  return true;
}

// Returns false for unknown commands and for searches in the clipboard editor, so the event passes
// on.
bool TEditor::handleCommand(std::uint16_t command) {
  switch (command) {
    case cmUndo:
      Undo();
      break;
    case cmCut:
      blockMode_ = false;
      ClipCut();
      break;
    case cmCopy:
      blockMode_ = false;
      ClipCopy();
      break;
    case cmPaste:
      blockMode_ = false;
      ClipPaste();
      break;
    case cmClear:
      blockMode_ = false;
      DeleteSelect();
      break;
    case cmFind:
    case cmReplace:
    case cmSearchAgain:
      // The clipboard is never searched: it is not shown.
      if (IsClipboard()) return false;
      blockMode_ = false;
      goalCol_ = -1;
      if (command == cmFind)
        Find();
      else if (command == cmReplace)
        Replace();
      else
        SearchAgain();
      break;
    default:
      return false;
  }
  return true;
}

void TEditor::handleMouse(TEvent& event) {
  const EditBuffer& buf = model_.buffer();
  goalCol_ = -1;
  blockMode_ = false;
  // Scans both ways from the click for word characters. Example: in "foo bar" a click at 5 selects
  // 4..7, "bar". Between two non-word characters one character is selected.
  if (event.mouse.eventFlags & meDoubleClick) {
    // The word under the pointer, or the one character when it is no word.
    const std::size_t p = PosAt(MakeLocal(event.mouse.where));
    std::size_t s = p, e = p;
    while (s > 0 && EditBuffer::isWordChar(buf.at(s - 1))) --s;
    while (e < buf.length() && EditBuffer::isWordChar(buf.at(e))) ++e;
    if (s == e) e = buf.nextChar(p);
    SetSelect(s, e, false);
    return;
  }
  move(PosAt(MakeLocal(event.mouse.where)), (event.mouse.controlKeyState & kbShift) != 0);
  // Each move or auto-repeat event while the button is down extends the selection. Outside the
  // view the text scrolls one step per event.
  while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    const TPoint local = MakeLocal(event.mouse.where);
    // Outside the view the text scrolls towards the pointer.
    int dx = 0, dy = 0;
    if (local.y < 0) dy = -1;
    if (local.y >= size.y) dy = 1;
    if (local.x < 0) dx = -1;
    if (local.x >= size.x) dx = 1;
    if (dx != 0 || dy != 0) ScrollTo(delta.x + dx, delta.y + dy);
    move(PosAt(local), true);
  }
}

void TEditor::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown:
      handleMouse(event);
      ClearEvent(event);
      break;
    case evMouseWheel:
      // The wheel scrolls 3 lines or 8 columns per notch, without moving the cursor.
      if (event.mouse.eventFlags & meWheelUp) ScrollTo(delta.x, delta.y - 3);
      if (event.mouse.eventFlags & meWheelDown) ScrollTo(delta.x, delta.y + 3);
      if (event.mouse.eventFlags & meWheelLeft) ScrollTo(delta.x - 8, delta.y);
      if (event.mouse.eventFlags & meWheelRight) ScrollTo(delta.x + 8, delta.y);
      ClearEvent(event);
      break;
    case evKeyDown:
      if (handleKey(event)) ClearEvent(event);
      break;
    case evCommand:
      if (handleCommand(event.message.command)) ClearEvent(event);
      break;
    case evBroadcast:
      // infoPtr must be non-null, because a window without one of the scroll bars holds nullptr
      // for it, and a null infoPtr would otherwise match.
      if (event.message.command == cmScrollBarChanged &&
          (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar) &&
          event.message.infoPtr)
        scrollBarsChanged();
      break;
    default:
      break;
  }
}

}  // namespace kit
