// kit_demo: a small application on the terminal backend for the terminal
// tests. It shows what the kit decoded: the "Last" line names every key and
// mouse event (numbered, so a repeat is seen), the "Command" line the last
// command that reached the application, the "Screen" line the size.
// With -e it shows an editor window instead, with the kit's clipboard and
// the system clipboard (F9 copies the selection there, Shift+F9 inserts
// what it holds; the "Clipboard" line tells which backend and what happened).
// With -u a window below shows a line of characters of other sets (wide ones among them)
// drawn as characters, with a bar at column 30 of the window.
//
//   kit_demo [-c 'shell command'] [-e] [-u]   (File|Shell runs the command on the plain terminal)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "key_names.h"
#include "kit/button.h"
#include "kit/clipboard.h"
#include "kit/cluster.h"
#include "kit/codepage.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/dialog.h"
#include "kit/edit_window.h"
#include "kit/editor.h"
#include "kit/input_line.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/ncurses_backend.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "kit/static_text.h"
#include "kit/status_line.h"
#include "kit/window.h"

namespace {

// The demo's own command numbers. cmShell is taken in HandleEvent before the base class sees it;
// cmToSystem and cmFromSystem are taken after it, and only in the editor scene. commandName turns
// cmAbout and cmPress back into words.
enum : std::uint16_t {
  cmAbout = 1000,
  cmShell = 1001,
  cmPress = 1002,
  cmToSystem = 1003,
  cmFromSystem = 1004,
};

// Masks to 16 bits, so the answer is always four uppercase hex digits: 0x1C0D gives "1C0D", and
// 0x12345 gives "2345". The 8-byte buffer holds those four digits and the terminating NUL.
std::string hex4(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
  return buf;
}

// Builds "key 0x" plus the code. A code listed in kKeyNames ends with its name. Any other code is
// judged by its low byte: printable ASCII is shown quoted, so a low byte of 0x41 ends in "'A'",
// and anything else ends in "char" plus two hex digits, so 0x07 gives "char 07".
std::string keyText(const kit::TEvent& e) {
  const std::uint16_t code = e.keyDown.keyCode;
  std::string s = "key 0x" + hex4(code) + " ";
  for (const KeyName& k : kKeyNames)
    if (k.code == code) return s + k.name;
  const auto ch = static_cast<unsigned char>(code & 0xFF);
  if (ch >= 0x20 && ch < 0x7F) return s + "'" + static_cast<char>(ch) + "'";
  // hex4 of a single byte is "00XX", and substr(2) keeps only the last two digits.
  return s + "char " + hex4(ch).substr(2);
}

// GetEvent calls this only for the four mouse kinds, so any event that is not down, up or move is
// read as a wheel event. Its flags then pick the direction, and "wheel right" is the answer when
// no earlier wheel flag is set.
std::string mouseText(const kit::TEvent& e) {
  std::string kind;
  switch (e.what) {
    case kit::evMouseDown:
      kind = "down";
      break;
    case kit::evMouseUp:
      kind = "up";
      break;
    case kit::evMouseMove:
      kind = "move";
      break;
    default: {
      const std::uint8_t f = e.mouse.eventFlags;
      kind = f & kit::meWheelUp     ? "wheel up"
             : f & kit::meWheelDown ? "wheel down"
             : f & kit::meWheelLeft ? "wheel left"
                                    : "wheel right";
    }
  }
  // Position and button state are printed in decimal, and " double" is appended when the
  // double-click flag is set.
  std::string s = "mouse " + kind + " " + std::to_string(e.mouse.where.x) + "," +
                  std::to_string(e.mouse.where.y) + " buttons " + std::to_string(e.mouse.buttons);
  if (e.mouse.eventFlags & kit::meDoubleClick) s += " double";
  return s;
}

// Commands with no name here, including the kit's own others, are shown by their decimal number.
std::string commandName(std::uint16_t c) {
  switch (c) {
    case cmAbout:
      return "About";
    case cmPress:
      return "Press";
    case kit::cmCancel:
      return "Cancel";
    case kit::cmOK:
      return "OK";
    default:
      return std::to_string(c);
  }
}

// One line of characters, and a bar at column 30.
class CharsLine : public kit::TView {
 public:
  CharsLine(const kit::TRect& r, std::u32string text) : TView(r), text_(std::move(text)) {}
  // Fills the whole width with spaces in colour 1 first, so cells past the end of the text are
  // blank. The text then starts at column 0, and the bar is written last at column 30, over
  // whatever cell of the text lies there.
  void Draw() override {
    kit::TDrawBuffer b;
    const auto color = static_cast<std::uint8_t>(GetColor(1));
    b.moveChar(0, ' ', color, size.x);
    b.moveText(0, text_, 0);
    b.moveStr(30, "|", 0);
    WriteLine(0, 0, size.x, 1, b);
  }

