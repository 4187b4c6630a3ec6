// TMsgEditWindow: the message editor's window under the header box. The
// text view (TMsgEditor) with both scroll bars, the line:column indicator
// and a view of the code of the character at the cursor on the top frame
// line. F2 stores the text into the packet through the session, Alt+K
// starts a kludge line, Alt+Backspace undoes, and closing with unsaved
// changes asks first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/packet_session.h"
#include "windows/msg_window.h"
#include "windows/scene.h"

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
inline constexpr std::string_view kNotStoredText =
    "\x03"
    "Not enough memory: the message was not stored.";

class TMsgEditWindow : public TMsgWindow {
 public:
  // The editor of message `index` of the session's packet; `draft` holds its
  // header record, attribute word and whether the text shows the message's
  // control lines (its text is the editor's, taken at each save).
  TMsgEditWindow(const kit::TRect& bounds, std::string_view title, short number,
                 std::size_t bufSize, PacketSession& session, SceneFlags& scene, MessageEdit draft,
                 int index);

  void HandleEvent(kit::TEvent& event) override;

  // Stores the text with the draft's header over message `index` through
  // the session. Answers whether the packet took it; a refusal is shown in
  // an error box and changes nothing.
  virtual bool Save();

  // Puts the whole text in place of the editor's (no undo) and clears the
  // modified mark; the cursor goes to `cursor`, the view to the top left.
  // A text larger than the buffer changes nothing and answers false.
  bool LoadText(std::string_view text, std::size_t cursor = 0);
  // Shows the code of the character at the cursor in the code view.
  void UpdateCharCode();

  TMsgEditor* editor = nullptr;
  kit::TScrollBar* hScrollBar = nullptr;
  kit::TScrollBar* vScrollBar = nullptr;
  kit::TIndicator* indicator = nullptr;
  TColorText* charCode = nullptr;

  // Whether the text holds the message's head and tail (the kludges were
  // shown when the window was made). Saves go by this, not by the option
  // as it is at the time: the option can be changed while the window is
  // open, and a text without its control lines stored as if it held them
  // would lose them.
  bool kludgesShown() const { return draft_.kludgesShown; }
  // The message the window stores to.
  int index() const { return index_; }
  // The header record and attribute word the saves store.
  const TMsgHeaderData& header() const { return draft_.header; }
  std::uint16_t attribute() const { return draft_.attribute; }
  void setHeader(const TMsgHeaderData& header, std::uint16_t attribute) {
    draft_.header = header;
    draft_.attribute = attribute;
  }

 protected:
  // The draft with the editor's text, as a save hands it to the session.
  MessageEdit edited() const;
  // Shows the refusal of a store.
  static void reportNotStored();
  // After a save: the text becomes the stored message's text (its head and
  // tail too when `withKludges`), laid out as it was saved, with the view
  // and the cursor kept at the same place of the body. `saved` is the text
  // that was saved, `cursor` where the cursor stood in it; `seenByMoved`
  // says whether SEEN-BY lines of the body went to the tail too. Answers
  // false, changing nothing, when the text does not fit.
  bool reloadStored(std::string_view saved, std::size_t cursor, bool withKludges, bool seenByMoved);

  PacketSession& session_;
  SceneFlags& scene_;
  MessageEdit draft_;
  int index_;
};

// Whether the text holds a line beginning with Ctrl+A.
bool HoldsControlLine(std::string_view text);

// Where the cursor goes when a text whose cursor stood at `cursor` in
// `saved` is replaced by the stored message's text with `head` bytes of
// control lines in front (0 when they are not shown), of `newLength` bytes
// in all: the same place in the body. Lines of the saved text that began
// with Ctrl+A (and with "SEEN-BY: " when `seenByMoved`) went into the head
// or the tail, so they are not counted; a cursor inside one goes to the
// start of the line after it.
std::size_t CursorAfterReload(std::string_view saved, std::size_t cursor, std::size_t head,
                              std::size_t newLength, bool seenByMoved = false);

// "[65  0x41]": the code in decimal left-aligned in three columns and in
// hexadecimal.
std::string CharCodeText(std::uint8_t c);

// The status line's note when a typed character is refused: the message's set cannot
// hold it.
std::string CharRefusedText(char32_t c, const packet::Charset& set);

}  // namespace editor
