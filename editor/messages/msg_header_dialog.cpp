/*
 * Builds the header dialog of the message editor and a new message, and the "Attributes" window
 * that lists its keys. The dialog holds a reference to the caller's attribute word: each attribute
 * key is looked up in kAttrKeys through AttrKeyBit, its bit is flipped in that word, and the
 * TColorText of names is redrawn from it. The name lines refuse input longer than kNameStored, and
 * the address lines accept an empty value. AttributeKeyListText pads each key list entry with
 * blanks so that every line has the same width, and MakeAttributeListWindow shows that text and
 * places the window in the scene.
 */
#include "messages/msg_header_dialog.h"

#include "windows/charset_text.h"

#include <array>
#include <memory>

#include "kit/button.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/input_line.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "kit/static_text.h"
#include "kit/validator.h"
#include "packet/ftn.h"
#include "session/msg_header_data.h"
#include "windows/color_text.h"
#include "windows/field_validator.h"
#include "windows/scene_layout.h"
#include "windows/text_window.h"

namespace editor {

namespace {

using kit::TRect;

// Application palette entry of the attribute names ("Context").
constexpr std::uint8_t kAttrNamesEntry = 128;

// One Alt key and the single attribute bit it flips; no bit is 0, because 0 means "no attribute
// key" to callers.
struct AttrKey {
  std::uint16_t keyCode;
  std::uint16_t bit;
};

constexpr std::array<AttrKey, 12> kAttrKeys{{
    {kit::kbAltP, 0x0001},  // Private
    {kit::kbAltC, 0x0002},  // Crash
    {kit::kbAltA, 0x0010},  // Attach
    {kit::kbAltT, 0x0020},  // Transit
    {kit::kbAltO, 0x0040},  // Orphan
    {kit::kbAltK, 0x0080},  // Kill/sent
    {kit::kbAltH, 0x0200},  // Hold
    {kit::kbAltF, 0x0800},  // Freq
    {kit::kbAltQ, 0x1000},  // RRq
    {kit::kbAltR, 0x2000},  // RRc
    {kit::kbAltW, 0x4000},  // ARq
    {kit::kbAltU, 0x8000},  // URq
}};

// An empty address is allowed: it stands for the zero address (a message
// whose zone is 0 shows an empty field, and must still be editable).
std::unique_ptr<TFieldValidator> AddressValidator() {
  // The address picture checks what is typed; setAllowEmpty lets an empty field through as well.
  auto v = std::make_unique<TFieldValidator>(AddressPicture(), true);
  v->setAllowEmpty(true);
  return v;
}

// An entry of the key list: the name, blanks, the key ending in column `end`.
std::string Entry(std::string_view name, std::string_view key, std::size_t end) {
  std::string s(name);
  // Pads with blanks only when name and key are shorter than `end`. For example, " Private" (8)
  // and "<Alt+P>" (7) with end 36 get 21 blanks, 36 in all. When the two are equal to `end` or
  // longer, nothing is added and the entry keeps their full length.
  if (s.size() + key.size() < end) s.append(end - s.size() - key.size(), ' ');
  return s + std::string(key);
}

}  // namespace

std::uint16_t AttrKeyBit(std::uint16_t keyCode) {
  // A linear search of the twelve keys that returns the first match.
  for (const AttrKey& k : kAttrKeys) {
    if (k.keyCode == keyCode) return k.bit;
  }
  return 0;
}

namespace {

// Refuses input longer than the message field stores: a name field of the
// record holds 36 characters, the message's 35 and its NUL.
class TLengthValidator : public kit::TValidator {
 public:
  explicit TLengthValidator(std::size_t limit) : limit_(limit) {}
  // Both the check while typing and the final check compare the byte count with the limit, so a
  // paste that is too long is refused as a whole.
  bool IsValidInput(std::string& s, bool) override { return s.size() <= limit_; }
  bool IsValid(const std::string& s) override { return s.size() <= limit_; }

