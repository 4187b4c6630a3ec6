// Event routing: posted events, broadcasts, focus order, mouse, modal loops,
// group locking.
#include "kit_fixture.h"

#include <vector>

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/input_line.h"
#include "kit/keys.h"
#include "kit/static_text.h"
#include "kit/window.h"

using namespace kit;
using kittest::KitTest;

namespace {

// Records what reaches it; on command 1000 it posts 1001 and sends 1002 at once.
class Recorder : public TView {
 public:
  // Being selectable lets the recorder take focus. Adding evBroadcast to its mask lets the probe
  // broadcasts in the second test reach it.
  Recorder(const TRect& r, std::vector<std::uint16_t>& log) : TView(r), log_(log) {
    options |= ofSelectable;
    eventMask |= evBroadcast;
  }
  void HandleEvent(TEvent& e) override {
    // The base class handles the event first, so the recorder only logs what the base handling
    // leaves behind.
    TView::HandleEvent(e);
    if (e.what == evCommand) {
      log_.push_back(e.message.command);
      // PutEvent queues 1001 for later, while the nested HandleEvent delivers 1002 at once. This
      // is what gives the order 1000, 1002, 1001 in the first test.
      if (e.message.command == 1000) {
        PutEvent(TEvent::command(1001));
        TEvent now = TEvent::command(1002);
        HandleEvent(now);
      }
      // Every command is cleared, so none of them travels past the recorder.
      ClearEvent(e);
    } else if (e.what == evBroadcast && e.message.command == 2000) {
      ClearEvent(e);  // answers the probe
    } else if (e.what == evMouseDown) {
      // Logs 5000 plus the click's local x. In the mouse test the front window sits at x 10 and
      // the recorder sits 1 cell inside it, so a click at screen x 15 logs 5000 + (15 - 11) =
      // 5004.
      log_.push_back(static_cast<std::uint16_t>(5000 + MakeLocal(e.mouse.where).x));
      ClearEvent(e);
    }
  }
  void Draw() override {
    // Counts Draw calls so the locking test can check that exactly one redraw happens on unlock.
    ++draws;
    TView::Draw();
  }
  int draws = 0;

 private:
  // Holds a reference to the test's vector, so the vector must outlive the view.
  std::vector<std::uint16_t>& log_;
};

}  // namespace

TEST_F(KitTest, PostedCommandRunsAfterTheCurrentEvent) {
  start();
  std::vector<std::uint16_t> log;
  auto* w = new TWindow(TRect(0, 0, 20, 6), "W", 1);
  auto* r = new Recorder(TRect(1, 1, 5, 2), log);
  w->Insert(r);
  deskTop->Insert(w);
  backend.push(TEvent::command(1000));
  // Both commands come from the terminal script. Any events posted while 1000 is being handled
  // must run before 1003.
  backend.push(TEvent::command(1003));
  run();
  // 1002 was sent immediately; 1001 waited for the end of 1000's handling but
  // came before the next event from the terminal.
  EXPECT_EQ(log, (std::vector<std::uint16_t>{1000, 1002, 1001, 1003}));
}

TEST_F(KitTest, BroadcastAnsweredByClearingNamesTheAnswerer) {
  start();
  std::vector<std::uint16_t> log;
  auto* w = new TWindow(TRect(0, 0, 20, 6), "W", 1);
  auto* r = new Recorder(TRect(1, 1, 5, 2), log);
  w->Insert(r);
  deskTop->Insert(w);
  // Message returns the view that cleared the broadcast. The recorder clears only 2000, so 2001
  // goes unanswered and the result is null.
  EXPECT_EQ(Message(deskTop, evBroadcast, 2000, nullptr), r);
  EXPECT_EQ(Message(deskTop, evBroadcast, 2001, nullptr), nullptr);
}

TEST_F(KitTest, TabFollowsInsertionOrderAndShiftTabGoesBack) {
  start();
  auto* d = new TDialog(TRect(0, 0, 40, 10), "D");
  auto* a = new TInputLine(TRect(2, 1, 20, 2), 10);
  auto* b = new TInputLine(TRect(2, 3, 20, 4), 10);
  // The static text cannot be selected, so Tab and Shift+Tab skip it.
  auto* label = new TStaticText(TRect(2, 5, 20, 6), "not selectable");
  auto* c = new TButton(TRect(2, 6, 12, 8), "O~K~", cmOK, bfDefault);
  d->Insert(a);
  d->Insert(b);
  d->Insert(label);
  d->Insert(c);
  // Selects the first selectable view, a, before the dialog goes onto the desktop.
  d->SelectNext(false);
  deskTop->Insert(d);
  EXPECT_EQ(d->current, a);
  const struct {
    std::uint16_t key;
    TView* want;
  } steps[] = {{kbTab, b}, {kbTab, c}, {kbTab, a}, {kbShiftTab, c}, {kbShiftTab, b}};
  for (const auto& s : steps) {
    backend.pushKey(s.key);
    run();
    EXPECT_EQ(d->current, s.want);
    EXPECT_TRUE(s.want->GetState(sfFocused));
  }
}

TEST_F(KitTest, MouseGoesToTheTopmostViewUnderIt) {
  start();
  std::vector<std::uint16_t> log;
  auto* back = new TWindow(TRect(0, 0, 30, 8), "B", 1);
  back->Insert(new Recorder(TRect(1, 1, 29, 7), log));
  auto* front = new TWindow(TRect(10, 0, 40, 8), "F", 2);
  auto* fr = new Recorder(TRect(1, 1, 29, 7), log);
  front->Insert(fr);
  deskTop->Insert(back);
  deskTop->Insert(front);
  // Back spans x 0 to 30 and front spans x 10 to 40, so x 15 lies on both. Front was inserted last
  // and is on top.
  backend.pushClick({15, 3});  // on both; the front one wins
  run();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), 5000 + 4);
  // A click on the part of the back window that shows selects and raises it.
  backend.pushClick({5, 3});
  run();
  EXPECT_EQ(deskTop->First(), back);
  EXPECT_TRUE(back->GetState(sfActive));
  EXPECT_FALSE(front->GetState(sfActive));
}

