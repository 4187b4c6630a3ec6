// The application palette: 132 attribute bytes that every view's colour
// indices finally map into: the kit's 127 standard entries and the
// program's own five. Three tables ship with the program, one per palette
// mode; they are the one store of colours: the application answers the one
// of the current mode, views map their indices through it when they draw,
// and the colour dialog, palette files and QUAVERN.INI change it in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace editor {

inline constexpr std::size_t kAppPaletteSize = 132;
using AppPalette = std::array<std::uint8_t, kAppPaletteSize>;

enum class PaletteMode : int { Color = 0, BlackWhite = 1, Monochrome = 2 };

// The program's own entries behind the kit's 127 standard ones (1-based).
inline constexpr int kPalContext = 128;
inline constexpr int kPalInfolistAddrLine = 129;
inline constexpr int kPalOriginLine = 130;
inline constexpr int kPalKludges = 131;
inline constexpr int kPalQuotedText = 132;

// The factory defaults of each mode.
const AppPalette& DefaultPalette(PaletteMode mode);

// The palettes in use, one per mode: initialised from the defaults; the
// colour dialog, palette files and QUAVERN.INI change them.
class Palettes {
 public:
  AppPalette& inUse(PaletteMode mode) { return tables_[static_cast<int>(mode)]; }
  const AppPalette& inUse(PaletteMode mode) const { return tables_[static_cast<int>(mode)]; }

 private:
  AppPalette tables_[3] = {DefaultPalette(PaletteMode::Color),
                           DefaultPalette(PaletteMode::BlackWhite),
                           DefaultPalette(PaletteMode::Monochrome)};
};

// Reads a palette file (*.PAL: the raw entries 1..132, one byte each, no
// header) straight into `pal`. A short file changes only the entries its
// bytes reach; the rest keep their values, as stored palettes may rely on
// it. False, with `pal` untouched, when the file cannot be opened for
// reading or is not a regular file (a directory, a FIFO or a device is
// refused without waiting on it). `got`, when given, receives the number of
// bytes used.
bool ReadPaletteFile(const std::string& path, AppPalette& pal, std::size_t* got = nullptr);

}  // namespace editor
