// The program's error box: the kit's message box in error style with an OK
// button, its text centred.
#pragma once

#include <string_view>

namespace editor {

// Shows `text` (put behind the kit's centring mark) and waits for OK.
void ErrorBox(std::string_view text);

}  // namespace editor
