// TInputLine: one line of editable text with scrolling, selection, insert and
// overwrite modes and an optional validator. Data: a string of maxLen bytes
// with a length byte in front (maxLen + 1 bytes, NUL-padded). The bytes are the program's
// own (OEM) text unless a TextSet is given: then they are text of that set, drawn, moved
// through and deleted by whole characters, and a typed character is stored in the set (one
// it cannot hold is refused with the bell).
#pragma once

#include <memory>
#include <string>

#include "kit/text_set.h"
#include "kit/validator.h"
#include "kit/view.h"

namespace kit {

class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, int maxLen, std::unique_ptr<TValidator> validator = nullptr);

  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  bool Valid(std::uint16_t command) override;
  std::size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;

  void SelectAll(bool enable);
  void SetValidator(std::unique_ptr<TValidator> v);
  TValidator* validator() const { return validator_.get(); }

  std::string data;
  int maxLen;
  const TextSet* textSet = nullptr;
  int curPos = 0;
  int firstPos = 0;
  int selStart = 0;
  int selEnd = 0;

 private:
  bool canScroll(int delta) const;
  // The columns the data's bytes from..to take on the screen.
  int columns(int from, int to) const;
  // The byte where the character after (before) pos begins.
  int nextPos(int pos) const;
  int prevPos(int pos) const;
  // Puts a typed character at the cursor; false when the key types nothing.
  bool typeChar(const TEvent& event);
  int mousePos(const TEvent& e) const;
  void deleteSelect();
  void adjustSelectBlock();
  bool checkValid(bool noAutoFill);
  void saveState();
  void restoreState();

  std::unique_ptr<TValidator> validator_;
  int anchor_ = 0;
  std::string oldData_;
  int oldCurPos_ = 0, oldFirstPos_ = 0, oldSelStart_ = 0, oldSelEnd_ = 0;
};

}  // namespace kit
