// TMsgTextView: the viewer's text view. It holds the display rows of a
// message, laid out and classified once (ViewerRows), and draws each in the
// colour of its kind (quoted text, tear line, origin line, kludges, normal
// text). Another message's rows take their place without a new view.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kit/scroller.h"
#include "session/viewer_text.h"

namespace editor {

class TMsgTextView : public kit::TScroller {
 public:
  TMsgTextView(const kit::TRect& bounds, kit::TScrollBar* aVScrollBar);

  // Shows `rows` (bytes of `set`, which must outlive the view) from the first one; the
  // scroll range follows them.
  void setRows(ViewerLayout rows, const packet::Charset& set);
  int rowCount() const { return static_cast<int>(rows_.size()); }
  const ViewerLayout& rows() const { return rows_; }
  // Marks the runs of the rows' bytes in the selected colour (a match found, on each of
  // the rows it is shown in) and scrolls the first into view; setRows clears the mark.
  void highlight(const std::vector<ViewerRun>& runs);

  // The six entries of a message text view (normal, selected, tear line,
  // origin, kludges, quoted), mapped onto the owner's entries 6 to 11.
  const kit::TPalette& GetPalette() const override;
  // Each row in the colour of its line's kind; a kludge line's colour runs
  // to the right edge, other rows end in blanks of normal text.
  void Draw() override;

 private:
  ViewerLayout rows_;
  const packet::Charset* set_ = nullptr;
  std::u32string shown_;  // the characters of the row being drawn
  struct Mark {
    int row = -1, column = 0, length = 0;
  };
  std::vector<Mark> marks_;
};

}  // namespace editor
