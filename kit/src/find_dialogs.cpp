/*
 * Builds and runs the Find and Replace dialogs that edit an EditSearch record. Each builder makes
 * a SearchDialog and keeps pointers to its input lines and check boxes in `controls`.
 * runSearchDialog runs the dialog modally and copies the texts and box bits back into the record
 * only on OK. ReplacePrompt centres a yes/no/cancel box horizontally and places it in the half of
 * the desktop away from the cursor.
 */
#include "kit/find_dialogs.h"

#include "kit/button.h"
#include "kit/cluster.h"
#include "kit/desktop.h"
#include "kit/history.h"
#include "kit/input_line.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/static_text.h"

namespace kit {

namespace {

// Input lines take up to 80 characters; longer stored text is cut when copied in.
constexpr int kTextMax = 80;

// The controls a search dialog reads back on OK.
struct SearchControls {
  TInputLine* find = nullptr;
  TInputLine* replace = nullptr;
  TCheckBoxes* options = nullptr;
};

// Check box bits, in the order the boxes are listed.
constexpr std::uint32_t boxCase = 0x1;
constexpr std::uint32_t boxWholeWords = 0x2;
constexpr std::uint32_t boxPrompt = 0x4;
constexpr std::uint32_t boxReplaceAll = 0x8;

// A dialog that hands its controls to the code that runs it.
class SearchDialog : public TDialog {
 public:
  SearchDialog(const TRect& bounds, std::string_view title) : TDialog(bounds, title) {
    options |= ofCentered;
  }
  // Filled by the builders; the pointers refer to views owned by the dialog and are valid only
  // while it exists.
  SearchControls controls;
};

TInputLine* insertTextLine(TDialog& d, int y, int width, std::string_view label,
                           const std::string& text, std::uint8_t history) {
  // The label goes one row above the line and the history button right after it.
  auto* line = new TInputLine(TRect(3, y, 3 + width, y + 1), kTextMax);
  line->data = text.substr(0, kTextMax);
  d.Insert(line);
  d.Insert(new TLabel(TRect(2, y - 1, 3 + cstrLen(label), y), label, line));
  d.Insert(new THistory(TRect(3 + width, y, 6 + width, y + 1), line, history));
  return line;
}

// Packs the four flags in the bit order of the boxes.
std::uint32_t boxesOf(const EditSearch& s) {
  return (s.caseSensitive ? boxCase : 0u) | (s.wholeWords ? boxWholeWords : 0u) |
         (s.promptOnReplace ? boxPrompt : 0u) | (s.replaceAll ? boxReplaceAll : 0u);
}

void insertButtons(TDialog& d) {
  // Both buttons sit three rows up from the bottom, right of centre, so they follow the dialog's
  // size.
  const int y = d.size.y - 3;
  const int x = d.size.x - 24;
  d.Insert(new TButton(TRect(x, y, x + 10, y + 2), "O~K~", cmOK, bfDefault));
  d.Insert(new TButton(TRect(x + 11, y, x + 21, y + 2), "Cancel", cmCancel, bfNormal));
}

// The desktop is tried first, then the application; with neither, the dialog is not run and the
// result is cmCancel.
std::uint16_t execOnDesktop(TView* d) {
  if (deskTop) return deskTop->ExecView(d);
  if (application) return application->ExecView(d);
  return cmCancel;
}

bool runSearchDialog(std::unique_ptr<TDialog> made, EditSearch& search, bool replacing) {
  // The cast relies on the dialog coming from MakeFindDialog or MakeReplaceDialog. Ownership is
  // released here, and Destroy below ends the dialog whatever the result.
  auto* d = static_cast<SearchDialog*>(made.release());
  const std::uint16_t result = execOnDesktop(d);
  if (result == cmOK) {
    const SearchControls& c = d->controls;
    search.find = c.find->data;
    // Only the Replace dialog has this line, so Find leaves search.replace as it was.
    if (c.replace) search.replace = c.replace->data;
    const std::uint32_t v = c.options->value;
    search.caseSensitive = (v & boxCase) != 0;
    search.wholeWords = (v & boxWholeWords) != 0;
    // The Find dialog has no prompt or replace-all boxes, so those fields keep their old values.
    if (replacing) {
      search.promptOnReplace = (v & boxPrompt) != 0;
      search.replaceAll = (v & boxReplaceAll) != 0;
    }
    search.replacing = replacing;
  }
  Destroy(d);
  return result == cmOK;
}

}  // namespace

std::unique_ptr<TDialog> MakeFindDialog(const EditSearch& search) {
  auto d = std::make_unique<SearchDialog>(TRect(0, 0, 38, 12), "Find");
  SearchControls& c = d->controls;
  c.find = insertTextLine(*d, 3, 29, "~T~ext to find", search.find, hlFindText);
  c.options = new TCheckBoxes(TRect(3, 5, 35, 7), {"~C~ase sensitive", "~W~hole words only"});
  // Only the two bits that match this dialog's two boxes.
  c.options->value = boxesOf(search) & (boxCase | boxWholeWords);
  d->Insert(c.options);
  insertButtons(*d);
  d->SelectNext(false);
  // The old text starts selected so that typing replaces it.
  c.find->SelectAll(true);
  return d;
}

std::unique_ptr<TDialog> MakeReplaceDialog(const EditSearch& search) {
  auto d = std::make_unique<SearchDialog>(TRect(0, 0, 40, 16), "Replace");
  SearchControls& c = d->controls;
  c.find = insertTextLine(*d, 3, 31, "~T~ext to find", search.find, hlFindText);
  c.replace = insertTextLine(*d, 6, 31, "~N~ew text", search.replace, hlReplaceText);
  c.options = new TCheckBoxes(TRect(3, 8, 37, 12), {"~C~ase sensitive", "~W~hole words only",
                                                    "~P~rompt on replace", "~R~eplace all"});
  c.options->value = boxesOf(search);
  d->Insert(c.options);
  insertButtons(*d);
  d->SelectNext(false);
  c.find->SelectAll(true);
  return d;
}

bool RunFindDialog(EditSearch& search) {
  return runSearchDialog(MakeFindDialog(search), search, false);
}

bool RunReplaceDialog(EditSearch& search) {
  return runSearchDialog(MakeReplaceDialog(search), search, true);
}

std::uint16_t ReplacePrompt(TPoint cursor) {
  TRect r(0, 0, 40, 9);
  if (deskTop) {
    const TPoint at = deskTop->MakeLocal(cursor);
    // Centred horizontally on the desktop.
    const int x = (deskTop->size.x - r.b.x) / 2;
    // Above the cursor when it is in the lower half, else below it.
    const int y = at.y >= deskTop->size.y / 2 ? 1 : deskTop->size.y - r.b.y - 1;
    // Clamped at row 0 for a desktop shorter than the box.
    r.move(x, std::max(y, 0));
  }
  return MessageBoxRect(r, "\x03Replace this occurrence?", mfConfirmation | mfYesNoCancel);
}

}  // namespace kit
