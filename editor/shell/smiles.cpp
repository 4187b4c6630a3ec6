/*
 * Holds the smiley figures and moves them on a field centred on zero, with the random source
 * passed in so the motion can be repeated.
 */
#include "shell/smiles.h"

#include <cmath>

namespace editor {

SmileField::SmileField(bool colored, std::function<double()> random) : random_(std::move(random)) {
  figures_.resize(kSmileCount);
  for (Smile& s : figures_) {
    // pick(11) indexes the eleven eye characters of kSmileEyes, which leaves out the terminating
    // null; pick(2) does the same for the mouths.
    s.face[0] = kSmileEyes[pick(11)];
    s.face[1] = kSmileMouths[pick(2)];
    // Start positions fall in [-40, 40) by [-20, 20) with z at 1.15, so the first steps draw
    // figures inward before z drops below 1.
    s.x = random_() * 80 - 40;
    s.y = random_() * 40 - 20;
    s.z = 1.15;
    if (colored) s.color = static_cast<std::uint8_t>(pick(16));
  }
}

int SmileField::pick(int n) {
  // Clamped, because a random source outside [0, 1) could otherwise index past the table.
  const int i = static_cast<int>(random_() * n);
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

void SmileField::Step() {
  for (Smile& s : figures_) {
    s.x /= s.z;
    s.y /= s.z;
    s.z -= 0.003;
    // For example, x = 10 and z = 0.5 give x = 20, so once z is below 1 each step pushes figures
    // outward faster. A figure restarts when it leaves the 40 by 13 field, sits exactly at the
    // centre where division would never move it, or reaches z of exactly 0.
    if (std::fabs(s.x) > 40 || std::fabs(s.y) > 13 || (s.x == 0 && s.y == 0) || s.z == 0) {
      s.x = random_() * 3 - 1.5;
      s.y = random_() * 2 - 1;
      s.z = 1;
    }
  }
}

std::vector<kit::ConsoleText> SmilesFrame(const std::vector<Smile>& figures, kit::TPoint size,
                                          bool colored) {
  std::vector<kit::ConsoleText> out;
  out.reserve(figures.size());
  // On 80x25 the centre is column 38 and row 12 counted from 1.
  const int cx = size.x / 2 - 3, cy = size.y / 2 - 1;
  kit::TPoint cursor{0, 0};
  for (const Smile& s : figures) {
    // Rounded as the x87 does by default: halves to the even neighbour.
    const int col = static_cast<int>(std::nearbyint(s.x)) + cx;
    const int row = static_cast<int>(std::nearbyint(s.y)) + cy;
    // An off-screen figure keeps the running cursor, which moves two columns after each face; if
    // the first figure is off screen it is drawn at (0, 0).
    if (col >= 0 && col < size.x && row >= 0 && row < size.y) cursor = {col, row};
    out.push_back({cursor, std::string(s.face, 2), colored ? s.color : kSmileWhite});
    cursor.x += 2;
  }
  return out;
}

}  // namespace editor
