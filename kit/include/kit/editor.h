// TEditor: a text editor view over an EditModel (a gap buffer of fixed size).
// Keys and mouse as the classic kit's editor has them, selection with Shift
// and the mouse, one level of undo (cmUndo), Cut/Copy/Paste through the
// kit's clipboard editor, Find, Replace and Search again (cmFind, cmReplace,
// cmSearchAgain), and an optional line:column indicator.
//
// Drawing goes through two virtual operations so that a derived view can
// colour each line: DrawLines puts lines on screen, FormatLine lays one line
// out into a draw buffer with a pair of attributes (low byte the text, high
// byte the selection).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/edit_model.h"
#include "kit/text_search.h"
#include "kit/text_set.h"
#include "kit/view.h"

namespace kit {

class TScrollBar;
class TIndicator;

// Reasons the editor talks to the user (TEditor::editorDialog).
enum : int {
  edOutOfMemory = 0,   // an insertion did not fit in the buffer
  edSearchFailed = 1,  // Find, Replace or Search again found nothing
};

class TEditor : public TView {
 public:
  TEditor(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
          TIndicator* aIndicator, std::size_t aBufSize);
  ~TEditor() override;

  // The text.
  EditModel& model() { return model_; }
  const EditModel& model() const { return model_; }
  std::size_t BufLen() const { return model_.length(); }
  std::size_t BufSize() const { return model_.buffer().capacity(); }
  std::string Text() const { return model_.text(); }
  // The byte at pos; 0 at the end of the text and past it.
  std::uint8_t BufChar(std::size_t pos) const {
    return pos < BufLen() ? model_.buffer().at(pos) : 0;
  }

  // Inserts at the cursor, replacing the selection; the text is selected
  // afterwards when selectText. A text that does not fit is refused whole
  // (the user is told through editorDialog) and false comes back.
  bool InsertText(std::string_view text, bool selectText);
  bool InsertBuffer(std::string_view text, bool selectText, bool allowUndo);
  // Inserts the selection of another editor (the clipboard's on paste).
  bool InsertFrom(const TEditor& source);
  void DeleteSelect();
  void SetSelect(std::size_t from, std::size_t to, bool cursorAtStart);
  void SetCurPtr(std::size_t pos, bool extend);
  bool HasSelection() const { return model_.hasSelection(); }
  std::string SelectedText() const { return model_.selectedText(); }

  bool ClipCut();
  bool ClipCopy();
  void ClipPaste();
  void Undo();
  bool IsClipboard() const { return clipboard == this; }

  // Find (Ctrl+Q F), Replace (Ctrl+Q A) and Search again (Ctrl+L). Find and
  // Replace ask in their dialogs first (find_dialogs.h); Search again repeats
  // the last of the two, and asks like Find when nothing was asked yet. The
  // search runs from the cursor to the end of the text; a match is selected
  // with the cursor after it. Replace replaces the match (after asking, with
  // promptOnReplace) and, with replaceAll, every later one: without the
  // prompt all of them in one change, which one Undo takes back.
  void Find();
  void Replace();
  void SearchAgain();
  // Runs the search that `Search()` holds without a dialog; true when it found
  // something. Nothing found is told through editorDialog(edSearchFailed).
  bool DoSearch();
  // What the last Find or Replace asked for. Each editor has its own unless
  // ShareSearch gives it one that outlives it (a program's editors then
  // search again for what another one was asked); nullptr goes back to its own.
  EditSearch& Search() { return search_ ? *search_ : ownSearch_; }
  void ShareSearch(EditSearch* search) { search_ = search; }

  // The set of the text (see EditBuffer): typed characters are stored in it and the text
  // is drawn, moved through and deleted by its characters. Null: the program's own text.
  void SetTextSet(const TextSet* set);
  const TextSet* textSet() const { return model_.textSet(); }
  // A typed character the set cannot hold: nothing is inserted, and this is told (by
  // default with the bell).
  std::function<void(char32_t)> onCharRefused;

  bool Modified() const { return model_.modified; }
  void SetModified(bool on);
  bool autoIndent() const { return model_.autoIndent; }
  void SetAutoIndent(bool on) { model_.autoIndent = on; }
  bool overwrite() const { return model_.overwrite; }
  void SetOverwrite(bool on);

  // Scrolling: the top-left of the view in lines and columns.
  void ScrollTo(int x, int y);
  // Brings the cursor into view, in the middle of it when center.
  void TrackCursor(bool center);

  // Lays the line starting at linePtr out into b from column 0 on, width
  // cells wide: tabs to the next multiple of 8, control characters as their
  // glyphs, a CR ends the line, the rest is blanks in the attribute of the
  // stretch the line ended in. colors: low byte text, high byte selection.
  virtual void FormatLine(TDrawBuffer& b, std::size_t linePtr, int width, TAttrPair colors);
  // Draws count lines from row y, the first starting at linePtr.
  virtual void DrawLines(int y, int count, std::size_t linePtr);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;
  const TPalette& GetPalette() const override;
  void Done() override;

  // Position of the first character of screen line `line` of the text.
  std::size_t LinePtr(long line);
  // The text position under a point of the view (local coordinates).
  std::size_t PosAt(TPoint local);

  TScrollBar* hScrollBar;
  TScrollBar* vScrollBar;
  TIndicator* indicator;
  TPoint delta;   // top-left shown: column, line
  TPoint limit;   // columns and lines that can be scrolled to
  TPoint curPos;  // cursor: column, line

  // The kit's clipboard: an editor (normally of a never-shown edit window)
  // that Cut and Copy fill and Paste reads. Null: no clipboard.
  static TEditor* clipboard;
  // Tells the user something (edOutOfMemory, edSearchFailed); the default
  // shows a box.
  static std::function<void(int dialog)> editorDialog;
  // Widest line the view scrolls to.
  static constexpr int maxLineLength = 256;

 protected:
  // After any change: cursor, scroll bars, indicator, commands, redraw.
  void update(bool changed);
  void updateCommands();

 private:
  bool handleKey(TEvent& event);
  bool handleCommand(std::uint16_t command);
  void handleMouse(TEvent& event);
  void move(std::size_t pos, bool extend);
  void scrollBarsChanged();
  // Selects [from, to) and brings it into view, in the middle when it was out of it.
  void showMatch(std::size_t from, std::size_t to);
  bool replaceAllAtOnce(const EditSearch& s);

  EditModel model_;
  EditSearch ownSearch_;
  EditSearch* search_ = nullptr;
  // Remembered start of the top line, so scrolling does not walk the text.
  long drawLine_ = 0;
  std::size_t drawPtr_ = 0;
  bool drawValid_ = true;
  // Column kept while moving up and down through shorter lines.
  int goalCol_ = -1;
  // Ctrl+K or Ctrl+Q typed: the next key completes the command.
  std::uint16_t prefix_ = 0;
  // Ctrl+K B: movements extend the selection until Ctrl+K K or H.
  bool blockMode_ = false;
  bool updating_ = false;
};

}  // namespace kit