 private:
  std::u32string text_;
};

class DemoApp : public kit::TApplication {
 public:
  // system_ takes codePage_ by reference. codePage_ is declared before system_, so it is
  // constructed before the clipboard and destroyed after it.
  DemoApp(kit::Backend& b, std::string shellCommand, bool editorScene)
      : TApplication(b),
        shellCommand_(std::move(shellCommand)),
        editorScene_(editorScene),
        system_(codePage_, &b) {}
  // clipWindow_ exists only in the editor scene, and the app owns it rather than the desktop.
  // TEditor::clipboard is reset to null before the window is finished and deleted, so that shared
  // pointer is not left holding anything.
  ~DemoApp() override {
    if (clipWindow_) {
      kit::TEditor::clipboard = nullptr;
      clipWindow_->Done();
      delete clipWindow_;
    }
  }

  void InitMenuBar() override {
    using kit::MenuItem;
    std::vector<kit::TMenuItem> menus{
        kit::SubMenu("~F~ile", kit::hcNoContext,
                     {MenuItem("~A~bout", cmAbout), MenuItem("~S~hell", cmShell), kit::NewLine(),
                      MenuItem("E~x~it", kit::cmQuit, kit::kbAltX, kit::hcNoContext, "Alt+X")})};
    // The Edit menu and its hot keys, including F9 and Shift+F9 for the system clipboard, exist
    // only in the editor scene.
    if (editorScene_)
      menus.push_back(kit::SubMenu(
          "~E~dit", kit::hcNoContext,
          {MenuItem("~U~ndo", kit::cmUndo, kit::kbAltBack, kit::hcNoContext, "Alt+BkSp"),
           kit::NewLine(),
           MenuItem("Cu~t~", kit::cmCut, kit::kbShiftDel, kit::hcNoContext, "Shift+Del"),
           MenuItem("~C~opy", kit::cmCopy, kit::kbCtrlIns, kit::hcNoContext, "Ctrl+Ins"),
           MenuItem("~P~aste", kit::cmPaste, kit::kbShiftIns, kit::hcNoContext, "Shift+Ins"),
           MenuItem("C~l~ear", kit::cmClear, kit::kbCtrlDel, kit::hcNoContext, "Ctrl+Del"),
           kit::NewLine(),
           MenuItem("Copy to ~s~ystem", cmToSystem, kit::kbF9, kit::hcNoContext, "F9"),
           MenuItem("~I~nsert from system", cmFromSystem, kit::kbShiftF9, kit::hcNoContext,
                    "Shift+F9")}));
    menus.push_back(kit::SubMenu("~W~indow", kit::hcNoContext, {MenuItem("~N~ext", kit::cmNext)}));
    kit::menuBar =
        Insert(std::make_unique<kit::TMenuBar>(kit::TRect(0, 0, size.x, 1), std::move(menus)));
  }

  // A single status definition covering every help context from 0 to 0xFFFF, so Alt+X is shown and
  // works everywhere.
  void InitStatusLine() override {
    kit::statusLine = Insert(std::make_unique<kit::TStatusLine>(
        kit::TRect(0, size.y - 1, size.x, size.y),
        std::vector<kit::TStatusDef>{
            kit::TStatusDef(0, 0xFFFF, {{"~Alt+X~ Exit", kit::kbAltX, kit::cmQuit}})}));
  }

