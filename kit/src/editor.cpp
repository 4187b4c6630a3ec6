// TEditor: the text, the clipboard, scrolling and drawing. Keys and the
// mouse are in editor_events.cpp.
#include "kit/editor.h"

#include "kit/draw_buffer.h"

#include <algorithm>

#include "kit/indicator.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"

namespace kit {

// The one editor used as clipboard. The destructor and Done clear it when that editor goes, so
// every user tests it for null first.
TEditor* TEditor::clipboard = nullptr;

// Called with edOutOfMemory or edSearchFailed; it may be replaced or left empty, and every caller
// tests it first.
std::function<void(int)> TEditor::editorDialog = [](int dialog) {
  if (dialog == edOutOfMemory)
    MessageBox("Not enough memory for this operation.", mfError | mfOKButton);
  else if (dialog == edSearchFailed)
    MessageBox("\x03Search string not found.", mfInformation | mfOKButton);
};

TEditor::TEditor(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                 TIndicator* aIndicator, std::size_t aBufSize)
    : TView(bounds),
      hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar),
      indicator(aIndicator),
      model_(aBufSize) {
  growMode = gfGrowHiX | gfGrowHiY;
  options |= ofSelectable;
  eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast | evMouseWheel;
  ShowCursor();
  // Sets the cursor position, the scroll bar ranges and the indicator, and draws.
  update(true);
}

TEditor::~TEditor() {
  if (clipboard == this) clipboard = nullptr;
}

void TEditor::Done() {
  if (clipboard == this) clipboard = nullptr;
}

const TPalette& TEditor::GetPalette() const {
  // Normal and selected text of the window.
  static const TPalette p{6, 7};
  return p;
}

// ---- Text -------------------------------------------------------------

bool TEditor::InsertBuffer(std::string_view text, bool selectText, bool allowUndo) {
  // insertText fails only when the text does not fit; then the text is unchanged and the user is
  // told. goalCol_ is reset so the next vertical move starts from the new column.
  if (!model_.insertText(text, selectText, allowUndo)) {
    if (editorDialog) editorDialog(edOutOfMemory);
    return false;
  }
  goalCol_ = -1;
  update(true);
  return true;
}

bool TEditor::InsertText(std::string_view text, bool selectText) {
  return InsertBuffer(text, selectText, model_.undoOn);
}

// Inserts the source's selected text. Into the clipboard it goes in selected, so HasSelection and
// ClipPaste see it. Between two text sets MoveText converts it; one character with no counterpart
// refuses the whole text, reported through onCharRefused or a beep.
bool TEditor::InsertFrom(const TEditor& source) {
  if (source.textSet() == textSet())
    return InsertBuffer(source.SelectedText(), IsClipboard(), model_.undoOn);
  // Another set: the same characters in this one, or nothing when one does not go.
  const CodePage& oem = application ? application->screen().codePage() : *DefaultCodePage();
  char32_t refused = 0;
  const std::optional<std::string> text =
      MoveText(source.SelectedText(), source.textSet(), textSet(), oem, &refused);
  if (!text) {
    if (onCharRefused)
      onCharRefused(refused);
    else if (application)
      application->backend().beep();
    return false;
  }
  return InsertBuffer(*text, IsClipboard(), model_.undoOn);
}

void TEditor::DeleteSelect() {
  if (!model_.hasSelection()) return;
  model_.deleteSelection();
  update(true);
}

// With cursorAtStart the cursor ends at from and the anchor at to.
void TEditor::SetSelect(std::size_t from, std::size_t to, bool cursorAtStart) {
  if (cursorAtStart)
    model_.select(to, from);
  else
    model_.select(from, to);
  goalCol_ = -1;
  update(false);
}

void TEditor::SetCurPtr(std::size_t pos, bool extend) {
  move(pos, extend);
}

void TEditor::move(std::size_t pos, bool extend) {
  model_.moveTo(pos, extend);
  update(false);
}

void TEditor::SetModified(bool on) {
  model_.modified = on;
  if (indicator) indicator->SetValue(curPos, on);
}

void TEditor::SetOverwrite(bool on) {
  model_.overwrite = on;
  SetState(sfCursorIns, on);
}

// ---- Clipboard and undo ----------------------------------------------

