// TEditWindow: a window holding an editor with both scroll bars and a
// line:column indicator on the bottom frame line. An edit window that is
// never inserted, whose editor is TEditor::clipboard, is the kit's clipboard;
// closing it only hides it.
#pragma once

#include <string>
#include <string_view>

#include "kit/window.h"

namespace kit {

class TEditor;
class TIndicator;

class TEditWindow : public TWindow {
 public:
  static constexpr std::size_t defaultBufSize = 0x10000;

  TEditWindow(const TRect& bounds, std::string_view title, short number,
              std::size_t bufSize = defaultBufSize);

  // Makes a hidden edit window over `bounds` whose editor becomes the kit's
  // clipboard (undo off). The caller owns the window. The clipboard holds
  // the last text cut or copied; one larger than its buffer is refused.
  static constexpr std::size_t defaultClipboardSize = 0x100000;
  static TEditWindow* MakeClipboard(const TRect& bounds,
                                    std::size_t bufSize = defaultClipboardSize);

  void Close() override;
  std::string GetTitle(int maxSize) override;
  void SizeLimits(TPoint& min, TPoint& max) override;

  TEditor* editor = nullptr;
  TIndicator* indicator = nullptr;
  TScrollBar* hScrollBar = nullptr;
  TScrollBar* vScrollBar = nullptr;
};

}  // namespace kit