  // Init is called before any window is inserted. Each window built here is handed over with
  // release() to InsertWindow.
  void build() {
    Init();
    auto events = std::make_unique<kit::TWindow>(kit::TRect(0, 0, 64, 6), "Events", 1);
    last_ =
        events->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 1, 62, 2), "Last: none"));
    command_ = events->Insert(
        std::make_unique<kit::TStaticText>(kit::TRect(2, 2, 62, 3), "Command: none"));
    screen_ = events->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 3, 62, 4), ""));
    // The vertical scroll bar is given fixed parameters so that it draws on the frame.
    events->StandardScrollBar(kit::sbVertical)->SetParams(0, 0, 10, 1, 1);  // ▲▒■▼ on the frame
    events->growMode = 0;  // keeps its place when the terminal grows, so screens compare
    InsertWindow(events.release());

    auto d = std::make_unique<kit::TDialog>(kit::TRect(0, 7, 50, 16), "Demo dialog");
    auto* input = d->Insert(std::make_unique<kit::TInputLine>(kit::TRect(10, 2, 40, 3), 40));
    d->Insert(std::make_unique<kit::TLabel>(kit::TRect(2, 2, 9, 3), "~N~ame", input));
    d->Insert(std::make_unique<kit::TCheckBoxes>(kit::TRect(2, 4, 20, 6),
                                                 std::vector<std::string>{"~B~old", "~I~talic"}));
    d->Insert(std::make_unique<kit::TButton>(kit::TRect(30, 4, 42, 6), "~P~ress", cmPress,
                                             kit::bfNormal));
    // Moves the focus inside the dialog before it is shown.
    d->SelectNext(false);
    InsertWindow(d.release());
    // Fills the Screen line and records shownSize_, so that GetEvent redraws the line only after
    // the size changes.
    showSize();
  }

  // Characters of other sets below the dialog.
  void buildChars() {
    // Placed at row 17, just below the demo dialog, which covers rows 7 to 16; growMode 0 keeps
    // its place fixed.
    auto w = std::make_unique<kit::TWindow>(kit::TRect(0, 17, 60, 20), "Chars", 3);
    w->growMode = 0;
    w->Insert(std::make_unique<CharsLine>(kit::TRect(1, 1, 59, 2),
                                          U"Gr\u00FC\u00DFe \u041F\u0440\u0438\u0432\u0435\u0442 "
                                          U"\u65E5\u672C end"));
    InsertWindow(w.release());
  }

  // The editor scene: an edit window, the kit's clipboard, and a line that
  // tells what the system clipboard did.
  void buildEditor() {
    Init();
    // The clipboard window gets a buffer of 0x10000 bytes, and the editor window gets 0x8000.
    clipWindow_ = kit::TEditWindow::MakeClipboard(kit::deskTop->getExtent(), 0x10000);
    auto* w = new kit::TEditWindow(kit::TRect(0, 0, 80, 18), "Editor", 1, 0x8000);
    w->growMode = 0;
    // editor_ is non-null only in this scene. HandleEvent checks it before it acts on the two
    // system-clipboard commands.
    editor_ = w->editor;
    editor_->SetAutoIndent(true);
    auto info = std::make_unique<kit::TWindow>(kit::TRect(0, 18, 80, 23), "Info", 2);
    info->growMode = 0;
    last_ = info->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 1, 78, 2), "Last: none"));
    command_ =
        info->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 2, 78, 3), "Command: none"));
    clipLine_ = info->Insert(std::make_unique<kit::TStaticText>(
        kit::TRect(2, 3, 78, 4), "Clipboard: " + system_.backendName()));
    // A zero-sized, hidden Screen line. showSize, called from GetEvent, writes through screen_, so
    // it must point to a view in this scene too.
    screen_ = new kit::TStaticText(kit::TRect(0, 0, 0, 0), "");  // the size is not shown here
    info->Insert(screen_);
    InsertWindow(info.release());
    InsertWindow(w);
  }

  // Each key or mouse event raises count_, so pressing the same key twice gives two different
  // numbers. The size check runs after every event, whether or not one arrived.
  void GetEvent(kit::TEvent& event) override {
    TApplication::GetEvent(event);
    if (event.what == kit::evKeyDown) {
      setLine(last_, "Last: #" + std::to_string(++count_) + " " + keyText(event));
    } else if (event.what &
               (kit::evMouseDown | kit::evMouseUp | kit::evMouseMove | kit::evMouseWheel)) {
      setLine(last_, "Last: #" + std::to_string(++count_) + " " + mouseText(event));
    }
    if (size.x != shownSize_.x || size.y != shownSize_.y) showSize();
  }

  // The shell command is handled before the base class, and the two clipboard commands after it.
  // Any command still left as a command after that is shown on the Command line and cleared.
  void HandleEvent(kit::TEvent& event) override {
    if (event.what == kit::evCommand && event.message.command == cmShell) {
      runShell();
      ClearEvent(event);
      return;
    }
    TApplication::HandleEvent(event);
    // Outside the editor scene the two clipboard commands fall through and are shown by their
    // number.
    if (event.what == kit::evCommand && editor_ &&
        (event.message.command == cmToSystem || event.message.command == cmFromSystem)) {
      systemClipboard(event.message.command == cmToSystem);
      ClearEvent(event);
      return;
    }
    if (event.what == kit::evCommand) {
      setLine(command_, "Command: " + commandName(event.message.command));
      ClearEvent(event);
    }
  }

 private:
  // Redraws at once, so the new text appears without waiting for a full screen redraw.
  void setLine(kit::TStaticText* v, std::string text) {
    v->text = std::move(text);
    v->DrawView();
  }

  void showSize() {
    shownSize_ = size;
    setLine(screen_, "Screen " + std::to_string(size.x) + "x" + std::to_string(size.y));
  }

  // Gives the terminal back, runs the command there and takes it again.
  void runShell() {
    // The terminal is given back while the command runs. rc is the raw value std::system returned.
    Suspend();
    const int rc = std::system(shellCommand_.c_str());
    Resume();
    setLine(command_, "Command: Shell " + std::to_string(rc));
  }

  // Each use raises clipCount_, so repeated copies show as new lines. When setText answers false,
  // the text reached only the copy kept inside the process, and the line says so.
  void systemClipboard(bool copy) {
    std::string what;
    if (copy) {
      const std::string text = editor_->SelectedText();
      const bool reached = system_.setText(text);
      what = "copied " + std::to_string(text.size()) +
             (reached ? " bytes" : " bytes (kept inside only)");
    } else if (auto text = system_.getText()) {
      editor_->InsertBuffer(*text, false, false);
      what = "inserted " + std::to_string(text->size()) + " bytes";
    } else {
      what = "no text";
    }
    setLine(clipLine_, "Clipboard: " + system_.backendName() + " #" + std::to_string(++clipCount_) +
                           " " + what);
  }

  std::string shellCommand_;
  bool editorScene_;
  kit::CodePage codePage_{"CP437"};
  kit::SystemClipboard system_;
  kit::TEditWindow* clipWindow_ = nullptr;
  kit::TEditor* editor_ = nullptr;
  kit::TStaticText* clipLine_ = nullptr;
  long clipCount_ = 0;
  kit::TStaticText* last_ = nullptr;
  kit::TStaticText* command_ = nullptr;
  kit::TStaticText* screen_ = nullptr;
  // Starts default-constructed, so the first size comparison in GetEvent decides whether showSize
  // runs again.
  kit::TPoint shownSize_;
  long count_ = 0;
};

}  // namespace

