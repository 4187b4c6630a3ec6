/*
 * Joins the two halves of the address picture and gives the picture validator a silent
 * completeness check and its fixed error box.
 */
#include "windows/field_validator.h"

#include "kit/msgbox.h"

namespace editor {

std::string AddressPicture() {
  std::string pic(kAddressPicturePart1);
  pic += kAddressPicturePart2;
  return pic;
}

bool TFieldValidator::complete(const std::string& text) const {
  std::string s = text;
  // Only prComplete counts, so text that is valid so far but unfinished answers false.
  return Picture(s, false) == kit::prComplete;
}

void TFieldValidator::Error() {
  kit::MessageBox(kFieldErrorText, kit::mfError | kit::mfOKButton);
}

}  // namespace editor
