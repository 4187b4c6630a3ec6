// EditModel: what an editor knows without a screen — the text (a fixed-size
// gap buffer), the cursor and the selection anchor, the line the cursor is
// on, the modified mark, overwrite and auto-indent, and one level of undo.
// Every change goes through here; the editor view adds keys, mouse, scrolling
// and drawing. Positions are offsets into the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/edit_buffer.h"

namespace kit {

class EditModel {
 public:
  explicit EditModel(std::size_t capacity);

  const EditBuffer& buffer() const { return buf_; }
  std::size_t length() const { return buf_.length(); }
  std::string text() const { return buf_.text(); }

  // Cursor and selection. The selection runs between the anchor and the
  // cursor; it is empty when they meet.
  std::size_t cursor() const { return cur_; }
  std::size_t anchor() const { return anchor_; }
  std::size_t selStart() const { return std::min(cur_, anchor_); }
  std::size_t selEnd() const { return std::max(cur_, anchor_); }
  bool hasSelection() const { return cur_ != anchor_; }
  std::string selectedText() const { return buf_.text(selStart(), selEnd()); }
  // Moves the cursor; extend keeps the anchor (the selection grows or
  // shrinks), otherwise the selection goes. Moving ends the undo record.
  void moveTo(std::size_t pos, bool extend);
  // Selects [from, to) with the cursor at `to`.
  void select(std::size_t from, std::size_t to);
  void selectAll() { select(0, length()); }
  void hideSelection() { anchor_ = cur_; }

  // Line of the cursor (0-based) and its screen column; the number of lines.
  long line() const { return line_; }
  int column() const { return buf_.column(cur_); }
  long lineCount() const { return static_cast<long>(buf_.crCount()) + 1; }
  // Line number of any position (counted from the cursor's).
  long lineOf(std::size_t pos) const;

  // Editing. Each answer is false when the text did not fit; nothing has
  // changed then. The selection, if any, is what gets replaced.
  bool insertText(std::string_view s, bool selectIt = false, bool allowUndo = true);
  // A typed character: replaces the selection, or in overwrite mode the
  // character under the cursor (never a line end).
  bool typeChar(std::uint8_t c);
  // The same for a character of several bytes (in the text's set); in overwrite mode the
  // whole character under the cursor goes.
  bool typeBytes(std::string_view bytes);

  // The set the text is in (see EditBuffer); null: the program's own text.
  void setTextSet(const TextSet* set) { buf_.setTextSet(set); }
  const TextSet* textSet() const { return buf_.textSet(); }
  // Enter: a line end like the one around the cursor, then with auto-indent
  // the blanks and tabs the line started with.
  bool newLine();
  void deleteSelection();
  void deleteRange(std::size_t from, std::size_t to, bool allowUndo = true);
  void backspace();   // the selection, or the character before the cursor
  void deleteChar();  // the selection, or the character at the cursor
  void deleteWord();  // to the start of the next word
  void deleteWordLeft();
  void deleteLine();
  void deleteToLineEnd();
  void deleteToLineStart();

  // One level of undo: the last run of typing or deleting is taken back and
  // the restored text selected.
  bool canUndo() const { return undoOn && undo_.valid; }
  bool undo();
  void clearUndo() { undo_.valid = false; }

  // The line end Enter inserts where the text has none to follow.
  std::string lineEnding = "\r\n";
  bool modified = false;
  bool overwrite = false;
  bool autoIndent = false;
  bool undoOn = true;  // off for a clipboard

 private:
  struct Undo {
    bool valid = false;
    std::size_t pos = 0;       // where the change started
    std::string removed;       // what was there before
    std::size_t inserted = 0;  // bytes now standing in its place
  };
  bool change(std::size_t from, std::size_t to, std::string_view s, bool allowUndo);
  void record(std::size_t from, std::size_t to, std::string_view s);
  std::string lineEndAt(std::size_t pos) const;

  EditBuffer buf_;
  std::size_t cur_ = 0;
  std::size_t anchor_ = 0;
  long line_ = 0;
  Undo undo_;
};

}  // namespace kit
