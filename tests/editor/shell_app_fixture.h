// QUAVERN's application object on the headless backend: a temporary program
// directory, the console lines caught in a string, and helpers to script
// keys, answer boxes and read the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "dialogs/file_dialog.h"
#include "kit/command_set.h"
#include "kit/desktop.h"
#include "kit/headless_backend.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/program.h"
#include "kit_state.h"
#include "packet/file_stream.h"
#include "packet/packet.h"
#include "settings/palettes.h"
#include "shell/editor_app.h"
#include "shell/packet_ops.h"
#include "test_util.h"
#include "windows/packet_window.h"
#include "windows/pkt_header_dialog.h"

namespace shelltest {

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { edtest::ResetKitState(); }
  void TearDown() override {
    program.reset();
    edtest::ResetKitState();
  }

  // Builds the application on the temporary data directory, unstarted.
  void make(std::vector<std::string> params = {}) {
    program = std::make_unique<editor::TEditorApp>(backend, std::move(params), programDir());
    program->console = &console;
    made();
  }
  // Called once the application is made, before it starts.
  virtual void made() {}
  // Builds and initialises the application on the events scripted so far.
  bool start(std::vector<std::string> params = {}) {
    make(std::move(params));
    return init();
  }
  // Initialises the application made with make().
  bool init() {
    program->buildStamp = "Jan  1 2030 12:00:00";
    const bool goOn = program->Init();
    program->RedrawAll();
    return goOn;
  }
  // Starts on a copy of a sample packet and lets the queued load run.
  fs::path startOn(const std::string& sample) {
    const fs::path p = copySample(sample);
    start({p.string()});
    run();
    return p;
  }
  fs::path copySample(const std::string& sample, const std::string& as = {}) {
    const fs::path p = dir / (as.empty() ? sample : as);
    fs::copy_file(fs::path(FTN_SAMPLES_DIR) / sample, p, fs::copy_options::overwrite_existing);
    return p;
  }

  std::string programDir() const { return dir.path().string() + "/"; }
  // What the application owns.
  editor::PacketSession& session() { return program->session(); }
  editor::Settings& settings() { return program->settings(); }
  editor::SceneFlags& scene() { return program->scene(); }

  void run() { program->RunPending(); }
  void key(std::uint16_t code, std::uint16_t shift = 0) { backend.pushKey(code, shift); }
  void command(std::uint16_t c) { program->PutEvent(kit::TEvent::command(c)); }
  void snap() { backend.pushSnapshot(); }
  // The whole text of snapshot n, rows joined by newlines.
  std::string snapText(std::size_t n) const {
    const kit::Screen& s = backend.snapshots().at(n);
    std::string out;
    for (int y = 0; y < s.height(); ++y) out += s.text(y) + "\n";
    return out;
  }
  std::string screenText() const {
    std::string out;
    for (int y = 0; y < backend.shown().height(); ++y) out += backend.text(y) + "\n";
    return out;
  }
  // The text lines of the message box in snapshot n (a 40x9 box centred on
  // the desktop: its text rows are screen rows 10 to 13), trimmed, empty
  // lines left out.
  std::vector<std::string> boxLines(std::size_t n) const {
    std::vector<std::string> lines;
    for (int y = 10; y <= 13; ++y) {
      std::string t = backend.snapshots().at(n).text(y).substr(23, 35);
      const auto b = t.find_first_not_of(' ');
      if (b == std::string::npos) continue;
      t = t.substr(b, t.find_last_not_of(' ') - b + 1);
      lines.push_back(t);
    }
    return lines;
  }
  bool quitRequested() const { return program->endState == kit::cmQuit; }

  testutil::TempDir dir;
  kit::HeadlessBackend backend{80, 25};
  std::ostringstream console;
  std::unique_ptr<editor::TEditorApp> program;
};

inline bool Contains(const std::string& hay, const std::string& needle) {
  return hay.find(needle) != std::string::npos;
}

}  // namespace shelltest
