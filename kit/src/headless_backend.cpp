/*
 * Simulates a display-less terminal backend for scripted runs. Callers queue key, text, character
 * and mouse events, and getEvent hands them out in order. flush keeps a copy of the last screen
 * drawn. A snapshot item at the queue front stores that copy in snapshots_ before any event is
 * returned. A pause item makes one getEvent call report no event. A resize only records the new
 * size and a pending flag, which takeResize reads and clears.
 */
#include "kit/headless_backend.h"

namespace kit {

HeadlessBackend::HeadlessBackend(int width, int height, std::string_view codePage)
    : codePage_(codePage == "CP437" ? DefaultCodePage()
                                    : std::make_shared<const CodePage>(codePage)),
      shown_(width, height),
      size_{width, height} {
  shown_.setCodePage(codePage_);
}

void HeadlessBackend::pushKey(std::uint16_t keyCode, std::uint16_t shiftState) {
  push(TEvent::key(keyCode, shiftState));
}

void HeadlessBackend::pushText(std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    TEvent e = TEvent::key(b);
    // Only bytes from 0x80 up get text, taken from the code page; lower bytes go out as bare key
    // codes.
    if (b >= 0x80) e.keyDown.text = codePage_->toUnicode(b);
    push(e);
  }
}

void HeadlessBackend::pushChars(std::u32string_view text) {
  for (const char32_t c : text) {
    const auto b = codePage_->fromUnicode(c);
    // A character with no byte in the code page still produces an event, with key code 0; control
    // characters and 0x7F get no text.
    TEvent e = TEvent::key(b ? *b : 0);
    if (c >= 0x20 && c != 0x7F) e.keyDown.text = c;
    push(e);
  }
}

void HeadlessBackend::pushClick(TPoint where, std::uint8_t buttons) {
  push(TEvent::mouseEvent(evMouseDown, where, buttons));
  push(TEvent::mouseEvent(evMouseUp, where, 0));
}

void HeadlessBackend::resize(int width, int height) {
  size_ = {width, height};
  resizePending_ = true;
}

void HeadlessBackend::flush(const Screen& screen) {
  shown_ = screen;
  ++flushes_;
}

bool HeadlessBackend::getEvent(TEvent& event, int) {
  while (!events_.empty() && events_.front().kind == Item::snapshot) {
    snapshots_.push_back(shown_);
    events_.pop_front();
  }
  if (events_.empty()) return false;
  const Item item = events_.front();
  events_.pop_front();
  if (item.kind == Item::pause) return false;
  event = item.ev;
  return true;
}

bool HeadlessBackend::takeResize() {
  const bool was = resizePending_;
  resizePending_ = false;
  return was;
}

}  // namespace kit
