/*
 * Builds and runs two modal dialogs, the About box and the command-line help, each filled from the
 * text functions above it. Both do nothing without a running application. The help dialog first
 * sends the broadcast cmParamHelpOpen to the desktop, and any view that answers it stops a new
 * dialog from being made.
 */
#include "dialogs/about.h"

#include "commands.h"
#include "kit/button.h"
#include "kit/desktop.h"
#include "kit/dialog.h"
#include "kit/palette.h"
#include "kit/program.h"
#include "kit/static_text.h"
#include "windows/dialog_data.h"

namespace editor {

std::string AboutTitleText() {
  return "\x03QUAVERN Utility, Ver 01h/Win32\r\x03"
         "fifteenth test edition\r";
}

std::string AboutBodyText() {
  return "\x03If you found a bug or gluck, please report me about it\r"
         "\x03I'll be very thanksfull for any good ideas, so if you have some ideas and you like "
         "this program, "
         "please write me.";
}

std::string ParamHelpText() {
  return "                       _Syntax_\r\n"
         "QUAVERN [filename[.pkt]] [/option] [-options]\r\n"
         "Example:\r\n"
         "QUAVERN 999abcde.pkt /M\r\n"
         "If you'd run program without any parametrs, you'll get the simple shell.\r\n"
         "/? or /H - this helpscreen and exit\r\n"
         "/M - for monochrome display";
}

void AboutBox() {
  // Without an application there is nothing to run the dialog on, so the call is a no-op.
  if (!kit::application) return;
  auto d = std::make_unique<kit::TDialog>(kit::TRect(0, 0, 50, 20), "About information");
  d->options |= kit::ofCentered;
  d->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 2, 48, 10), AboutTitleText()));
  d->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 10, 48, 17), AboutBodyText()));
  d->Insert(
      std::make_unique<kit::TButton>(kit::TRect(20, 17, 30, 19), "O~K~", kit::cmOK, kit::bfNormal));
  d->SelectNext(false);
  // ExecDialog takes ownership of the dialog, so d is empty after this line.
  ExecDialog(std::move(d));
}

void ParamHelp() {
  if (!kit::application || !kit::deskTop) return;
  // A non-null answer means some view handled the broadcast, and no second help dialog is built.
  if (kit::Message(kit::deskTop, kit::evBroadcast, cmParamHelpOpen, nullptr)) return;
  auto d = std::make_unique<kit::TDialog>(kit::TRect(10, 2, 70, 20), "Param String Help");
  // Plain assignment replaces the dialog's default window flags, so only the close icon remains.
  d->flags = kit::wfClose;
  d->palette = kit::dpGrayDialog;
  d->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 2, 59, 16), ParamHelpText()));
  d->Insert(
      std::make_unique<kit::TButton>(kit::TRect(3, 14, 13, 16), "O~K~", kit::cmOK, kit::bfDefault));
  d->SelectNext(false);
  ExecDialog(std::move(d));
}

}  // namespace editor
