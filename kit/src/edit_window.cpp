/*
 * A tileable window whose TEditor fills its interior, with a horizontal scroll bar and an
 * indicator on the bottom frame and a vertical scroll bar on the right frame. They start hidden;
 * the editor shows them while it is active and selected. MakeClipboard builds a hidden window with
 * undo off and makes its editor the shared clipboard. Such a window hides instead of closing and
 * is titled "Clipboard".
 */
#include "kit/edit_window.h"

#include "kit/editor.h"
#include "kit/indicator.h"
#include "kit/scroll_bar.h"

namespace kit {

TEditWindow::TEditWindow(const TRect& bounds, std::string_view aTitle, short aNumber,
                         std::size_t bufSize)
    : TWindow(bounds, aTitle, aNumber) {
  options |= ofTileable;
  hScrollBar = new TScrollBar(TRect(18, size.y - 1, size.x - 2, size.y));
  hScrollBar->Hide();
  hScrollBar->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  Insert(hScrollBar);
  vScrollBar = new TScrollBar(TRect(size.x - 1, 1, size.x, size.y - 1));
  vScrollBar->Hide();
  vScrollBar->growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
  Insert(vScrollBar);
  indicator = new TIndicator(TRect(2, size.y - 1, 16, size.y));
  indicator->Hide();
  indicator->growMode = gfGrowLoY | gfGrowHiY;
  Insert(indicator);
  TRect r = getExtent();
  r.grow(-1, -1);
  editor = new TEditor(r, hScrollBar, vScrollBar, indicator, bufSize);
  Insert(editor);
}

TEditWindow* TEditWindow::MakeClipboard(const TRect& bounds, std::size_t bufSize) {
  auto* w = new TEditWindow(bounds, "", wnNoNumber, bufSize);
  w->Hide();
  w->editor->model().undoOn = false;
  TEditor::clipboard = w->editor;
  return w;
}

// Closing the clipboard only hides it, so TEditor::clipboard keeps pointing at a live editor.
void TEditWindow::Close() {
  if (editor && editor->IsClipboard())
    Hide();
  else
    TWindow::Close();
}

std::string TEditWindow::GetTitle(int) {
  if (editor && editor->IsClipboard()) return "Clipboard";
  return title;
}

void TEditWindow::SizeLimits(TPoint& min, TPoint& max) {
  TWindow::SizeLimits(min, max);
  min.x = 23;  // room for the indicator and a piece of the scroll bar
}

}  // namespace kit
