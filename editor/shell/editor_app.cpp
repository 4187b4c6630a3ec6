#include "shell/editor_app.h"

#include "kit/text_set.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "dialogs/about.h"
#include "dialogs/config_dialog.h"
#include "dialogs/palette_dialogs.h"
#include "dialogs/product_dialog.h"
#include "exchange/msg_files.h"
#include "exchange/write_out.h"
#include "kit/command_set.h"
#include "kit/desktop.h"
#include "kit/editor.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/msgbox.h"
#include "kit/static_text.h"
#include "messages/edit_message.h"
#include "messages/find_message.h"
#include "messages/new_message.h"
#include "messages/view_message.h"
#include "settings/printer.h"
#include "shell/config_commands.h"
#include "shell/crash_report.h"
#include "shell/file_commands.h"
#include "shell/keys_help.h"
#include "shell/menus.h"
#include "shell/packet_ops.h"
#include "shell/screen_saver.h"
#include "windows/color_text.h"
#include "windows/desktop_windows.h"
#include "windows/packet_window.h"

namespace editor {

namespace {

// "-x" in any length, and "/x" of two characters: a longer word that begins
// with "/" is an absolute path.
bool IsSwitch(const std::string& p) {
  return p.size() >= 2 && (p[0] == '-' || (p[0] == '/' && p.size() == 2));
}

}  // namespace

int WindowCount() {
  if (!kit::deskTop) return 0;
  const auto& v = kit::deskTop->views();
  return static_cast<int>(std::count_if(
      v.begin(), v.end(), [](kit::TView* p) { return !dynamic_cast<kit::TBackground*>(p); }));
}

std::string BuildStampText() {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  const CrashTime& b = kBuildStamp;
  std::snprintf(text, sizeof text, "%s %2d %04d %02d:%02d:%02d", kMonths[(b.month + 11) % 12],
                b.day, b.year, b.hour, b.minute, b.second);
  return text;
}

std::string ShutdownText(std::string_view buildStamp) {
  std::string s = "\r" + std::string(19, '\n');
  s += kBanner;
  s += "\r\nCompilled at ";
  s += buildStamp;
  s += "\r\n";
  return s;
}

TEditorApp::TEditorApp(kit::Backend& backend, std::vector<std::string> params,
                       std::string programDir)
    : kit::TApplication(backend), console(&std::cout), params_(std::move(params)) {
  settings_.programDir = std::move(programDir);
  onCornerTouched = [this] { PutEvent(kit::TEvent::command(cmScreenSaver)); };
}

TEditorApp::~TEditorApp() {
  Done();
}

void TEditorApp::InitMenuBar() {
  kit::TRect r = getExtent();
  r.b.y = r.a.y + 1;
  kit::menuBar = new kit::TMenuBar(r, EditorMenuItems());
}

void TEditorApp::InitStatusLine() {
  kit::TRect r = getExtent();
  r.a.y = r.b.y - 1;
  kit::statusLine = new TEditorStatusLine(r, settings_, menuActive_);
}

bool TEditorApp::Init() {
  kit::TApplication::Init();
  // Message text and searches take any character the terminal sends, also one the
  // screen's code page lacks; the views of the program's own text pass such keys by.
  backend().setAllCharacters(true);
  kit::DisableCommands(
      {kit::cmUndo, kit::cmSave, kit::cmSaveAs, cmReloadPacket, cmClosePacket, cmPacketInfo});

  const int bannerLen = static_cast<int>(kBanner.size());
  kit::deskTop->Insert(
      std::make_unique<TPaletteText>(kit::TRect(3, 2, 3 + bannerLen, 3), 2, kBanner));
  Insert(std::make_unique<TPaletteText>(kit::TRect(33, 0, 65, 1), 2, kMemoryText));
  heap_ = Insert(std::make_unique<kit::THeapView>(kit::TRect(51, 0, 63, 1)));
  // The clock keeps to the right end of the top line at any width, in front
  // of the memory figure that a narrow screen pushes under it.
  clock_ = Insert(std::make_unique<kit::TClockView>(kit::TRect(size.x - 9, 0, size.x, 1)));
  clock_->growMode = kit::gfGrowLoX | kit::gfGrowHiX;

  // The kit's clipboard: the editor of an edit window over the desktop that
  // is never shown. Cut, Copy and Paste in the message editor go through it.
  clipWindow_ = kit::TEditWindow::MakeClipboard(kit::deskTop->getExtent());
  // It holds characters: text copied from messages of different sets meets there.
  clipWindow_->editor->SetTextSet(&kit::Utf8TextSet());

  settings_.config = TConfigRecord::startup();
  RetrieveConfiguration(*this);

  if (params_.empty()) {
    AboutBox();
    LoadProductCodes(settings_);
    return true;
  }
  bool packetNamed = false;
  for (const std::string& p : params_) {
    if (!IsSwitch(p)) {
      packetNamed = true;
      continue;
    }
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
    if (c == '?' || c == 'H') {
      ParamHelp();
      Done();
      return false;
    }
    if (c == 'M') SetMonoMode();
  }
  // The product codes are read once and the packet is loaded once, however
  // many parameters there are: a second load would replace the packet under
  // the open packet window.
  LoadProductCodes(settings_);
  if (packetNamed) PutEvent(kit::TEvent::command(cmLoadParamPacket));
  return true;
}

void TEditorApp::SetMonoMode() {
  settings_.monoMode = true;
  kit::DisableCommands({cmLoadPalette, cmEditPalette});
  SetPaletteMode(kit::apMonochrome);
}

const kit::TPalette& TEditorApp::GetPalette() const {
  const AppPalette& p =
      settings_.palettes.inUse(static_cast<PaletteMode>(std::clamp(appPalette, 0, 2)));
  if (palette_.size() != static_cast<int>(p.size()) ||
      !std::equal(p.begin(), p.end(), palette_.bytes().begin()))
    palette_ = kit::TPalette(p.data(), p.size());
  return palette_;
}

void TEditorApp::GetEvent(kit::TEvent& event) {
  kit::TApplication::GetEvent(event);
  if ((event.what & kit::evMouse) && event.mouse.where == kit::TPoint{size.x - 1, 0} &&
      onCornerTouched)
    onCornerTouched();
}

void TEditorApp::Idle() {
  kit::TApplication::Idle();
  // A packet file changed while QUAVERN could not answer (stopped) is told at once.
  WatchPacketFile(session_);
  if (clock_) clock_->Update();
  // An idle pass comes before every key: the memory figure, which takes a
  // read of /proc/meminfo, is read again at most once a second.
  const auto now = std::chrono::steady_clock::now();
  if (heap_ && now - heapRead_ >= std::chrono::seconds(1)) {
    heap_->Update();
    heapRead_ = now;
  }
  if (kit::deskTop) {
    const std::uint16_t h = kit::deskTop->helpCtx;
    if (h == kit::hcNoContext || h == hcAltHeld || h == hcShiftHeld || h == hcCtrlHeld) {
      const std::uint16_t m = backend().modifiers();
      std::uint16_t now = kit::hcNoContext;
      if (m & kit::kbShift)
        now = hcShiftHeld;
      else if (m & kit::kbAltShift)
        now = hcAltHeld;
      else if (m & kit::kbCtrlShift)
        now = hcCtrlHeld;
      kit::deskTop->helpCtx = now;
      if (kit::statusLine && kit::deskTop->helpCtx != h) kit::statusLine->Update();
    }
  }
  if (kit::menuBar && !kit::menuBar->GetState(kit::sfSelected) &&
      !kit::menuBar->GetState(kit::sfFocused) && WindowCount() == 1)
    PutEvent(kit::TEvent::command(kit::cmMenu));
  menuActive_ = kit::menuBar && kit::menuBar->GetState(kit::sfFocused);
}

bool TEditorApp::Dispatch(std::uint16_t command) {
  switch (command) {
    case kit::cmNew:
      NewCommand(*this);
      break;
    case kit::cmOpen:
      OpenCommand(*this);
      break;
    // What is typed in the header pane goes into the packet before a save.
    case kit::cmSave:
      ApplyHeaderPane(session_);
      SaveCommand(*this);
      break;
    case kit::cmSaveAs:
      ApplyHeaderPane(session_);
      SaveAsCommand(*this);
      break;
    case cmReloadPacket:
      ReloadPacket(*this);
      break;
    case cmClosePacket:
      ClosePacketCommand(*this);
      break;
    case cmProductCodes:
      ProductCodesDialog(session_, settings_);
      break;
    case cmPacketInfo:
      OpenPacketWindow(session_, settings_);
      break;
    case cmAbout:
      AboutBox();
      break;
    case cmParamHelp:
      ParamHelp();
      break;
    case cmKeysHelp:
      KeysHelp(scene_);
      break;
    case cmScreenSaver:
      ScreenSaver(saverConsole, settings_.option(cfColoredSmiles));
      break;
    case cmSaveConfig:
      SaveConfigurationCommand(settings_);
      break;
    case cmConfig:
      ConfigurationDialog(settings_);
      break;
    case cmRetrieveConfig:
      RetrieveConfiguration(*this);
      break;
    // Off in monochrome mode, also when the command comes by another road
    // than the menu.
    case cmEditPalette:
      if (kit::CommandEnabled(cmEditPalette)) EditPaletteDialog(settings_.palettes);
      break;
    case cmLoadPalette:
      if (kit::CommandEnabled(cmLoadPalette)) LoadPaletteDialog(settings_.palettes);
      break;
    case cmSaveHeader:
      ApplyHeaderPane(session_);
      AskSaveHeader(*this);
      break;
    case cmDelUndel:
      session_.toggleDeleted(session_.currentMsg);
      break;
    case cmApplyHeader:
      ApplyHeaderPane(session_);
      break;
    case cmExportMsg:
      ExportMsgCommand(session_, saveName_);
      break;
    case cmImportMsg:
      ImportMsgCommand(session_, settings_);
      break;
    case cmLoadParamPacket:
      if (!params_.empty() && !IsSwitch(params_.front())) {
        if (session_.hasPacket()) ClosePacket(*this);
        LoadPacket(*this, params_.front());
      }
      break;
    case cmViewMsg:
      ViewMessage(session_, settings_, scene_);
      break;
    case cmEditMsg:
      EditMessage(session_, settings_, scene_);
      break;
    case cmNewMsg:
      NewMessage(session_, settings_, scene_);
      break;
    case cmReplyMsg:
      ReplyMessage(session_, settings_, scene_);
      break;
    case cmFindMsg:
      FindMessageCommand(session_, find_, FindStep::Ask, settings_.charsets);
      break;
    case cmFindNext:
      FindMessageCommand(session_, find_, FindStep::Next, settings_.charsets);
      break;
    case cmFindPrev:
      FindMessageCommand(session_, find_, FindStep::Previous, settings_.charsets);
      break;
    case cmWriteText:
      WriteTextCommand(session_, settings_, saveName_);
      break;
    case cmPrintMsg:
      PrintMsgCommand(session_, settings_);
      break;
    case cmCopyClipboard:
      CopyClipboardCommand(session_, settings_);
      break;
    default:
      return false;
  }
  return true;
}

void TEditorApp::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evKeyDown && event.keyDown.keyCode == kit::kbAltTab) {
    const std::uint16_t state = event.keyDown.controlKeyState;
    event = kit::TEvent::key(kit::kbF6, state);
  }
  if (event.what == kit::evKeyDown) {
    // The menu bar sees keys first and turns its hot keys into commands on
    // the spot; what no window took comes back here.
    kit::TApplication::HandleEvent(event);
    if (event.what != kit::evCommand) return;
  }
  if (event.what == kit::evCommand) {
    const std::uint16_t c = event.message.command;
    if (c == cmMouseToggle) {
      mouseShown_ = !mouseShown_;
      backend().showMouse(mouseShown_);
      ClearEvent(event);
      return;
    }
    if (c == kit::cmQuit) {
      Quit(event);
      return;
    }
    if (c == kit::cmClose) {
      Close(event);
      return;
    }
    if (Dispatch(c)) {
      ClearEvent(event);
      return;
    }
  }
  kit::TApplication::HandleEvent(event);
}

