// Finding a message as a user meets it in QUAVERN: the "Find message" dialog from the
// list and the viewer, find next and previous, the wrap notice and the box for nothing
// found. The echomail sample: 1 Vasily Pupkin "Winter meeting", 2 Ivan Petrov "Re:
// Winter meeting" (bringing "the new modem"), 3 Sergey Sidorov "Nodelist day 347".
#include <string>

#include "kit/keys.h"
#include "messages/find_message.h"
#include "messages/msg_view_window.h"
#include "shell_app_fixture.h"
#include "windows/msg_list_box.h"
#include "windows/msg_list_dialog.h"
#include "windows/packet_window.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;

class FindMessageTest : public ShellTest {
 protected:
  // Ctrl+F, the text typed, the dialog's other fields as they are, OK.
  void find(const std::string& text) {
    key(kit::kbCtrlF);
    backend.pushText(text);
    key(kit::kbEnter);
  }
  int listFocus() {
    TMsgListDialog* pane = FindMsgPane();
    return pane && pane->listBox ? pane->listBox->focused : -1;
  }
};

TEST(FindMsgRecord, CarriesTheQuery) {
  packet::MsgQuery q;
  q.text = "modem";
  q.where = packet::lookSubject | packet::lookKludges | packet::lookArea;
  q.caseSensitive = true;
  const packet::MsgQuery back = FromRecord(ToRecord(q));
  EXPECT_EQ(back.text, "modem");
  EXPECT_EQ(back.where, q.where);
  EXPECT_TRUE(back.caseSensitive);
  EXPECT_FALSE(back.wholeWords);
}

TEST_F(FindMessageTest, TheListMovesToEachMatchAndWrapsWithANotice) {
  startOn("echomail.pkt");
  find("NODELIST");  // the subject of the third, any case
  run();
  EXPECT_EQ(session().currentMsg, 2);
  EXPECT_EQ(listFocus(), 2);
  EXPECT_TRUE(Contains(screenText(), " 3/3 ")) << screenText();
  EXPECT_TRUE(Contains(screenText(), "Nodelist day 347")) << screenText();

  // Find next: no other message matches; the search passes the end and finds the
  // same message again, and says so.
  key(kit::kbCtrlL);
  snap();
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(Contains(snapText(0), kWrappedForwardText)) << snapText(0);
  EXPECT_EQ(session().currentMsg, 2);

  // Backwards from the third for "winter": the second, then the first.
  find("winter");  // forwards from the third: wraps to the first
  snap();
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(Contains(snapText(1), kWrappedForwardText)) << snapText(1);
  EXPECT_EQ(listFocus(), 0);
  key(kit::kbCtrlP);  // backwards from the first: wraps to the second
  key(kit::kbEnter);
  run();
  EXPECT_EQ(listFocus(), 1);
  key(kit::kbCtrlP);
  run();
  EXPECT_EQ(listFocus(), 0);
}

TEST_F(FindMessageTest, NothingFoundSaysSoAndMovesNothing) {
  startOn("echomail.pkt");
  find("ZyXEL");
  snap();
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(Contains(snapText(0), kNotFoundText)) << snapText(0);
  EXPECT_EQ(session().currentMsg, 0);
  EXPECT_EQ(listFocus(), 0);
  // Cancel in the dialog: nothing moves either.
  key(kit::kbCtrlF);
  key(kit::kbEsc);
  run();
  EXPECT_EQ(session().currentMsg, 0);
}

TEST_F(FindMessageTest, TheViewerStepsToTheMatchAndMarksIt) {
  startOn("echomail.pkt");
  key(kit::kbEnter);  // view the first
  run();
  find("new modem");
  run();
  EXPECT_EQ(session().currentMsg, 1);
  const std::string screen = screenText();
  EXPECT_TRUE(Contains(screen, "Message #2/3")) << screen;
  // The row with the match: its bytes in the selected colour, the rest not.
  int row = -1;
  for (int y = 0; y < 25; ++y)
    if (Contains(backend.text(y), "I am, and I bring the new modem to show.")) row = y;
  ASSERT_GE(row, 0) << screen;
  const int x = static_cast<int>(backend.text(row).find("new modem"));
  const std::uint8_t marked = backend.attr(x, row);
  EXPECT_NE(marked, backend.attr(x - 2, row));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(backend.attr(x + i, row), marked) << i;
  EXPECT_NE(backend.attr(x + 10, row), marked);
}
