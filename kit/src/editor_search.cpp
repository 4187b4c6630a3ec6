// TEditor: Find, Replace and Search again.
#include <string>

#include "kit/editor.h"
#include "kit/find_dialogs.h"

namespace kit {

void TEditor::Find() {
  if (RunFindDialog(Search())) DoSearch();
}

void TEditor::Replace() {
  if (RunReplaceDialog(Search())) DoSearch();
}

// With no search string yet, asks for one through Find.
void TEditor::SearchAgain() {
  if (Search().find.empty())
    Find();
  else
    DoSearch();
}

// Searches from the cursor. A match is selected with the cursor at its end, and a replacement
// leaves the cursor after the new text, so the next round starts past it and replaced text is
// never searched again.
bool TEditor::DoSearch() {
  const EditSearch s = Search();
  if (s.find.empty()) return false;
  // Replace all without prompting goes through one change instead of one per match.
  if (s.replacing && s.replaceAll && !s.promptOnReplace) return replaceAllAtOnce(s);
  bool found = false;
  for (;;) {
    const std::size_t at = FindInBuffer(model_.buffer(), model_.cursor(), s.query());
    if (at == std::string_view::npos) break;
    found = true;
    showMatch(at, at + s.find.size());
    if (!s.replacing) return true;
    std::uint16_t answer = cmYes;
    if (s.promptOnReplace)
      answer = ReplacePrompt(MakeGlobal({curPos.x - delta.x, curPos.y - delta.y}));
    if (answer == cmCancel) return true;
    // A replacement that does not fit ends the run (InsertText has told the user).
    if (answer == cmYes && !InsertText(s.replace, false)) return true;
    if (!s.replaceAll) return true;
  }
  if (!found && editorDialog) editorDialog(edSearchFailed);
  return found;
}

// Matches do not overlap, because each search resumes at the end of the last match. The text
// between matches is copied and each match swapped for the replacement, then first..taken is
// replaced in one insert. When that does not fit, the cursor goes back where it started.
bool TEditor::replaceAllAtOnce(const EditSearch& s) {
  const EditBuffer& buf = model_.buffer();
  const SearchQuery query = s.query();
  const std::size_t start = model_.cursor();
  std::size_t at = FindInBuffer(buf, start, query);
  if (at == std::string_view::npos) {
    if (editorDialog) editorDialog(edSearchFailed);
    return false;
  }
  // The stretch from the first match to the end of the last one, rewritten, is
  // put in as one change.
  const std::size_t first = at;
  std::size_t taken = at;
  std::string out;
  while (at != std::string_view::npos) {
    out += buf.text(taken, at);
    out += s.replace;
    taken = at + s.find.size();
    at = FindInBuffer(buf, taken, query);
  }
  model_.select(first, taken);
  if (!model_.insertText(out)) {
    model_.moveTo(start, false);
    update(false);
    if (editorDialog) editorDialog(edOutOfMemory);
    return true;
  }
  goalCol_ = -1;
  update(true);
  return true;
}

void TEditor::showMatch(std::size_t from, std::size_t to) {
  const long line = model_.lineOf(from);
  // Decided before SetSelect, whose update may scroll the view. Only a match off screen is
  // centred.
  const bool inView = line >= delta.y && line < delta.y + size.y;
  SetSelect(from, to, false);
  if (!inView) TrackCursor(true);
}

}  // namespace kit