void TEditorApp::Quit(kit::TEvent& event) {
  if (WindowCount() > 1) {
    ClearEvent(event);
    PutEvent(kit::TEvent::command(kit::cmClose));
    return;
  }
  ApplyHeaderPane(session_);
  if (session_.headerModified && !session_.msgsModified && AskSaveHeader(*this) == kit::cmCancel) {
    ClearEvent(event);
    return;
  }
  if (session_.msgsModified && AskSavePacket(*this) == kit::cmCancel) {
    ClearEvent(event);
    return;
  }
  if (settings_.option(cfAskForExit) &&
      kit::MessageBox("\x03"
                      "Are you sure want to exit?",
                      kit::mfConfirmation | kit::mfYesButton | kit::mfNoButton) != kit::cmYes) {
    ClearEvent(event);
    return;
  }
  ClosePacket(*this);
  kit::TApplication::HandleEvent(event);
}

void TEditorApp::Close(kit::TEvent& event) {
  if (menuActive_) {
    ClearEvent(event);
    return;
  }
  kit::TApplication::HandleEvent(event);
  if (scene_.closeCascade) CloseDesktopWindows(scene_);
  if (scene_.reopenPacketWindow && scene_.closeCascade) {
    OpenPacketWindow(session_, settings_);
    scene_.reopenPacketWindow = false;
  }
  scene_.closeCascade = true;
}

void TEditorApp::Done() {
  if (done_) return;
  done_ = true;
  if (session_.stream()) ClosePacket(*this);  // the windows go too
  session_.close();
  SaveConfigurationNow(settings_);
  settings_.printer.close();
  if (clipWindow_) {
    if (kit::TEditor::clipboard == clipWindow_->editor) kit::TEditor::clipboard = nullptr;
    kit::Destroy(clipWindow_);
    clipWindow_ = nullptr;
  }
  kit::TApplication::Done();
  if (console) {
    *console << ShutdownText(buildStamp);
    console->flush();
  }
}

}  // namespace editor