// An unknown argument, or a "-c" with nothing after it, prints the usage and returns 2. For
// example, "kit_demo -c" with no command fails the i + 1 < argc test and reaches the usage branch.
int main(int argc, char** argv) {
  std::string shell = "echo 'Press Enter to return'; read line";
  bool editor = false;
  bool chars = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-c") == 0 && i + 1 < argc) {
      shell = argv[++i];
    } else if (std::strcmp(argv[i], "-e") == 0) {
      editor = true;
    } else if (std::strcmp(argv[i], "-u") == 0) {
      chars = true;
    } else {
      std::fprintf(stderr, "usage: kit_demo [-c 'shell command'] [-e] [-u]\n");
      return 2;
    }
  }
  kit::NcursesBackend backend;
  // Without a terminal the backend cannot start, and the program returns 1 before any view is
  // made.
  if (!backend.start()) {
    std::fputs("kit_demo needs a terminal.\n", stderr);
    return 1;
  }
  DemoApp app(backend, shell, editor);
  // One scene or the other is built, and -u adds the Chars window on top of either.
  if (editor)
    app.buildEditor();
  else
    app.build();
  if (chars) app.buildChars();
  app.Run();
  // Done is called after Run returns, before the app goes out of scope.
  app.Done();
  return 0;
}
