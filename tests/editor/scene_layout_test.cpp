// Windows that follow the terminal: the bounds of each scene's windows for
// a desktop size, and the scenes of QUAVERN going through sequences of
// terminal sizes, checked at every step and back at 80x25.
#include "windows/scene_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/scroll_bar.h"
#include "messages/msg_edit_window.h"
#include "messages/msg_editor.h"
#include "messages/msg_text_view.h"
#include "messages/msg_view_window.h"
#include "packet/ftn.h"
#include "shell_app_fixture.h"
#include "windows/msg_list_box.h"
#include "windows/msg_list_dialog.h"
#include "windows/pkt_header_dialog.h"

using namespace editor;
using kit::TPoint;
using kit::TRect;
using shelltest::ShellTest;

namespace {

std::string Show(const TRect& r) {
  return "(" + std::to_string(r.a.x) + "," + std::to_string(r.a.y) + ")-(" + std::to_string(r.b.x) +
         "," + std::to_string(r.b.y) + ")";
}

TEST(SceneLayout, BoundsForADesktopSize) {
  const struct {
    TPoint desk;
    TRect header, messages, text;
  } cases[] = {
      // An 80x25 screen: the classic bounds.
      {{80, 23}, {0, 0, 80, 6}, {0, 7, 80, 22}, {-1, 6, 80, 24}},
      // More room: the lower windows take it, the header boxes only widen.
      {{100, 38}, {0, 0, 100, 6}, {0, 7, 100, 37}, {-1, 6, 100, 39}},
      {{200, 58}, {0, 0, 200, 6}, {0, 7, 200, 57}, {-1, 6, 200, 59}},
      // Less: the lower windows shrink to the desktop's height ...
      {{80, 22}, {0, 0, 80, 6}, {0, 7, 80, 21}, {-1, 6, 80, 23}},
      {{80, 15}, {0, 0, 80, 6}, {0, 7, 80, 14}, {-1, 6, 80, 16}},
      // ... as far as each keeps one row for its list or text, and the
      // windows keep 80 columns.
      {{80, 13}, {0, 0, 80, 6}, {0, 7, 80, 14}, {-1, 6, 80, 14}},
      {{60, 18}, {0, 0, 80, 6}, {0, 7, 80, 17}, {-1, 6, 80, 19}},
      {{10, 1}, {0, 0, 80, 6}, {0, 7, 80, 14}, {-1, 6, 80, 9}},
      {{0, 0}, {0, 0, 80, 6}, {0, 7, 80, 14}, {-1, 6, 80, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.desk.x) + "x" + std::to_string(c.desk.y));
    EXPECT_EQ(SceneBounds(ScenePart::HeaderPane, c.desk), c.header);
    EXPECT_EQ(SceneBounds(ScenePart::HeaderBox, c.desk), c.header);
    EXPECT_EQ(SceneBounds(ScenePart::MessagesPane, c.desk), c.messages);
    EXPECT_EQ(SceneBounds(ScenePart::MessageText, c.desk), c.text);
    // Shown below the 80-column header dialog, which does not grow.
    EXPECT_EQ(SceneBounds(ScenePart::AttributeList, c.desk), TRect(0, 8, 80, 23));
  }
}

// Every view of `v` with its bounds, one per line, indented by depth.
std::string Tree(const kit::TView& v, int depth = 0) {
  std::string out = std::string(static_cast<std::size_t>(depth) * 2, ' ') + Show(v.getBounds());
  out += "\n";
  if (const auto* g = dynamic_cast<const kit::TGroup*>(&v))
    for (const kit::TView* c : g->views()) out += Tree(*c, depth + 1);
  return out;
}

enum class Scene { Packet, Viewer, Editor, NewMessage };

class SceneResizeTest : public ShellTest {
 protected:
  void open(Scene scene) {
    switch (scene) {
      case Scene::Packet:
        command(cmPacketInfo);  // already open at the start: nothing changes
        break;
      case Scene::Viewer:
        key(kit::kbEnter);
        break;
      case Scene::Editor:
        key(kit::kbF4);
        key(kit::kbEnter);  // OK in the header dialog
        break;
      case Scene::NewMessage:
        settings().config.address = packet::ParseFtnAddr("2:5020/1.5");  // ours, to write from
        key(kit::kbIns);
        key(kit::kbEnter);
        break;
    }
    run();
  }
  void resize(TPoint screen) {
    backend.resize(screen.x, screen.y);
    run();
  }

  // Each window of the scene where the rule puts it for the desktop as it
  // is, and its list or text as tall as what shows of it.
  void expectPlaced() {
    const TPoint desk = kit::deskTop->size;
    int windows = 0;
    for (kit::TView* v : kit::deskTop->views()) {
      ScenePart part;
      if (dynamic_cast<TPktHeaderDialog*>(v)) {
        part = ScenePart::HeaderPane;
      } else if (auto* pane = dynamic_cast<TMsgListDialog*>(v)) {
        part = ScenePart::MessagesPane;
        EXPECT_EQ(pane->listBox->size.y, std::max(desk.y, 15) - 14);
      } else if (auto* viewer = dynamic_cast<TMsgViewWindow*>(v)) {
        part = ScenePart::MessageText;
        EXPECT_EQ(viewer->text->getBounds(), TRect(1, 1, v->size.x - 1, std::max(desk.y, 8) - 6));
      } else if (auto* editor = dynamic_cast<TMsgEditWindow*>(v)) {
        part = ScenePart::MessageText;
        EXPECT_EQ(editor->editor->getBounds(), TRect(1, 1, v->size.x - 1, std::max(desk.y, 8) - 6));
        EXPECT_EQ(editor->hScrollBar->getBounds(), TRect(v->size.x - 21, 0, v->size.x - 1, 1));
      } else if (dynamic_cast<kit::TDialog*>(v)) {
        part = ScenePart::HeaderBox;
      } else {
        continue;  // the background and the banner
      }
      ++windows;
      EXPECT_EQ(v->getBounds(), SceneBounds(part, desk)) << Show(v->getBounds());
    }
    EXPECT_EQ(windows, 2) << "both windows of the scene are there";
  }
};

TEST_F(SceneResizeTest, ScenesFollowEverySizeAndComeBackWhole) {
  const TPoint sizes[] = {{100, 40}, {80, 25},  {10, 3},  {80, 25}, {60, 20}, {132, 50},
                          {80, 24},  {200, 60}, {81, 26}, {80, 25}, {3, 1},   {80, 25}};
  for (const Scene scene : {Scene::Packet, Scene::Viewer, Scene::Editor, Scene::NewMessage}) {
    SCOPED_TRACE(static_cast<int>(scene));
    program.reset();
    edtest::ResetKitState();
    backend.resize(80, 25);
    startOn("netmail.pkt");
    open(scene);
    expectPlaced();
    const std::string classic = Tree(*kit::deskTop);
    for (const TPoint s : sizes) {
      SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
      resize(s);
      expectPlaced();
      if (s == TPoint{80, 25}) {
        EXPECT_EQ(Tree(*kit::deskTop), classic);
      }
    }
    // Opened on a larger terminal, the scene is the same once back at 80x25.
    command(kit::cmClose);
    run();
    resize({100, 40});
    open(scene);
    expectPlaced();
    resize({80, 25});
    EXPECT_EQ(Tree(*kit::deskTop), classic);
  }
}

}  // namespace