bool TEditor::ClipCopy() {
  // The whole clipboard text is selected before the insert, so the copy replaces it instead of
  // adding to it.
  if (!clipboard || clipboard == this || !model_.hasSelection()) return false;
  // The clipboard holds the last text copied, nothing older.
  clipboard->model_.selectAll();
  if (!clipboard->InsertFrom(*this)) return false;
  update(false);
  return true;
}

bool TEditor::ClipCut() {
  if (!ClipCopy()) return false;
  DeleteSelect();
  return true;
}

void TEditor::ClipPaste() {
  // What gets pasted is the clipboard's selection, which is the text last copied.
  if (clipboard && clipboard != this && clipboard->HasSelection()) InsertFrom(*clipboard);
}

void TEditor::Undo() {
  if (model_.undo()) update(true);
}

// ---- Scrolling ---------------------------------------------------------

std::size_t TEditor::LinePtr(long line) {
  const EditBuffer& buf = model_.buffer();
  line = std::clamp(line, 0L, model_.lineCount() - 1);
  // Walk from the nearest known line start: the text start, the cursor's
  // line, or the top line last drawn.
  long from = 0;
  std::size_t p = 0;
  const long cl = model_.line();
  if (std::labs(cl - line) < std::labs(from - line)) {
    from = cl;
    p = buf.lineStart(model_.cursor());
  }
  if (drawValid_ && std::labs(drawLine_ - line) < std::labs(from - line)) {
    from = drawLine_;
    p = drawPtr_;
  }
  for (; from < line; ++from) p = buf.nextLine(p);
  for (; from > line; --from) p = buf.prevLine(p);
  return p;
}

std::size_t TEditor::PosAt(TPoint local) {
  // Rows above or below the view count as the first or last visible line, and columns left of it
  // as the first column.
  const long line = delta.y + std::clamp(local.y, 0, std::max(size.y - 1, 0));
  const int col = delta.x + std::max(local.x, 0);
  return model_.buffer().posAtColumn(LinePtr(line), col);
}

void TEditor::ScrollTo(int x, int y) {
  // The horizontal range stops at maxViewWidth, as the drawing does.
  x = std::clamp(x, 0, std::max(0, std::min(limit.x, maxViewWidth) - size.x));
  y = std::clamp(y, 0, std::max(0, limit.y - size.y));
  if (x == delta.x && y == delta.y) return;
  delta = {x, y};
  const bool was = updating_;
  // Raised while the scroll bars are set so that scrollBarsChanged does nothing meanwhile; the
  // earlier value is restored for nested calls.
  updating_ = true;
  if (hScrollBar) hScrollBar->SetValue(x);
  if (vScrollBar) vScrollBar->SetValue(y);
  updating_ = was;
  SetCursor(curPos.x - delta.x, curPos.y - delta.y);
  DrawView();
}

void TEditor::TrackCursor(bool center) {
  if (center)
    ScrollTo(curPos.x - size.x + 1, curPos.y - size.y / 2);
  else
    ScrollTo(std::max(curPos.x - size.x + 1, std::min(delta.x, curPos.x)),
             std::max(curPos.y - size.y + 1, std::min(delta.y, curPos.y)));
}

void TEditor::scrollBarsChanged() {
  if (updating_) return;
  ScrollTo(hScrollBar ? hScrollBar->value : delta.x, vScrollBar ? vScrollBar->value : delta.y);
}

// A change of text clears the cached top line. limit.x is at least the cursor column + 1, so the
// view can always scroll to the cursor.
void TEditor::update(bool changed) {
  if (changed) drawValid_ = false;
  curPos = {model_.column(), static_cast<int>(model_.line())};
  limit = {std::max(maxLineLength, curPos.x + 1), static_cast<int>(model_.lineCount())};
  updating_ = true;
  if (hScrollBar)
    hScrollBar->SetParams(delta.x, 0, std::max(0, std::min(limit.x, maxViewWidth) - size.x),
                          std::max(size.x / 2, 1), 1);
  if (vScrollBar)
    vScrollBar->SetParams(delta.y, 0, std::max(0, limit.y - size.y), std::max(size.y - 1, 1), 1);
  updating_ = false;
  TrackCursor(false);
  SetCursor(curPos.x - delta.x, curPos.y - delta.y);
  if (indicator) indicator->SetValue(curPos, model_.modified);
  updateCommands();
  DrawView();
}

