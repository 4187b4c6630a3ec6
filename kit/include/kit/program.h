// TProgram and TApplication: the root of all views. The program owns the
// desktop, menu bar and status line, the event queue, the screen and the
// backend, and runs the event loop.
#pragma once

#include <deque>
#include <exception>
#include <memory>

#include "kit/backend.h"
#include "kit/group.h"
#include "kit/palette.h"

namespace kit {

class TDeskTop;
class TMenuBar;
class TStatusLine;
class TDialog;
class TWindow;

class TProgram : public TGroup {
 public:
  // The backend must outlive the program.
  explicit TProgram(Backend& backend);
  ~TProgram() override;

  // Builds desktop, status line and menu bar through the Init* operations.
  // Run calls it when nobody did; calling it twice does nothing.
  void Init();
  virtual void InitDeskTop();
  virtual void InitMenuBar();
  virtual void InitStatusLine();

  // Runs the event loop until cmQuit (or until a finished script).
  void Run();
  // Handles every event that is waiting (posted ones first), then runs one
  // idle pass and shows the screen. For tests and for callers that drive the
  // loop themselves.
  void RunPending();
  // Restores the terminal; called by the destructor if not before.
  void Done() override;

  void GetEvent(TEvent& event) override;
  void PutEvent(const TEvent& event) override;
  void HandleEvent(TEvent& event) override;
  void EventError(TEvent&) override {}
  virtual void Idle();
  const TPalette& GetPalette() const override;

  // An exception escaped the handling of an event (or the program's start).
  // The default shows it in an error box: "Not enough memory" for a failed
  // allocation, else the exception's own text. Whatever the box meets (no
  // memory even for it) is swallowed; the program goes on.
  virtual void ExceptionCaught(std::exception_ptr error);

  // Destroys p when it is not valid (cmValid) and returns nullptr then.
  TView* ValidView(TView* p);
  // Runs a dialog modally on the desktop with data in and, unless cancelled,
  // out; destroys the dialog; returns the ending command.
  std::uint16_t ExecuteDialog(TDialog* d, void* data);
  TWindow* InsertWindow(TWindow* w);

  // Palette mode (apColor, apBlackWhite, apMonochrome); a change redraws
  // everything. GetPalette answers the kit's standard palette of the mode;
  // a program with entries of its own overrides it (see AppPaletteWith).
  static int appPalette;
  void SetPaletteMode(int mode);
  // Attribute of application palette entry n in the current mode.
  std::uint8_t AppColor(std::uint8_t n) const;

  // Gives the terminal back and takes it again (with a full redraw).
  void Suspend();
  void Resume();
  // Runs the user's shell ($SHELL, else /bin/sh) on the plain terminal.
  virtual void DosShell();
  // Follows a new terminal size; nothing goes below 1x1.
  void SetScreenSize(int width, int height);
  // Redraws everything and shows it.
  void RedrawAll();
  // Shows the screen now (cursor from the focused view).
  void FlushScreen();

  Backend& backend() { return backend_; }
  Screen& screen() { return ownScreen_; }

 protected:
  bool initialized_ = false;

 private:
  void placeCursor();
  Backend& backend_;
  Screen ownScreen_;
  std::deque<TEvent> pending_;
  bool idleDone_ = false;  // an idle pass ran since the backend was last read
  bool done_ = false;
};

class TApplication : public TProgram {
 public:
  explicit TApplication(Backend& backend) : TProgram(backend) {}
  void HandleEvent(TEvent& event) override;
  void Tile();
  void Cascade();
};

// The running program and its three main views (nullptr when absent).
extern TProgram* application;
extern TDeskTop* deskTop;
extern TMenuBar* menuBar;
extern TStatusLine* statusLine;

}  // namespace kit
