// Transfer records checked by size. A dialog's controls read and write
// DataSize() bytes of a record, in control order; a record of another size
// would be read or written past its end. These helpers refuse such a record
// where the dialog is used: the dialog does not run, nothing is transferred,
// and a box names the mismatch, so a wrong record fails at once in tests
// instead of quietly on a user's screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/dialog.h"

namespace editor {

// The box text for a record of `given` bytes handed to a view that takes
// `taken` (with the centring marks).
std::string DataSizeErrorText(std::size_t taken, std::size_t given);

// True when `view` takes exactly record.size() bytes; otherwise shows the box.
bool DataSizeMatches(kit::TView& view, std::size_t size);

// Runs `d` modally with `record` as its data (in, and out unless cancelled)
// and destroys it; answers the command that ended it. A size mismatch
// destroys the dialog unrun and answers kit::cmCancel.
std::uint16_t ExecDialog(kit::TDialog* d, std::span<std::uint8_t> record);

// SetData and GetData of a modeless view, after the same check; false (and
// nothing transferred) on a mismatch.
bool SetViewData(kit::TView& view, std::span<std::uint8_t> record);
bool GetViewData(kit::TView& view, std::span<std::uint8_t> record);

}  // namespace editor