void TEditor::updateCommands() {
  // Only the focused editor sets commands. The clipboard editor touches only Undo.
  if (!GetState(sfActive) || !GetState(sfSelected)) return;
  const bool undo = model_.canUndo();
  undo ? EnableCommand(cmUndo) : DisableCommand(cmUndo);
  if (!IsClipboard()) {
    const bool sel = model_.hasSelection();
    for (std::uint16_t c : {cmCut, cmCopy, cmClear}) sel ? EnableCommand(c) : DisableCommand(c);
    const bool paste = clipboard && clipboard->HasSelection();
    paste ? EnableCommand(cmPaste) : DisableCommand(cmPaste);
    EnableCommands({cmFind, cmReplace, cmSearchAgain});
  }
}

void TEditor::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // The scroll bars and indicator show only while the editor is both active and selected. Losing
  // activity disables all of its commands.
  if (aState & (sfActive | sfSelected)) {
    const bool show = GetState(sfActive) && GetState(sfSelected);
    for (TView* v : {static_cast<TView*>(hScrollBar), static_cast<TView*>(vScrollBar),
                     static_cast<TView*>(indicator)})
      if (v) show ? v->Show() : v->Hide();
    if (show)
      updateCommands();
    else if (aState & sfActive)
      DisableCommands({cmCut, cmCopy, cmPaste, cmClear, cmUndo, cmFind, cmReplace, cmSearchAgain});
  }
}

void TEditor::ChangeBounds(const TRect& bounds) {
  setBounds(bounds);
  // delta is clamped to the new size before update, so the view does not start past the text.
  delta.x = std::max(0, std::min(delta.x, limit.x - size.x));
  delta.y = std::max(0, std::min(delta.y, limit.y - size.y));
  update(false);
}

// ---- Drawing -------------------------------------------------------------

void TEditor::Draw() {
  // Caches the top line start for LinePtr.
  const std::size_t p = LinePtr(delta.y);
  drawLine_ = delta.y;
  drawPtr_ = p;
  drawValid_ = true;
  DrawLines(0, size.y, p);
}

void TEditor::DrawLines(int y, int count, std::size_t linePtr) {
  const TAttrPair colors = GetColor(0x0201);
  // Each line is formatted from column 0 up to the last visible column, then the visible part from
  // delta.x is written. Example: delta.x 10, 80 columns and a large maxViewWidth format 90 cells
  // and write cells 10..89.
  const int width = std::min(delta.x + size.x, maxViewWidth);
  TDrawBuffer b;
  for (; count > 0; --count, ++y) {
    FormatLine(b, linePtr, width, colors);
    WriteBuf(0, y, std::min(size.x, width - delta.x), 1, &b[delta.x]);
    linePtr = model_.buffer().nextLine(linePtr);
  }
}

void TEditor::SetTextSet(const TextSet* set) {
  model_.setTextSet(set);
  update(false);
}

// Stops at a CR or at width. Tabs become spaces up to the next stop, and single bytes go out as
// OEM characters. A byte of 0x80 or more in a text set starts a character that is decoded whole; p
// is set to next-1 because the loop adds one. The fill after the text takes the selection colour
// of the position where the line stopped, so a selected line break shows selected to the row's
// end.
void TEditor::FormatLine(TDrawBuffer& b, std::size_t linePtr, int width, TAttrPair colors) {
  const EditBuffer& buf = model_.buffer();
  const std::size_t s = model_.selStart(), e = model_.selEnd(), n = buf.length();
  const auto normal = static_cast<std::uint8_t>(colors & 0xFF);
  const auto selected = static_cast<std::uint8_t>(colors >> 8);
  width = std::min(width, maxViewWidth);
  int x = 0;
  std::size_t p = linePtr;
  for (; x < width && p < n; ++p) {
    const std::uint8_t c = buf.at(p);
    if (c == EditBuffer::CR) break;
    const std::uint8_t a = p >= s && p < e ? selected : normal;
    if (c == '\t') {
      const int next = std::min(EditBuffer::nextTabStop(x), width);
      b.moveChar(x, ' ', a, next - x);
      x = next;
    } else if (!buf.textSet() || c < 0x80) {
      b[x++] = TScreenCell::oemChar(c, a);
    } else {
      // A character of the text's set; a wide one that would not fit whole ends the line.
      std::size_t next = p;
      const char32_t ch = buf.charAt(p, next);
      if (x + cellWidth(ch) > width) break;
      x += b.moveText(x, std::u32string_view(&ch, 1), a);
      p = next - 1;
    }
  }
  if (x < width) b.moveChar(x, ' ', p >= s && p < e ? selected : normal, width - x);
}

}  // namespace kit
