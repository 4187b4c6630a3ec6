// A backend without a terminal: events come from a queue the test fills, and
// the screen shown last can be read back cell by cell.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backend.h"

namespace kit {

class HeadlessBackend : public Backend {
 public:
  // codePage names the screen code page (the OEM bytes the program draws).
  explicit HeadlessBackend(int width = 80, int height = 25, std::string_view codePage = "CP437");

  // Script.
  void push(const TEvent& e) { events_.push_back({Item::event, e}); }
  // When the program gets this far in the script, the screen shown at that
  // moment is kept in snapshots() (menus and modal dialogs are open then).
  void pushSnapshot() { events_.push_back({Item::snapshot, TEvent{}}); }
  const std::vector<Screen>& snapshots() const { return snapshots_; }
  // When the program gets this far, one poll finds no event, as when the
  // user pauses between keys: the program runs an idle pass there.
  void pushPause() { events_.push_back({Item::pause, TEvent{}}); }
  void pushKey(std::uint16_t keyCode, std::uint16_t shiftState = 0);
  // Each byte as a typed character of the code page (scan code 0).
  void pushText(std::string_view text);
  // Each character as typed on a UTF-8 terminal whose backend takes every character: a
  // byte of the code page where it has one, else a key event with only its text.
  void pushChars(std::u32string_view text);
  void pushClick(TPoint where, std::uint8_t buttons = mbLeftButton);
  // The next poll reports a new size.
  void resize(int width, int height);
  void setModifiers(std::uint16_t m) { modifiers_ = m; }
  std::size_t pending() const { return events_.size(); }
  // When false, an empty queue does not count as the end of the script.
  void setEndWhenEmpty(bool on) { endWhenEmpty_ = on; }

  // What was shown: text() as OEM bytes of the code page, utf8() as the user sees it.
  const Screen& shown() const { return shown_; }
  std::string text(int y) const { return shown_.text(y); }
  std::string utf8(int y) const { return shown_.utf8(y); }
  std::uint8_t attr(int x, int y) const { return shown_.attr(x, y); }
  TScreenCell cell(int x, int y) const { return shown_.cell(x, y); }
  int flushes() const { return flushes_; }
  int suspends() const { return suspends_; }
  int beeps() const { return beeps_; }
  bool suspended() const { return suspended_; }

  TPoint size() const override { return size_; }
  std::shared_ptr<const CodePage> codePage() const override { return codePage_; }
  void flush(const Screen& screen) override;
  bool getEvent(TEvent& event, int timeoutMs) override;
  bool takeResize() override;
  void suspend() override {
    suspended_ = true;
    ++suspends_;
  }
  void resume() override { suspended_ = false; }
  void beep() override { ++beeps_; }
  std::uint16_t modifiers() override { return modifiers_; }
  bool setClipboard(std::string_view utf8) override {
    clipboard_.assign(utf8);
    return true;
  }
  // What the program last put on the terminal's clipboard.
  const std::string& clipboard() const { return clipboard_; }
  bool exhausted() const override { return endWhenEmpty_ && events_.empty() && !resizePending_; }

 private:
  struct Item {
    enum Kind : std::uint8_t { event, snapshot, pause } kind;
    TEvent ev;
  };
  std::shared_ptr<const CodePage> codePage_;
  std::deque<Item> events_;
  std::vector<Screen> snapshots_;
  Screen shown_;
  TPoint size_;
  bool resizePending_ = false;
  bool endWhenEmpty_ = true;
  bool suspended_ = false;
  std::uint16_t modifiers_ = 0;
  int flushes_ = 0;
  int suspends_ = 0;
  int beeps_ = 0;
  std::string clipboard_;
};

}  // namespace kit
