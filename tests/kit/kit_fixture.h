// A headless application for the kit's tests: an 80x25 screen, a menu bar and
// status line supplied by the test, and helpers to read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/command_set.h"
#include "kit/desktop.h"
#include "kit/headless_backend.h"
#include "kit/menu.h"
#include "kit/program.h"
#include "kit/status_line.h"

namespace kittest {

class TestApp : public kit::TApplication {
 public:
  using kit::TApplication::TApplication;
  std::function<kit::TMenuBar*(kit::TRect)> makeMenu;
  std::function<kit::TStatusLine*(kit::TRect)> makeStatus;
  // Commands that reached the application and nobody took.
  std::vector<std::uint16_t> commands;

  void HandleEvent(kit::TEvent& e) override {
    kit::TApplication::HandleEvent(e);
    if (e.what == kit::evCommand) {
      commands.push_back(e.message.command);
      ClearEvent(e);
    }
  }

  void InitMenuBar() override {
    kit::TRect r = getExtent();
    r.b.y = r.a.y + 1;
    if (makeMenu)
      kit::menuBar = makeMenu(r);
    else
      kit::TApplication::InitMenuBar();
  }
  void InitStatusLine() override {
    kit::TRect r = getExtent();
    r.a.y = r.b.y - 1;
    if (makeStatus)
      kit::statusLine = makeStatus(r);
    else
      kit::TApplication::InitStatusLine();
  }
};

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::SetCommands(initialCommands());
    kit::TakeCommandSetChanged();
    kit::TProgram::appPalette = kit::apColor;
  }
  void TearDown() override { app.reset(); }

  static kit::TCommandSet initialCommands() {
    kit::TCommandSet s = kit::TCommandSet::all();
    for (std::uint16_t c : {4, 5, 6, 7, 8}) s.disableCmd(c);
    return s;
  }

  // Builds the application (call after setting makeMenu/makeStatus hooks).
  TestApp& start(std::function<void(TestApp&)> hooks = {}) {
    app = std::make_unique<TestApp>(backend);
    if (hooks) hooks(*app);
    app->Init();
    app->RedrawAll();
    return *app;
  }
  void run() { app->RunPending(); }

  std::string row(int y) const { return backend.text(y); }
  std::string row(int y, int x1, int x2) const { return backend.text(y).substr(x1, x2 - x1); }
  std::uint8_t attr(int x, int y) const { return backend.attr(x, y); }
  // Row y of the n-th snapshot, bytes as they are.
  std::string snapRow(std::size_t n, int y) const { return backend.snapshots().at(n).text(y); }
  std::string snapRow(std::size_t n, int y, int x1, int x2) const {
    return snapRow(n, y).substr(x1, x2 - x1);
  }
  std::uint8_t snapAttr(std::size_t n, int x, int y) const {
    return backend.snapshots().at(n).attr(x, y);
  }

  kit::HeadlessBackend backend{80, 25};
  std::unique_ptr<TestApp> app;
};

}  // namespace kittest
