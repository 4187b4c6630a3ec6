/*
 * Draws a string wrapped word by word over the view's rows, and builds on that a label that lights
 * up while a linked view has focus. TStaticText::Draw breaks lines at spaces, CR, LF or CR LF, and
 * a byte 3 at a line's start centers that paragraph. TLabel adds pre- and post-processing so that
 * a click, its Alt hotkey, or its bare hotkey letter in the post-process phase moves focus to the
 * link. TLabel also follows cmReceivedFocus and cmReleasedFocus broadcasts to keep its highlight
 * in step with the link.
 */
#include "kit/static_text.h"

#include <cctype>

#include "kit/group.h"
#include "kit/keys.h"

namespace kit {

TStaticText::TStaticText(const TRect& bounds, std::string_view aText) : TView(bounds), text(aText) {
  growMode |= gfFixed;
}

const TPalette& TStaticText::GetPalette() const {
  static const TPalette p{6};
  return p;
}

std::string TStaticText::GetText() {
  return text;
}

void TStaticText::Draw() {
  const std::uint8_t color = MapColor(1);
  const std::string s = GetText();
  const int l = static_cast<int>(s.size());
  // A row is never drawn wider than maxViewWidth, whatever the view's size.
  const int width = std::min(size.x, maxViewWidth);
  auto isBreak = [&](int i) {
    return s[static_cast<std::size_t>(i)] == '\r' || s[static_cast<std::size_t>(i)] == '\n';
  };
  int p = 0;
  bool center = false;
  TDrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    b.moveChar(0, ' ', color, width);
    if (p < l) {
      // Centering stays on for every following row until a line break ends the paragraph.
      if (s[static_cast<std::size_t>(p)] == 3) {
        center = true;
        ++p;
      }
      // i is where this row starts; j ends up at the start of the last word taken.
      const int i = p;
      int j;
      // Take words while they fit; a word longer than the line is cut.
      do {
        j = p;
        while (p < l && s[static_cast<std::size_t>(p)] == ' ') ++p;
        while (p < l && s[static_cast<std::size_t>(p)] != ' ' && !isBreak(p)) ++p;
      } while (p < l && p < i + width && !isBreak(p));
      // If the last word ran past the width, the row ends before it, or is cut at the width when
      // that word is the row's only one. With width 10 and "hello wonderful", p reaches 15, so it
      // falls back to j = 5 and the row shows "hello".
      if (p > i + width) p = (j > i) ? j : i + width;
      // With width 10 and a 5-byte row, the row starts at column 2.
      const int start = center ? (width - (p - i)) / 2 : 0;
      b.moveBuf(start, reinterpret_cast<const std::uint8_t*>(s.data()) + i, color, p - i);
      while (p < l && s[static_cast<std::size_t>(p)] == ' ') ++p;
      // Only a break, not a wrap, turns centering off; CR LF is consumed as one break.
      if (p < l && isBreak(p)) {
        center = false;
        if (s[static_cast<std::size_t>(p)] == '\r' && p + 1 < l &&
            s[static_cast<std::size_t>(p + 1)] == '\n')
          ++p;
        ++p;
      }
    }
    // Rows past the end of the text are still written, as blanks.
    WriteLine(0, y, width, 1, b);
  }
}

TLabel::TLabel(const TRect& bounds, std::string_view aText, TView* aLink)
    : TStaticText(bounds, aText), link(aLink) {
  // Pre- and post-processing let the label see keys before and after the focused view.
  options |= ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
}

const TPalette& TLabel::GetPalette() const {
  static const TPalette p{7, 8, 9, 9};
  return p;
}

void TLabel::Draw() {
  const TAttrPair color = light ? GetColor(0x0402) : GetColor(0x0301);
  TDrawBuffer b;
  b.moveChar(0, ' ', static_cast<std::uint8_t>(color), size.x);
  if (!text.empty()) b.moveCStr(1, text, color);
  WriteLine(0, 0, size.x, 1, b);
}

void TLabel::focusLink(TEvent& event) {
  // The event is cleared even when the link is missing or cannot be selected.
  if (link && (link->options & ofSelectable)) link->Focus();
  ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  if (event.what == evMouseDown) {
    focusLink(event);
  } else if (event.what == evKeyDown) {
    const char c = hotKey(text);
    if (!c || !link) return;
    // Alt plus the hotkey always matches; the bare letter matches only in the owner's post-process
    // phase, after the focused view had its chance.
    if (getAltCode(c) == event.keyDown.keyCode ||
        (owner && owner->phase == phPostProcess &&
         std::toupper(event.keyDown.charCode) == static_cast<unsigned char>(c)))
      focusLink(event);
  } else if (event.what == evBroadcast && link &&
             (event.message.command == cmReceivedFocus ||
              event.message.command == cmReleasedFocus)) {
    // The label redraws only when the link's focus state actually changed.
    const bool now = (link->state & sfFocused) != 0;
    if (now != light) {
      light = now;
      DrawView();
    }
  }
}

}  // namespace kit
