// Input validators for input lines: the base TValidator and the picture
// validator TPXPictureValidator with Turbo Vision's picture language.
//
// Picture characters:
//   #  a digit              ?  a letter             &  a letter, made upper case
//   !  any character, made upper case               @  any character
//   *  repetition: "*3#" three digits, "*#" any number of digits
//   {} a group              [] an optional group    ,  alternatives
//   ;  the next character is taken literally
// Every other character is a literal. Literals match case-insensitively (the
// picture's spelling replaces the typed one) and a typed space stands for the
// literal expected at that place. With automatic fill, literals that must come
// next are appended as soon as the input leaves no other choice
// ("22222" becomes "22222:" under "{#[#][#][#][#]}:...").
// Letters are the ASCII letters; bytes from 0x80 up match only "@" and "!".
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// TValidator::status
enum : std::uint16_t {
  vsOk = 0,
  vsSyntax = 1,  // the validator's own description (a picture) is malformed
};

// TValidator::options
enum : std::uint16_t {
  voFill = 0x0001,      // complete literals automatically while typing
  voTransfer = 0x0002,  // the validator converts the field's data on transfer
  voOnAppend = 0x0004,  // the input line checks input only when typing at the end
};

class TValidator {
 public:
  virtual ~TValidator() = default;

  // Reports invalid data to the user; the base reports nothing.
  virtual void Error() {}
  // Checks text while it is typed; may change it (case, automatic fill) unless
  // suppressFill is set. False means the last edit must be refused.
  virtual bool IsValidInput(std::string& s, bool suppressFill);
  // Checks finished text.
  virtual bool IsValid(const std::string& s);
  // IsValid, and Error() when the text is not valid.
  bool Valid(const std::string& s);

  std::uint16_t status = vsOk;
  std::uint16_t options = 0;
};

enum TPicResult {
  prComplete,      // the text fills the picture
  prIncomplete,    // the text is a correct beginning; more is needed
  prEmpty,         // no text
  prError,         // the text cannot match
  prSyntax,        // the picture is malformed
  prAmbiguous,     // complete, yet more could follow (reported as prComplete)
  prIncompNoFill,  // incomplete, and the next literal must not be filled in
};

class TPXPictureValidator : public TValidator {
 public:
  TPXPictureValidator(std::string picture, bool autoFill);

  bool IsValidInput(std::string& s, bool suppressFill) override;
  // True for text that completes the picture. Empty text is refused, as it
  // completes no picture, unless setAllowEmpty(true) was called.
  bool IsValid(const std::string& s) override;

  // Matches input against the picture, normalising it in place (case forcing,
  // literal spelling, and with autoFill the literals that must follow).
  // Returns prComplete, prIncomplete, prEmpty, prError or prSyntax.
  TPicResult Picture(std::string& input, bool autoFill) const;
  // True when the picture is well formed.
  bool SyntaxCheck() const;

  const std::string& picture() const { return pic_; }
  void setAllowEmpty(bool allow) { allowEmpty_ = allow; }

 private:
  std::string pic_;
  bool allowEmpty_ = false;
};

}  // namespace kit
