// TEditorFileDialog: the kit's file dialog laid out wider, used by the
// packet commands and by the stored-message import.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/dialog.h"
#include "kit/input_line.h"

namespace editor {

// Option bits.
enum : std::uint16_t {
  fdOKButton = 0x0001,
  fdOpenButton = 0x0002,
  fdReplaceButton = 0x0004,
  fdClearButton = 0x0008,
  fdHelpButton = 0x0010,
  fdNoLoadDir = 0x0100,
};

// Results of the dialog's own buttons.
inline constexpr std::uint16_t cmFileOpen = 800;
inline constexpr std::uint16_t cmFileReplace = 801;
inline constexpr std::uint16_t cmFileClear = 802;

class TEditorFileDialog : public kit::TDialog {
 public:
  TEditorFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
                    std::uint16_t options, std::uint8_t historyId);

  void HandleEvent(kit::TEvent& event) override;
  bool Valid(std::uint16_t command) override;

  // The name typed or chosen.
  std::string FileName() const;

  kit::TInputLine* fileName = nullptr;
  std::string wildCard;
  std::uint8_t historyId = 0;
};

// The name buffer the packet commands share: shown in the dialog's input
// line, and the chosen name comes back in it.
std::string& FileNameBuffer();

// Runs TEditorFileDialog modally on FileNameBuffer() and answers the
// command that ended it (cmFileOpen when a file was chosen).
std::uint16_t ExecFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
                             std::uint16_t options, std::uint8_t historyId);

}  // namespace editor