 private:
  std::size_t limit_;
};

std::unique_ptr<kit::TInputLine> NameLine(const TRect& bounds) {
  // The line's own maximum is kMsgNameMax, while the validator holds the text to kNameStored
  // bytes.
  return std::make_unique<kit::TInputLine>(bounds, static_cast<int>(kMsgNameMax),
                                           std::make_unique<TLengthValidator>(kNameStored));
}

}  // namespace

TMsgHeaderDialog::TMsgHeaderDialog(std::string_view title, std::uint16_t& attribute,
                                   const packet::Charset* set)
    : kit::TDialog(TRect(0, 0, 80, 7), title), attribute_(attribute) {
  // Only the close flag: the dialog cannot be moved or resized.
  flags = kit::wfClose;
  auto* from = Insert(NameLine(TRect(12, 1, 40, 2)));
  Insert(std::make_unique<kit::TLabel>(TRect(2, 1, 11, 2), "From   :", from));
  auto* orig = Insert(std::make_unique<kit::TInputLine>(
      TRect(51, 1, 78, 2), static_cast<int>(kMsgAddrMax), AddressValidator()));
  Insert(std::make_unique<kit::TLabel>(TRect(40, 1, 50, 2), "OrigAddr:", orig));
  auto* to = Insert(NameLine(TRect(12, 2, 40, 3)));
  Insert(std::make_unique<kit::TLabel>(TRect(2, 2, 11, 3), "To     :", to));
  auto* dest = Insert(std::make_unique<kit::TInputLine>(
      TRect(51, 2, 78, 3), static_cast<int>(kMsgAddrMax), AddressValidator()));
  Insert(std::make_unique<kit::TLabel>(TRect(40, 2, 50, 3), "DestAddr:", dest));
  auto* subject = Insert(
      std::make_unique<kit::TInputLine>(TRect(12, 3, 78, 4), static_cast<int>(kMsgSubjectMax)));
  Insert(std::make_unique<kit::TLabel>(TRect(2, 3, 11, 4), "Subject:", subject));
  auto* area =
      Insert(std::make_unique<kit::TInputLine>(TRect(12, 4, 68, 5), static_cast<int>(kMsgAreaMax)));
  Insert(std::make_unique<kit::TLabel>(TRect(2, 4, 11, 5), "AREA   :", area));
  Insert(std::make_unique<kit::TButton>(TRect(69, 4, 79, 6), "OK", kit::cmOK, kit::bfDefault));
  // The names start from the attribute word as it is when the dialog is built; HandleEvent keeps
  // them current afterwards.
  attrNames = Insert(std::make_unique<TColorText>(TRect(2, 5, 68, 6), packet::AttrText(attribute_),
                                                  kAttrNamesEntry));
  // Exposed so that the caller can put the focus on a line before executing the dialog.
  fromLine = from;
  toLine = to;
  // Only the two names, the subject and the area take the message's set; the address lines keep
  // the default text handling.
  if (set)
    for (kit::TInputLine* line : {from, to, subject, area}) line->textSet = &TextSetOf(*set);
}

void TMsgHeaderDialog::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evKeyDown) {
    // A nonzero bit means an attribute key. The event is not cleared, so the dialog's base handler
    // still receives it after the bit is flipped.
    if (const std::uint16_t bit = AttrKeyBit(event.keyDown.keyCode)) {
      attribute_ ^= bit;
      if (attrNames) {
        attrNames->Text = packet::AttrText(attribute_);
        attrNames->DrawView();
      }
    } else if (event.keyDown.keyCode == kit::kbDown) {
      // Rewritten before the base handler sees it, so the arrow keys move the focus between
      // controls in Tab order.
      event = kit::TEvent::key(kit::kbTab);
    } else if (event.keyDown.keyCode == kit::kbUp) {
      event = kit::TEvent::key(kit::kbShiftTab);
    }
  }
  kit::TDialog::HandleEvent(event);
}

std::string AttributeKeyListText() {
  static constexpr std::array<std::array<std::string_view, 4>, 6> rows{{
      {" Private", "<Alt+P>", "Crash", "<Alt+C>"},
      {" Kill", "<Alt+K>", "Hold", "<Alt+H>"},
      {" Transit", "<Alt+T>", "Attach", "<Alt+A>"},
      {" Freq", "<Alt+F>", "Orphan", "<Alt+O>"},
      {" RRc", "<Alt+R>", "RRq", "<Alt+Q>"},
      {" URq", "<Alt+U>", "ARq", "<Alt+W>"},
  }};
  // The separator is "  │  " with the OEM single vertical line.
  static constexpr std::string_view kSeparator = "  \xB3  ";
  // Each row is two entries joined by the separator. The left entry ends in column 36, and the
  // right one ends so that the line totals 75: 75 - 36 - 5 = 34, and "Crash" + "<Alt+C>" (12) gets
  // 22 blanks.
  std::string text;
  for (const auto& r : rows) {
    const std::string left = Entry(r[0], r[1], 36);
    text += left;
    text += kSeparator;
    text += Entry(r[2], r[3], 75 - left.size() - kSeparator.size());
    text += "\r\n";
  }
  return text;
}

std::unique_ptr<TTextWindow> MakeAttributeListWindow(SceneFlags& scene) {
  std::unique_ptr<TTextWindow> w =
      MakeTextWindow(TRect(0, 8, 80, 23), "Attributes", kit::wfClose, TRect(1, 1, 78, 14), 2000,
                     AttributeKeyListText(), scene);
  // Gray palette, so that the list stands apart from the dialog above it.
  w->palette = kit::wpGrayWindow;
  // Placed against the desktop's size, or against kClassicDesktop when there is no desktop yet.
  PlaceInScene(*w, ScenePart::AttributeList, kit::deskTop ? kit::deskTop->size : kClassicDesktop);
  return w;
}

}  // namespace editor
