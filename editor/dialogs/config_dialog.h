// The "Configuration" dialog: name, address, options, printer device, tear
// line and origin of the configuration record.
#pragma once

#include <array>
#include <cstdint>

#include "kit/dialog.h"
#include "settings/config.h"
#include "settings/settings.h"
#include "settings/short_string.h"
#include "windows/dialog_data.h"

namespace editor {

// The dialog's transfer record, in control order (317 bytes): note that the
// tear line comes before the origin here.
struct TConfigData {
  ShortString<36> name;
  ShortString<32> address;
  RecordWord options;  // the check boxes
  ShortString<80> printer;
  ShortString<80> tear;
  ShortString<80> origin;
};
static_assert(sizeof(TConfigData) == 317);

TConfigData ConfigDataFrom(const TConfigRecord& rec);
// Copies the dialog's values into the record; the address text is parsed.
void ApplyConfigData(const TConfigData& data, TConfigRecord& rec);

std::unique_ptr<kit::TDialog> MakeConfigDialog();

// Runs the dialog on the configuration record; on any result but Cancel the
// record takes the new values and the printer device is closed and, when it
// is named and cfPrinter is set, opened again (a failure is shown with its
// reason). Nothing is written to the file.
void ConfigurationDialog(Settings& settings);

}  // namespace editor
