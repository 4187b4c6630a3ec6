// TEditorFileDialog: the kit's file dialog laid out wider, used by the
// packet commands and by the stored-message import.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/file_dialog.h"
#include "settings/short_string.h"

namespace editor {

class TEditorFileDialog : public kit::TFileDialog {
 public:
  // Options are the kit's fdXXX bits; historyId names the input line's
  // history list.
  TEditorFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
                    std::uint16_t options, std::uint8_t historyId);
  void Done() override;
};

// The dialog's record: the name, up to 255 characters.
using FileNameRecord = ShortString<255>;
static_assert(sizeof(FileNameRecord) == 256);

// Runs TEditorFileDialog modally with `name` in its input line and answers
// the command that ended it (kit::cmFileOpen when a file was chosen); the
// chosen name (a full path) comes back in `name`, which a cancelled dialog
// leaves as it was.
std::uint16_t ExecFileDialog(std::string& name, std::string_view wildcard, std::string_view title,
                             std::string_view inputLabel, std::uint16_t options,
                             std::uint8_t historyId);

}  // namespace editor
