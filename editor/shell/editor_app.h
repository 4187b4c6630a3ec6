// TEditorApp: QUAVERN's application object. It owns the settings, the
// packet session and the scene flags, and hands them to the windows and
// commands that work on them. It builds the menu bar and the status line,
// starts up (configuration, About box, command line), routes every program
// command to its handler, keeps the clock, memory figure and modifier
// contexts fresh while idle, and shuts down with the console lines.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/save_dialogs.h"
#include "kit/clock_view.h"
#include "kit/edit_window.h"
#include "kit/heap_view.h"
#include "kit/program.h"
#include "messages/find_message.h"
#include "session/packet_session.h"
#include "settings/settings.h"
#include "windows/scene.h"

namespace kit {
class DirectConsole;
}

namespace editor {

inline constexpr std::string_view kBanner = "QUAVERN Utility, Ver 01h/Win32/fifteenth test edition";
inline constexpr std::string_view kMemoryText = " Memory available:            kb";

// The program's build stamp (kBuildStamp) as the shutdown prints it:
// "Oct 21 2000 00:25:46".
std::string BuildStampText();

class TEditorApp : public kit::TApplication {
 public:
  // `params` are the command-line arguments without the program name;
  // `programDir` is the data directory (with a trailing separator).
  TEditorApp(kit::Backend& backend, std::vector<std::string> params, std::string programDir = {});
  ~TEditorApp() override;

  // The kit's initialisation, then the program's own start-up. False when
  // the command line asked for help: the help was shown, Done has run and
  // the program should end.
  bool Init();

  void Done() override;
  const kit::TPalette& GetPalette() const override;
  void HandleEvent(kit::TEvent& event) override;
  void GetEvent(kit::TEvent& event) override;
  void Idle() override;
  void InitMenuBar() override;
  void InitStatusLine() override;

  // What the application owns and the windows work on.
  Settings& settings() { return settings_; }
  PacketSession& session() { return session_; }
  SceneFlags& scene() { return scene_; }
  // The file name the "FileName to save" dialogs share for the whole run.
  TSaveNameRecord& saveName() { return saveName_; }
  // The menu bar had the focus when the last key came (a close then does
  // nothing); the status line notes it.
  bool& menuActive() { return menuActive_; }
  // The mouse pointer is shown (cmMouseToggle flips it).
  bool mouseShown() const { return mouseShown_; }

  // Called when the mouse touches the top right corner of the screen.
  std::function<void()> onCornerTouched;
  // The plain terminal the screen saver draws on; without one (tests, no
  // terminal) the saver does nothing.
  kit::DirectConsole* saverConsole = nullptr;
  // Where Done writes its console lines (standard output by default), and
  // the build stamp it prints.
  std::ostream* console;
  std::string buildStamp = BuildStampText();

  kit::TClockView* clockView() const { return clock_; }
  kit::THeapView* heapView() const { return heap_; }
  // The never-shown edit window whose editor is the kit's clipboard.
  kit::TEditWindow* clipboardWindow() const { return clipWindow_; }

 private:
  void Quit(kit::TEvent& event);
  void Close(kit::TEvent& event);
  bool Dispatch(std::uint16_t command);
  void SetMonoMode();

  Settings settings_;
  PacketSession session_;
  SceneFlags scene_;
  FindState find_;  // what the last search looked for
  TSaveNameRecord saveName_;
  std::vector<std::string> params_;
  bool menuActive_ = false;
  bool mouseShown_ = true;

  kit::TClockView* clock_ = nullptr;
  kit::THeapView* heap_ = nullptr;
  std::chrono::steady_clock::time_point heapRead_{};  // when the memory figure was last read
  kit::TEditWindow* clipWindow_ = nullptr;
  mutable kit::TPalette palette_;
  bool done_ = false;
};

// The views on the desktop other than its background (the banner counts).
int WindowCount();

// The console lines of the shutdown.
std::string ShutdownText(std::string_view buildStamp);

}  // namespace editor
