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

// The palettes in use: modifiable program data, initialised from the
// defaults. The colour dialog, palette files and QUAVERN.INI change them.
AppPalette& PaletteInUse(PaletteMode mode);

// Restores all three tables to their defaults (tests start from here).
void ResetPalettes();

}  // namespace editor
