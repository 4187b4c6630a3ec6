/*
 * KeysHelpText gives the fixed help text, its lines ended by \r\n. KeysHelp hands that text and
 * the scene flags to MakeTextWindow and inserts the result into the desktop instead of executing
 * it, so control returns at once.
 */
#include "shell/keys_help.h"

#include "commands.h"
#include "kit/desktop.h"
#include "kit/program.h"
#include "windows/text_window.h"

namespace editor {

std::string KeysHelpText() {
  return "                        _Keyzzz_\r\n"
         "                      _Global Keys_\r\n"
         " F1    - Keys Help\r\n"
         " F3    - Open packet\r\n"
         " F6    - Next Window\r\n"
         " F9    - Configuration\r\n"
         " F10   - Menu\r\n"
         " Alt+Tab - Next Window (like F6)\r\n"
         " Alt+O   - Exit to OS Shell (type \"exit\" to return)\r\n"
         " Alt+C   - Colors setup\r\n"
         " Alt+X   - Quit (Esc sometimes too)\r\n"
         " Shift+F9 - Save configuration\r\n"
         "\n"
         "                       _Viewer Keys_\r\n"
         " Alt+V       - Togle View of Kludge strings\r\n"
         " Alt+W or F7 - Write current message to file or MSG\r\n"
         "\n"
         "                       _Editor Keys_\r\n"
         " F2    - Save changes\r\n"
         " Alt+R - Insert text from file to message\r\n"
         " Alt+K - Insert Kludge line\r\n"
         " Ctrl+Q F - Find,  Ctrl+Q A - Replace,  Ctrl+L - Search again\r\n"
         "\n"
         "                 _Message List and Viewer_\r\n"
         " Alt+R  - Reply to the message, its text quoted\r\n"
         " Ctrl+F - Find a message\r\n"
         " Ctrl+L - Find next,  Ctrl+P - Find previous\r\n";
}

void KeysHelp(SceneFlags& scene) {
  // Needs both the application and the desktop; without either, nothing opens.
  if (!kit::application || !kit::deskTop) return;
  // A non-null answer to the broadcast means a window already handled it, so no second one is
  // made.
  if (kit::Message(kit::deskTop, kit::evBroadcast, cmKeysHelpOpen, nullptr)) return;
  scene.closeCascade = false;
  // The window is owned here until ValidView takes it; once released, it either comes back for
  // insertion or is gone.
  std::unique_ptr<TTextWindow> w =
      MakeTextWindow(kit::TRect(10, 2, 70, 20), "Keys Help", kit::wfClose, kit::TRect(1, 1, 58, 17),
                     2000, KeysHelpText(), scene);
  // The application destroys a window that is not valid.
  if (kit::TView* valid = kit::application->ValidView(w.release())) kit::deskTop->Insert(valid);
}

}  // namespace editor
