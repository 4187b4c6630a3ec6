/*
 * Shows the given text centred in an error-style message box with an OK button.
 */
#include "windows/error_box.h"

#include <string>

#include "kit/msgbox.h"

namespace editor {

void ErrorBox(std::string_view text) {
  kit::MessageBox("\x03" + std::string(text), kit::mfError | kit::mfOKButton);
}

}  // namespace editor
