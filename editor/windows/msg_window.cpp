#include "windows/msg_window.h"

namespace editor {

const kit::TPalette& TMsgWindow::GetPalette() const {
  // Indexed by the window's palette number; only the first is used.
  static const kit::TPalette table[3] = {
      {8, 9, 10, 11, 12, 13, 14, 15, 130, 131, 132},
      {8, 9, 10, 11, 12, 13, 14, 15, 133, 134, 135},
      {8, 9, 10, 11, 12, 13, 14, 15, 136, 137, 138},
  };
  const int n = palette >= 0 && palette < 3 ? palette : 0;
  return table[n];
}

const kit::TPalette& MsgTextPalette() {
  static const kit::TPalette p{6, 7, 8, 9, 10, 11};
  return p;
}

}  // namespace editor
