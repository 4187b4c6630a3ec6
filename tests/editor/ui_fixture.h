// A headless QUAVERN stand-in for the window and dialog tests: an 80x25
// screen, a session, settings and scene flags of its own, and the
// application's handling of the command the packet window sends it (apply
// header). Other program commands are only recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "kit/command_set.h"
#include "kit/desktop.h"
#include "kit/headless_backend.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "kit_state.h"
#include "packet/packet.h"
#include "session/packet_session.h"
#include "settings/settings.h"
#include "windows/msg_list_dialog.h"
#include "windows/packet_window.h"
#include "windows/pkt_header_dialog.h"
#include "windows/scene.h"

namespace edtest {

class UiTestApp : public kit::TApplication {
 public:
  UiTestApp(kit::Backend& backend, editor::PacketSession& session, editor::Settings& settings)
      : kit::TApplication(backend), session_(session), settings_(settings) {}

  const kit::TPalette& GetPalette() const override {
    const auto& p = settings_.palettes.inUse(static_cast<editor::PaletteMode>(appPalette));
    palette_ = kit::TPalette(p.data(), p.size());
    return palette_;
  }

  // As the classic kit's applications do: the views see a command first
  // (the header pane turns Save into Save header), then the application.
  void HandleEvent(kit::TEvent& event) override {
    kit::TApplication::HandleEvent(event);
    if (event.what == kit::evCommand) {
      const std::uint16_t c = event.message.command;
      if (c == editor::cmApplyHeader) {
        editor::ApplyHeaderPane(session_);
        ClearEvent(event);
        return;
      }
      if (c >= 12288 || c == editor::cmProductCodes) {
        commands.push_back(c);
        ClearEvent(event);
        return;
      }
    }
  }

  std::vector<std::uint16_t> commands;  // program commands that reached the application

 private:
  editor::PacketSession& session_;
  editor::Settings& settings_;
  mutable kit::TPalette palette_;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKitState();
    program = std::make_unique<UiTestApp>(backend, session_, settings_);
    program->Init();
    program->RedrawAll();
  }
  void TearDown() override {
    program.reset();
    ResetKitState();
  }

  editor::PacketSession& session() { return session_; }
  editor::Settings& settings() { return settings_; }
  editor::SceneFlags& scene() { return scene_; }
  // The packet window on the session's packet.
  void openPacketWindow() { editor::OpenPacketWindow(session_, settings_); }

  void run() { program->RunPending(); }
  // The packet window's panes (nullptr when closed).
  static editor::TPktHeaderDialog* headerPane() { return editor::FindHeaderPane(); }
  static editor::TMsgListDialog* msgPane() { return editor::FindMsgPane(); }
  void key(std::uint16_t code) {
    backend.pushKey(code);
    run();
  }

  std::string row(int y) const { return backend.text(y); }
  std::string row(int y, int x1, int x2) const { return backend.text(y).substr(x1, x2 - x1); }
  std::uint8_t attr(int x, int y) const { return backend.attr(x, y); }
  std::string snapRow(std::size_t n, int y, int x1, int x2) const {
    return backend.snapshots().at(n).text(y).substr(x1, x2 - x1);
  }
  std::uint8_t snapAttr(std::size_t n, int x, int y) const {
    return backend.snapshots().at(n).attr(x, y);
  }
  // The attribute of application palette entry n in colour mode.
  std::uint8_t entry(int n) const {
    return settings_.palettes.inUse(editor::PaletteMode::Color)[static_cast<std::size_t>(n - 1)];
  }

  editor::Settings settings_;
  editor::PacketSession session_;
  editor::SceneFlags scene_;
  kit::HeadlessBackend backend{80, 25};
  std::unique_ptr<UiTestApp> program;
};

// A packet whose messages are "From i" to "To i", subject "Subject i",
// area "AREA_i", 2:5020/i -> 2:5020/1000+i.
inline std::unique_ptr<packet::TPacket> MakePacket(int count) {
  packet::NewHeaderArgs a;
  a.orig = packet::ParseFtnAddr("2:5020/100.5");
  a.dest = packet::ParseFtnAddr("2:5020/200");
  a.when = {2000, 10, 21, 0, 25, 46};
  a.password = "SECRET";
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader(a));
  pkt->Header.Type = packet::T2p;
  for (int i = 1; i <= count; ++i) {
    auto m = std::make_unique<packet::TPktMsg>();
    m->setFromName("From " + std::to_string(i));
    m->setToName("To " + std::to_string(i));
    m->setSubject("Subject " + std::to_string(i));
    m->setAreaName("AREA_" + std::to_string(i));
    m->setOrig(packet::ParseFtnAddr("2:5020/" + std::to_string(i)));
    m->setDest(packet::ParseFtnAddr("2:5020/" + std::to_string(1000 + i)));
    pkt->Messages.push_back(std::move(m));
  }
  return pkt;
}

inline void LoadInto(editor::PacketSession& session, std::unique_ptr<packet::TPacket> pkt) {
  session.adopt(std::move(pkt));
}

}  // namespace edtest