TEST_F(KitTest, ModalDialogEndsWithTheCommandThatClosedIt) {
  start();
  const struct {
    const char* name;
    std::function<void(kit::HeadlessBackend&)> script;
    std::uint16_t want;
  } cases[] = {
      {"enter presses the default button", [](auto& b) { b.pushKey(kbEnter); }, cmOK},
      {"escape cancels", [](auto& b) { b.pushKey(kbEsc); }, cmCancel},
      {"alt+hotkey", [](auto& b) { b.pushKey(kbAltN); }, cmNo},
      {"click on a button",
       [](auto& b) {
         b.pushClick({25, 7});
       },
       cmNo},
      {"close command becomes cancel", [](auto& b) { b.push(TEvent::command(cmClose)); }, cmCancel},
      {"script runs out", [](auto&) {}, cmCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* d = new TDialog(TRect(0, 0, 40, 10), "Q");
    d->Insert(new TButton(TRect(5, 6, 15, 8), "O~K~", cmOK, bfDefault));
    d->Insert(new TButton(TRect(20, 6, 30, 8), "~N~o", cmNo, bfNormal));
    d->SelectNext(false);
    // The script is queued before ExecuteDialog because the modal loop reads its events from the
    // backend.
    c.script(backend);
    EXPECT_EQ(app->ExecuteDialog(d, nullptr), c.want);
  }
}

TEST_F(KitTest, ExecuteDialogMovesDataInAndOutUnlessCancelled) {
  start();
  auto make = [] {
    auto* d = new TDialog(TRect(0, 0, 40, 8), "Data");
    d->Insert(new TInputLine(TRect(2, 2, 20, 3), 8));
    d->Insert(new TButton(TRect(5, 4, 15, 6), "O~K~", cmOK, bfDefault));
    d->SelectNext(false);
    return d;
  };
  // Length-prefixed record: byte 0 holds the length 3, followed by "abc", with the rest zero. Nine
  // bytes is one length byte plus the input line's limit of 8.
  std::uint8_t rec[9] = {3, 'a', 'b', 'c'};
  backend.pushKey(kbEnd);
  backend.pushText("de");
  // End puts the cursor after "abc", "de" is appended, and Enter presses the default OK button.
  backend.pushKey(kbEnter);
  EXPECT_EQ(app->ExecuteDialog(make(), rec), cmOK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 9), std::string("\x05"
                                                                      "abcde\0\0\0",
                                                                      9));
  // Escape cancels, so the typed "zz" is not copied into the record and rec[0] stays 5.
  backend.pushText("zz");
  backend.pushKey(kbEsc);
  EXPECT_EQ(app->ExecuteDialog(make(), rec), cmCancel);
  EXPECT_EQ(rec[0], 5);
}

TEST_F(KitTest, LockedGroupDrawsOnceOnUnlock) {
  start();
  std::vector<std::uint16_t> log;
  auto* w = new TWindow(TRect(0, 0, 30, 8), "W", 1);
  auto* r = new Recorder(TRect(1, 1, 5, 2), log);
  w->Insert(r);
  deskTop->Insert(w);
  app->FlushScreen();
  // Row 3 is captured before locking so the test can show that output made while locked changes
  // nothing on screen.
  const std::string before = row(3);
  deskTop->Lock();
  for (int i = 0; i < 5; ++i) w->DrawView();
  w->MoveTo(3, 2);
  deskTop->Insert(new TWindow(TRect(40, 0, 60, 5), "X", 2));
  app->FlushScreen();
  EXPECT_EQ(row(3), before);  // output into a locked group goes nowhere
  // Resetting the counter here means only the drawing done by Unlock is counted. Five DrawView
  // calls, a move and an insert collapse into one draw.
  r->draws = 0;
  deskTop->Unlock();
  EXPECT_EQ(r->draws, 1);
  app->FlushScreen();
  // The desktop starts at screen row 1 (see its bounds below), so a window at (3,2) puts its top
  // row at screen row 3, column 3.
  EXPECT_EQ(static_cast<unsigned char>(row(3)[3]), 0xDA);  // window moved to (3,2)
}

TEST_F(KitTest, ResizeKeepsEverythingWorkingDownToOneCell) {
  start();
  deskTop->Insert(new TWindow(TRect(0, 0, 40, 10), "W", 1));
  const struct { int w, h; } sizes[] = {{120, 40}, {20, 5}, {1, 1}, {3, 2}, {80, 25}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.w);
    backend.resize(s.w, s.h);
    backend.pushKey(kbF6);
    run();
    EXPECT_EQ(app->size, (TPoint{s.w, s.h}));
    EXPECT_EQ(backend.shown().width(), s.w);
    EXPECT_EQ(deskTop->size.x, s.w);
  }
  // After returning to 80x25, the menu bar takes row 0, the status line takes row 24, and the
  // desktop fills rows 1 to 23.
  EXPECT_EQ(deskTop->getBounds(), TRect(0, 1, 80, 24));
  EXPECT_EQ(statusLine->getBounds(), TRect(0, 24, 80, 25));
  EXPECT_EQ(menuBar->getBounds(), TRect(0, 0, 80, 1));
}
