/*
 * Converts between the stored configuration record and the dialog's transfer record, builds the
 * "Configuration" dialog and runs it. The order is ConfigDataFrom, ExecDialog, then
 * ApplyConfigData only when the result is not Cancel, and then the printer device is reopened to
 * match the new values. The address travels as text in the dialog and is formatted and parsed at
 * the two ends.
 */
#include "dialogs/config_dialog.h"

#include <algorithm>

#include "kit/button.h"
#include "kit/cluster.h"
#include "kit/input_line.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/static_text.h"
#include "settings/printer.h"
#include "windows/dialog_data.h"
#include "windows/field_validator.h"

namespace editor {

using kit::TRect;

TConfigData ConfigDataFrom(const TConfigRecord& rec) {
  TConfigData d;
  d.name = rec.name;
  // The address becomes text no longer than the 32 characters the transfer field can hold.
  d.address = packet::FormatFtnAddr(rec.address, ShortString<32>::kCapacity);
  d.options.set(rec.options);
  d.printer = rec.printer;
  d.tear = rec.tear;
  d.origin = rec.origin;
  return d;
}

void ApplyConfigData(const TConfigData& data, TConfigRecord& rec) {
  rec.name = data.name;
  // The edited address text is parsed back into the record's address form.
  rec.address = packet::ParseFtnAddr(data.address.str());
  rec.options = data.options.value();
  rec.printer = data.printer;
  rec.origin = data.origin;
  rec.tear = data.tear;
}

// The controls that carry data are inserted in TConfigData's field order: name, address, check
// boxes, printer, tear, origin. Labels and static text lie between them. Reordering those data
// controls would misalign the transfer record.
std::unique_ptr<kit::TDialog> MakeConfigDialog() {
  using std::make_unique;
  auto d = make_unique<kit::TDialog>(TRect(0, 0, 71, 20), "Configuration");
  d->options |= kit::ofCentered;
  auto* name = d->Insert(make_unique<kit::TInputLine>(TRect(14, 3, 50, 4), 36));
  d->Insert(make_unique<kit::TLabel>(TRect(2, 3, 14, 4), "~Y~our name:", name));
  auto* address = d->Insert(make_unique<kit::TInputLine>(
      TRect(17, 5, 36, 6), 32, make_unique<TFieldValidator>(AddressPicture(), true)));
  d->Insert(make_unique<kit::TLabel>(TRect(2, 5, 17, 6), "Your ~A~ddress:", address));
  // A static example of the longest address form, shown beside the input line.
  d->Insert(make_unique<kit::TStaticText>(TRect(37, 5, 67, 6), "65535:65535/65535.65535@Domain"));
  d->Insert(make_unique<kit::TCheckBoxes>(
      TRect(2, 7, 69, 10),
      std::vector<std::string>{"~C~R by words", "~A~sk for exit", "S~h~ow Kludge Strings",
                               "Soun~d~", "Auto~S~ave configuration", "Co~l~ored \"Flying Smiles\"",
                               "~P~rinter"}));
  auto* printer = d->Insert(make_unique<kit::TInputLine>(TRect(46, 11, 58, 12), 80));
  d->Insert(make_unique<kit::TLabel>(TRect(2, 11, 46, 12),
                                     "P~r~inter Device (LPT1,LPT2,PRN for example):", printer));
  auto* tear = d->Insert(make_unique<kit::TInputLine>(TRect(14, 13, 69, 14), 80));
  d->Insert(make_unique<kit::TLabel>(TRect(2, 13, 14, 14), "~T~ear Line:", tear));
  auto* origin = d->Insert(make_unique<kit::TInputLine>(TRect(11, 14, 69, 15), 80));
  d->Insert(make_unique<kit::TLabel>(TRect(2, 14, 11, 15), "~O~rigin:", origin));
  d->Insert(make_unique<kit::TButton>(TRect(36, 17, 46, 19), "O~K~", kit::cmOK, kit::bfDefault));
  d->Insert(
      make_unique<kit::TButton>(TRect(47, 17, 57, 19), "Cancel", kit::cmCancel, kit::bfNormal));
  // The name line holds the focus when the dialog opens.
  name->Select();
  return d;
}

void ConfigurationDialog(Settings& settings) {
  if (!kit::application) return;
  TConfigRecord& config = settings.config;
  TConfigData data = ConfigDataFrom(config);
  // Cancel returns before anything is copied, so the record keeps its old values.
  if (ExecDialog(MakeConfigDialog(), data) == kit::cmCancel) return;
  ApplyConfigData(data, config);
  // The device is closed on every accepted run, so a renamed device or a cleared printer option
  // takes effect.
  settings.printer.close();
  // The device is reopened only when it is named and cfPrinter is set. If the open fails, the
  // reason is shown, but the record still keeps the new values.
  if (!config.printer.empty() && (config.options & cfPrinter)) {
    std::string why;
    if (!settings.printer.open(config.printer.str(), &why))
      kit::MessageBox(PrinterOpenErrorText(config.printer.str(), why),
                      kit::mfError | kit::mfOKButton);
  }
}

}  // namespace editor
