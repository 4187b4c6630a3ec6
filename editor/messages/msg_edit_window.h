// TMsgEditWindow: the message editor's window under the header box. The
// text view (TMsgEditor) with both scroll bars, the line:column indicator
// and a view of the code of the character at the cursor on the top frame
// line. F2 saves the text into the packet, Alt+K starts a kludge line,
// Alt+Backspace undoes, and closing with unsaved changes asks first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "windows/msg_window.h"

namespace kit {
class TIndicator;
class TScrollBar;
}  // namespace kit

namespace editor {

class TColorText;
class TMsgEditor;

inline constexpr std::string_view kSaveChangesText =
    "\x03"
    "Do you want save changes?";

class TMsgEditWindow : public TMsgWindow {
 public:
  TMsgEditWindow(const kit::TRect& bounds, std::string_view title, short number,
                 std::size_t bufSize);

  void HandleEvent(kit::TEvent& event) override;

  // Hands the text to the application as app.EditedText and has it stored
  // over message CurrentMsg (cmStoreMsg, carried out at once). Answers
  // whether the packet took it; MsgsModified is set only then.
  virtual bool Save();

  // Puts the whole text in place of the editor's (no undo) and clears the
  // modified mark; the cursor goes to `cursor`.
  void LoadText(std::string_view text, std::size_t cursor = 0);
  // Shows the code of the character at the cursor in the code view.
  void UpdateCharCode();

  TMsgEditor* editor = nullptr;
  kit::TScrollBar* hScrollBar = nullptr;
  kit::TScrollBar* vScrollBar = nullptr;
  kit::TIndicator* indicator = nullptr;
  TColorText* charCode = nullptr;

 protected:
  // Sends `command` to the application and answers whether the message
  // went into the packet (see NoteMessageStored).
  bool sendStore(std::uint16_t command);
};

// "[65  0x41]": the code in decimal left-aligned in three columns and in
// hexadecimal.
std::string CharCodeText(std::uint8_t c);

// Store and Append message say here whether the message went into the
// packet; the window that sent the command reads it.
void NoteMessageStored(bool stored);

}  // namespace editor
