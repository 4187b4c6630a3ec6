// TFieldValidator: the picture validator of every picture-checked input line
// of the editor (addresses, the packet date, the product version). Its only
// change to the kit's validator is the error box.
#pragma once

#include <string>
#include <string_view>

#include "kit/validator.h"

namespace editor {

// FTN address: zone, ":", net, "/", node of 1 to 5 digits each, then an
// optional point (any one character and up to five digits) and up to nine
// further characters for "@" and the domain.
inline constexpr std::string_view kAddressPicturePart1 =
    "{#[#][#][#][#]}:{#[#][#][#][#]}/{#[#][#][#][#][[@][#][#][#][#][#]][@]";
inline constexpr std::string_view kAddressPicturePart2 = "[@][@][@][@][@][@][@][@]}";
std::string AddressPicture();

// The packet date, "21/10/2000 00:25:46".
inline constexpr std::string_view kPktDatePicture = "{#[#]}/{#[#]}/{#[#][##]} {#[#]}:{#[#]}:{#[#]}";

// A product revision, "XXX.XXX".
inline constexpr std::string_view kVersionPicture = "{#[[#][#].#[#][#]]}";

// The box text, with the centring mark in front.
inline constexpr std::string_view kFieldErrorText = "\x03Incorect data in that field detected!";

class TFieldValidator : public kit::TPXPictureValidator {
 public:
  using kit::TPXPictureValidator::TPXPictureValidator;
  // Shows "Incorect data in that field detected!" (error box, OK button).
  void Error() override;
  // True when the text fills the picture; no box.
  bool complete(const std::string& text) const;
};

}  // namespace editor
