#include "settings/palettes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "kit/palette.h"

namespace editor {
namespace {

static_assert(kAppPaletteSize == kit::standardPaletteSize + 5);

// The shipped tables: the kit's standard entries of the mode, then the
// program's own 128 to 132 (Context, Infolist AddrLine, Origin line,
// Kludges, Quoted text).
AppPalette shipped(PaletteMode mode) {
  static constexpr std::uint8_t kOwn[3][5] = {
      {0x78, 0x74, 0x87, 0x07, 0x8E},  // colour
      {0x70, 0x74, 0x07, 0x0F, 0x07},  // black and white
      {0x70, 0x7F, 0x07, 0x0F, 0x70},  // monochrome
  };
  const std::uint8_t* own = kOwn[static_cast<int>(mode)];
  const kit::TPalette p =
      kit::AppPaletteWith(static_cast<int>(mode), {own[0], own[1], own[2], own[3], own[4]});
  AppPalette out{};
  std::copy_n(p.bytes().begin(), std::min(p.bytes().size(), out.size()), out.begin());
  return out;
}

const AppPalette kDefaults[3] = {shipped(PaletteMode::Color), shipped(PaletteMode::BlackWhite),
                                 shipped(PaletteMode::Monochrome)};

AppPalette g_in_use[3] = {kDefaults[0], kDefaults[1], kDefaults[2]};

}  // namespace

const AppPalette& DefaultPalette(PaletteMode mode) {
  return kDefaults[static_cast<int>(mode)];
}

AppPalette& PaletteInUse(PaletteMode mode) {
  return g_in_use[static_cast<int>(mode)];
}

bool ReadPaletteFile(const std::string& path, AppPalette& pal, std::size_t* got) {
  if (got) *got = 0;
  // Non-blocking, so that a FIFO without a writer does not hold the
  // program; whatever is not a regular file is then turned away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  AppPalette bytes{};
  std::size_t n = 0;
  while (n < bytes.size()) {
    const ssize_t r = ::read(fd, bytes.data() + n, bytes.size() - n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    n += static_cast<std::size_t>(r);
  }
  ::close(fd);
  std::copy_n(bytes.begin(), n, pal.begin());
  if (got) *got = n;
  return true;
}

void ResetPalettes() {
  for (int i = 0; i < 3; ++i) g_in_use[i] = kDefaults[i];
}

}  // namespace editor
