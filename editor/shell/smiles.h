// "Flying Smiles": the figures of the screen saver and their arithmetic,
// apart from any screen. 41 smiley faces start scattered over the field and
// fly out from the centre, faster and faster, each restarting near the
// centre when it leaves the field.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/direct_console.h"

namespace editor {

inline constexpr int kSmileCount = 41;
inline constexpr char kSmileEyes[] = ":8;|&%=B96S";
inline constexpr char kSmileMouths[] = "])";
// White on black: the screen's and an uncoloured face's attribute.
inline constexpr std::uint8_t kSmileWhite = 0x0F;

struct Smile {
  char face[2] = {':', ')'};
  double x = 0, y = 0, z = 1;
  std::uint8_t color = 15;
};

class SmileField {
 public:
  // `random` gives numbers uniform in [0, 1). With `colored`, each face gets
  // a colour uniform in 0..15.
  SmileField(bool colored, std::function<double()> random);

  // One frame: every figure moves (X := X/Z, Y := Y/Z, Z := Z - 0.003) and
  // restarts near the centre when it has left the field.
  void Step();
  const std::vector<Smile>& figures() const { return figures_; }

 private:
  int pick(int n);
  std::function<double()> random_;
  std::vector<Smile> figures_;
};

// Where the faces of one frame are drawn on a screen of `size` cells. A
// figure goes to column round(X) + centre.x, row round(Y) + centre.y, where
// the centre is column 38, row 12 on 80x25 (counted from 1); a position off the screen leaves the
// face where the cursor stands, just after the face before it. With `colored`, a face is drawn in
// its colour, otherwise white; on black.
std::vector<kit::ConsoleText> SmilesFrame(const std::vector<Smile>& figures, kit::TPoint size,
                                          bool colored);

}  // namespace editor
