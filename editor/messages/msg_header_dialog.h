// The header dialog of the message editor and of a new message: names,
// addresses, subject and area in input lines, the attribute flags toggled
// with Alt keys (Alt+P Private, Alt+C Crash ...) and their names shown in
// the dialog; and the "Attributes" window below it that lists those keys.
#pragma once

#include "packet/charset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/dialog.h"
#include "windows/scene.h"

namespace editor {

class TColorText;
class TTextWindow;

class TMsgHeaderDialog : public kit::TDialog {
 public:
  // At (0,0)-(80,7), closing only, with every control (see the .cpp); it
  // edits the attribute word `attribute`, which must outlive it. With a set, the names,
  // subject and area are text of that set (typed characters stored in it).
  TMsgHeaderDialog(std::string_view title, std::uint16_t& attribute,
                   const packet::Charset* set = nullptr);

  // An attribute key flips its bit in the attribute word and shows the
  // names anew, then goes on to the dialog; Down and Up move like Tab and
  // Shift+Tab.
  void HandleEvent(kit::TEvent& event) override;

  // The names of the attribute word.
  TColorText* attrNames = nullptr;
  // The input lines, for focusing: from, origAddr, to, destAddr, subject, area.
  kit::TView* fromLine = nullptr;
  kit::TView* toLine = nullptr;

 private:
  std::uint16_t& attribute_;
};

// The attribute bit an Alt key toggles (0 for any other key).
std::uint16_t AttrKeyBit(std::uint16_t keyCode);

// The six 75-character lines of the key list, each ended by CR LF.
std::string AttributeKeyListText();

// The "Attributes" window at (0,8)-(80,23) listing the keys; not inserted.
std::unique_ptr<TTextWindow> MakeAttributeListWindow(SceneFlags& scene);

}  // namespace editor
