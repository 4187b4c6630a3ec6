/*
 * Keeps a cursor, an anchor and the cursor's line number over an EditBuffer, and turns editing
 * commands into replace calls on that buffer. Every edit goes through change: it snaps positions
 * so a CR LF pair stays whole, checks room, records or drops undo, replaces, then puts cursor and
 * anchor after the new text and works out the line again. Undo holds a single step, which record
 * widens while typing, backspacing or Del runs on at the same place. Moving the cursor elsewhere,
 * or an edit without undo, drops that step. line_ must always match cur_, because lineOf counts
 * line breaks from the cursor.
 */
#include "kit/edit_model.h"

#include <algorithm>

namespace kit {

EditModel::EditModel(std::size_t capacity) : buf_(capacity) {}

long EditModel::lineOf(std::size_t pos) const {
  pos = std::min(pos, length());
  if (pos >= cur_) return line_ + static_cast<long>(buf_.crCount(cur_, pos));
  return line_ - static_cast<long>(buf_.crCount(pos, cur_));
}

// The line is worked out before cur_ changes, because lineOf measures from the old cursor. Without
// extend the anchor follows the cursor and any selection collapses.
void EditModel::moveTo(std::size_t pos, bool extend) {
  pos = buf_.fix(pos);
  if (pos != cur_) undo_.valid = false;
  line_ = lineOf(pos);
  cur_ = pos;
  if (!extend) anchor_ = pos;
}

// The anchor ends at from and the cursor at to; to may lie before from, which leaves the cursor at
// the selection start.
void EditModel::select(std::size_t from, std::size_t to) {
  moveTo(from, false);
  moveTo(to, true);
}

// Must run before the buffer changes, since it copies the text to be removed out of buf_. Example:
// typing "ab" at 10 starts a step (pos 10, inserted 1); the next insert at 11 = 10+1 makes
// inserted 2; a backspace over 11..12 ends at pos+inserted and makes it 1 again.
void EditModel::record(std::size_t from, std::size_t to, std::string_view s) {
  Undo& u = undo_;
  const bool pureInsert = from == to;
  const bool pureDelete = s.empty();
  if (u.valid && pureInsert && from == u.pos + u.inserted) {
    u.inserted += s.size();  // typing on
  } else if (u.valid && pureDelete && to == u.pos + u.inserted && from >= u.pos) {
    u.inserted -= to - from;  // backspace over what was typed
  } else if (u.valid && pureDelete && to == u.pos && u.inserted == 0) {
    u.removed.insert(0, buf_.text(from, to));  // backspace further back
    u.pos = from;
  } else if (u.valid && pureDelete && from == u.pos && u.inserted == 0) {
    u.removed += buf_.text(from, to);  // Del on and on
  } else {
    u.valid = true;
    u.pos = from;
    u.removed = buf_.text(from, to);
    u.inserted = s.size();
  }
}

// Returns false only when s does not fit, and then nothing has changed.
bool EditModel::change(std::size_t from, std::size_t to, std::string_view s, bool allowUndo) {
  // Never split a CR LF pair: an insertion goes before it, a range takes it
  // whole or not at all.
  if (from == to) {
    from = to = buf_.fix(from);
  } else {
    from = buf_.fixForward(from);
    to = buf_.fixForward(to);
  }
  // The space freed by the range counts. Example: room 3 and a range of 2 take up to 5 bytes.
  if (s.size() > buf_.room() + (to - from)) return false;
  // Taken before the replace, while lineOf can still walk the old text from the cursor.
  const long fromLine = lineOf(from);
  // Undo is recorded before the replace, since record reads the old text of the range.
  if (allowUndo && undoOn)
    record(from, to, s);
  else
    undo_.valid = false;
  buf_.replace(from, to, s);
  // A CR typed before a lone LF, or a deletion that brings a CR and an LF
  // together, makes a CR LF pair: the cursor goes on past it.
  cur_ = anchor_ = buf_.fixForward(from + s.size());
  // The line of from plus the CRs in the new text up to the cursor.
  line_ = fromLine + static_cast<long>(buf_.crCount(from, cur_));
  modified = true;
  return true;
}

// Replaces the selection. With selectIt the anchor goes back to the start of the new text, so it
// ends up selected. The min keeps the anchor from passing the cursor when snapping moves it.
bool EditModel::insertText(std::string_view s, bool selectIt, bool allowUndo) {
  const std::size_t from = selStart();
  if (!change(from, selEnd(), s, allowUndo)) return false;
  if (selectIt) anchor_ = std::min(buf_.fixForward(from), cur_);
  return true;
}

bool EditModel::typeChar(std::uint8_t c) {
  const char ch = static_cast<char>(c);
  return typeBytes(std::string_view(&ch, 1));
}

// In overwrite mode without a selection one character is replaced, but never past the line end, so
// a line break is never overwritten. At the line end, or with a selection, the bytes are inserted.
bool EditModel::typeBytes(std::string_view bytes) {
  if (overwrite && !hasSelection()) {
    const std::size_t e = buf_.lineEnd(cur_);
    if (cur_ < e) return change(cur_, std::min(buf_.nextChar(cur_), e), bytes, true);
  }
  return insertText(bytes);
}

// Gives "\r\n" when the CR ending the line is followed by an LF, else "\r". The last line has no
// CR of its own, so the line before decides. A text of one line falls back to lineEnding.
std::string EditModel::lineEndAt(std::size_t pos) const {
  // The line end of this line, else of the line before, else the default.
  std::size_t e = buf_.lineEnd(pos);
  if (e >= length()) {
    const std::size_t s = buf_.lineStart(pos);
    if (s == 0) return lineEnding;
    e = buf_.lineEnd(buf_.prevLine(s));
  }
  return e + 1 < length() && buf_.at(e + 1) == EditBuffer::LF ? "\r\n" : "\r";
}

// Auto-indent copies the spaces and tabs that start the line, but only those before the selection
// start.
bool EditModel::newLine() {
  std::string s = lineEndAt(selStart());
  if (autoIndent) {
    const std::size_t start = buf_.lineStart(selStart());
    std::size_t i = start;
    while (i < selStart() && (buf_.at(i) == ' ' || buf_.at(i) == '\t')) ++i;
    s += buf_.text(start, i);
  }
  return insertText(s);
}

// The ends may come in either order. The end is clamped to the text, and an empty range changes
// nothing. Deleting never fails for room, because the inserted text is empty.
void EditModel::deleteRange(std::size_t from, std::size_t to, bool allowUndo) {
  if (from > to) std::swap(from, to);
  to = std::min(to, length());
  if (from < to) change(from, to, {}, allowUndo);
}

void EditModel::deleteSelection() {
  deleteRange(selStart(), selEnd());
}

// This and the three deletes below remove the selection when there is one, else the span between
// the cursor and the neighbour position that the buffer finds.
void EditModel::backspace() {
  if (hasSelection()) return deleteSelection();
  deleteRange(buf_.prevChar(cur_), cur_);
}

void EditModel::deleteChar() {
  if (hasSelection()) return deleteSelection();
  deleteRange(cur_, buf_.nextChar(cur_));
}

void EditModel::deleteWord() {
  if (hasSelection()) return deleteSelection();
  deleteRange(cur_, buf_.nextWord(cur_));
}

void EditModel::deleteWordLeft() {
  if (hasSelection()) return deleteSelection();
  deleteRange(buf_.prevWord(cur_), cur_);
}

// Ignores any selection, and takes the line together with its line break.
void EditModel::deleteLine() {
  const std::size_t s = buf_.lineStart(cur_);
  deleteRange(s, buf_.nextLine(cur_));
}

// The line break stays.
void EditModel::deleteToLineEnd() {
  deleteRange(cur_, buf_.lineEnd(cur_));
}

void EditModel::deleteToLineStart() {
  deleteRange(buf_.lineStart(cur_), cur_);
}

// Works from a copy and drops the step first. It then puts the removed text back over the span
// pos..pos+inserted without recording, so an undo cannot itself be undone. Example: "ab" typed at
// 10 turns 10..12 back into nothing. The restored text is left selected.
bool EditModel::undo() {
  if (!canUndo()) return false;
  const Undo u = undo_;
  undo_.valid = false;
  const std::size_t end = u.pos + u.inserted;
  if (!change(u.pos, end, u.removed, false)) return false;
  anchor_ = std::min(buf_.fixForward(u.pos), cur_);
  return true;
}

}  // namespace kit
