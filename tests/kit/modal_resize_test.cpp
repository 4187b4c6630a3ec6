// A modal box is on the screen whenever it waits, whatever locks the groups
// under it hold; views cut down by a smaller screen get their size back when
// the room comes back; a view with a placement is where its rule puts it,
// whatever sizes came before; an exception that escapes an event is reported in a
// box and the event loop goes on.
#include "kit_fixture.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/keys.h"
#include "kit/msgbox.h"
#include "kit/window.h"

using namespace kit;
using kittest::KitTest;

namespace {

bool screenHas(const Screen& s, const std::string& text) {
  for (int y = 0; y < s.height(); ++y)
    if (s.text(y).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(KitTest, AModalBoxIsShownWhileTheGroupsUnderItAreLocked) {
  start();
  deskTop->Insert(new TWindow(TRect(0, 0, 30, 8), "Behind", 1));
  run();
  // The box comes while the desktop and the program hold locks, as when the
  // desktop closes its windows one by one and one of them asks something.
  backend.pushSnapshot();
  backend.pushKey(kbEnter);
  application->Lock();
  deskTop->Lock();
  deskTop->Lock();
  const std::uint16_t answer = MessageBox("\x03Still there?", mfConfirmation | mfOKButton);
  EXPECT_EQ(answer, cmOK);
  // The locks are back as they were, and the last unlock redraws.
  EXPECT_TRUE(deskTop->Locked());
  deskTop->Unlock();
  EXPECT_TRUE(deskTop->Locked());
  deskTop->Unlock();
  EXPECT_FALSE(deskTop->Locked());
  application->Unlock();
  run();

  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(screenHas(backend.snapshots()[0], "Still there?"));
  EXPECT_TRUE(screenHas(backend.snapshots()[0], "Behind"));
  EXPECT_FALSE(screenHas(backend.shown(), "Still there?"));
}

TEST_F(KitTest, APlacedViewIsWhereItsRuleSaysWhateverTheSizesBefore) {
  start();
  // One column left of the desktop and one row below it, as QUAVERN's
  // message windows: never cut to the desktop, and never below 10 rows.
  auto rule = [](TPoint desk) {
    return TRect(-1, 6, std::max(desk.x, 80), std::max(desk.y, 10) + 1);
  };
  auto* w = new TWindow(TRect(-1, 6, 80, 24), "Placed", 1);
  auto* inner = new TView(TRect(1, 1, 80, 17));
  inner->growMode = gfGrowHiX | gfGrowHiY;
  w->Insert(inner);
  w->placement = rule;
  deskTop->Insert(w);
  run();
  const TRect innerWas = inner->getBounds();
  for (const TPoint s : {TPoint{100, 40}, TPoint{80, 25}, TPoint{10, 3}, TPoint{61, 19},
                         TPoint{80, 25}, TPoint{132, 50}, TPoint{80, 25}}) {
    SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
    backend.resize(s.x, s.y);
    run();
    EXPECT_EQ(w->getBounds(), rule(deskTop->size));
    EXPECT_EQ(inner->size, (w->size - TPoint{2, 2}));
  }
  EXPECT_EQ(inner->getBounds(), innerWas);
}

TEST_F(KitTest, ViewsCutByASmallerScreenGetTheirSizeBack) {
  start();
  // A pane of fixed size the width of the screen, as QUAVERN's header pane,
  // with a button at its right end.
  auto* pane = new TDialog(TRect(0, 0, 80, 6), "Pane");
  auto* button = new TButton(TRect(67, 3, 77, 5), "Save", cmOK, bfNormal);
  pane->Insert(button);
  deskTop->Insert(pane);
  run();
  const TRect paneWas = pane->getBounds(), buttonWas = button->getBounds();

  backend.resize(60, 20);
  run();
  EXPECT_EQ(pane->size.x, 60);
  EXPECT_EQ(row(1).substr(59, 1), "\xBB");  // its right frame at the new edge

  backend.resize(80, 25);
  run();
  EXPECT_EQ(pane->getBounds(), paneWas);
  EXPECT_EQ(button->getBounds(), buttonWas);
  EXPECT_EQ(row(1).substr(79, 1), "\xBB");
  EXPECT_EQ(row(4).find("Save"), 70u);
}

TEST_F(KitTest, AViewResizedAfterItWasCutKeepsItsNewSize) {
  start();
  auto* w = new TWindow(TRect(0, 0, 70, 10), "W", 1);
  w->growMode = 0;
  deskTop->Insert(w);
  run();
  backend.resize(50, 20);
  run();
  EXPECT_EQ(w->size.x, 50);
  w->Locate(TRect(0, 0, 40, 10));  // the user made it smaller meanwhile
  backend.resize(80, 25);
  run();
  EXPECT_EQ(w->size.x, 40);
}

namespace {

// Throws what it is told when it receives cmThrow (or the key 'x'), after
// taking a lock on its owner that the exception keeps it from giving back.
constexpr std::uint16_t cmThrow = 200;

class Thrower : public TView {
 public:
  Thrower(const TRect& r, bool outOfMemory) : TView(r), outOfMemory_(outOfMemory) {
    options |= ofPreProcess;
  }
  void HandleEvent(TEvent& event) override {
    TView::HandleEvent(event);
    const bool fire = (event.what == evCommand && event.message.command == cmThrow) ||
                      (event.what == evKeyDown && event.keyDown.charCode == 'x');
    if (!fire) return;
    owner->Lock();
    if (outOfMemory_) throw std::bad_alloc();
    throw std::runtime_error("disk on fire");
  }

 private:
  bool outOfMemory_;
};

}  // namespace

TEST_F(KitTest, AnExceptionInTheEventLoopIsShownAndTheLoopGoesOn) {
  start();
  deskTop->Insert(new Thrower(TRect(0, 0, 1, 1), false));
  backend.push(TEvent::command(cmThrow));
  backend.pushSnapshot();
  backend.pushKey(kbEnter);
  backend.push(TEvent::command(cmOK));  // the loop still takes events
  app->Run();

  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(screenHas(backend.snapshots()[0], "The last action failed:"));
  EXPECT_TRUE(screenHas(backend.snapshots()[0], "disk on"));  // the box wraps the text
  EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmOK});
  // The lock the failed handler took is given back: the screen is alive.
  EXPECT_FALSE(deskTop->Locked());
  EXPECT_FALSE(screenHas(backend.shown(), "disk on"));
}

TEST_F(KitTest, OutOfMemoryInADialogIsReportedAndTheDialogStays) {
  start();
  auto* d = new TDialog(TRect(0, 0, 40, 10), "Dialog");
  d->Insert(new Thrower(TRect(1, 1, 2, 2), true));
  backend.pushKey('x');
  backend.pushSnapshot();
  backend.pushKey(kbEnter);  // answers the error box
  backend.pushSnapshot();
  backend.pushKey(kbEsc);  // ends the dialog as usual
  const std::uint16_t result = deskTop->ExecView(d);
  Destroy(d);

  EXPECT_EQ(result, cmCancel);
  ASSERT_EQ(backend.snapshots().size(), 2u);
  EXPECT_TRUE(screenHas(backend.snapshots()[0], "Not enough memory"));
  EXPECT_FALSE(screenHas(backend.snapshots()[1], "Not enough memory"));
  EXPECT_TRUE(screenHas(backend.snapshots()[1], "Dialog"));
  EXPECT_FALSE(deskTop->Locked());
}
