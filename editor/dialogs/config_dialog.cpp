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

namespace {

template <std::size_t N>
std::size_t put(std::array<std::uint8_t, TConfigData::kSize>& out, std::size_t at,
                const ShortString<N>& s) {
  std::copy(s.stored().begin(), s.stored().end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  return at + N + 1;
}

template <std::size_t N>
std::size_t get(const std::array<std::uint8_t, TConfigData::kSize>& in, std::size_t at,
                ShortString<N>& s) {
  std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), N + 1, s.stored().begin());
  return at + N + 1;
}

}  // namespace

std::array<std::uint8_t, TConfigData::kSize> TConfigData::toBytes() const {
  std::array<std::uint8_t, kSize> out{};
  std::size_t at = put(out, 0, name);
  at = put(out, at, address);
  for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(options >> (8 * i));
  at = put(out, at, printer);
  at = put(out, at, tear);
  put(out, at, origin);
  return out;
}

TConfigData TConfigData::fromBytes(const std::array<std::uint8_t, kSize>& bytes) {
  TConfigData d;
  std::size_t at = get(bytes, 0, d.name);
  at = get(bytes, at, d.address);
  d.options = 0;
  for (int i = 0; i < 4; ++i) d.options |= static_cast<std::uint32_t>(bytes[at++]) << (8 * i);
  at = get(bytes, at, d.printer);
  at = get(bytes, at, d.tear);
  get(bytes, at, d.origin);
  return d;
}

TConfigData ConfigDataFrom(const TConfigRecord& rec) {
  TConfigData d;
  d.name = rec.name;
  d.address = packet::FormatFtnAddr(rec.address, ShortString<32>::kCapacity);
  d.options = rec.options;
  d.printer = rec.printer;
  d.tear = rec.tear;
  d.origin = rec.origin;
  return d;
}

void ApplyConfigData(const TConfigData& data, TConfigRecord& rec) {
  rec.name = data.name;
  rec.address = packet::ParseFtnAddr(data.address.str());
  rec.options = data.options;
  rec.printer = data.printer;
  rec.origin = data.origin;
  rec.tear = data.tear;
}

kit::TDialog* MakeConfigDialog() {
  auto* d = new kit::TDialog(TRect(0, 0, 71, 20), "Configuration");
  d->options |= kit::ofCentered;
  auto* name = new kit::TInputLine(TRect(14, 3, 50, 4), 36);
  d->Insert(name);
  d->Insert(new kit::TLabel(TRect(2, 3, 14, 4), "~Y~our name:", name));
  auto* address = new kit::TInputLine(TRect(17, 5, 36, 6), 32,
                                      std::make_unique<TFieldValidator>(AddressPicture(), true));
  d->Insert(address);
  d->Insert(new kit::TLabel(TRect(2, 5, 17, 6), "Your ~A~ddress:", address));
  d->Insert(new kit::TStaticText(TRect(37, 5, 67, 6), "65535:65535/65535.65535@Domain"));
  d->Insert(new kit::TCheckBoxes(
      TRect(2, 7, 69, 10),
      {"~C~R by words", "~A~sk for exit", "S~h~ow Kludge Strings", "Soun~d~",
       "Auto~S~ave configuration", "Co~l~ored \"Flying Smiles\"", "~P~rinter"}));
  auto* printer = new kit::TInputLine(TRect(46, 11, 58, 12), 80);
  d->Insert(printer);
  d->Insert(new kit::TLabel(TRect(2, 11, 46, 12),
                            "P~r~inter Device (LPT1,LPT2,PRN for example):", printer));
  auto* tear = new kit::TInputLine(TRect(14, 13, 69, 14), 80);
  d->Insert(tear);
  d->Insert(new kit::TLabel(TRect(2, 13, 14, 14), "~T~ear Line:", tear));
  auto* origin = new kit::TInputLine(TRect(11, 14, 69, 15), 80);
  d->Insert(origin);
  d->Insert(new kit::TLabel(TRect(2, 14, 11, 15), "~O~rigin:", origin));
  d->Insert(new kit::TButton(TRect(36, 17, 46, 19), "O~K~", kit::cmOK, kit::bfDefault));
  d->Insert(new kit::TButton(TRect(47, 17, 57, 19), "Cancel", kit::cmCancel, kit::bfNormal));
  name->Select();
  return d;
}

void ConfigurationDialog(Settings& settings) {
  if (!kit::application) return;
  TConfigRecord& config = settings.config;
  auto bytes = ConfigDataFrom(config).toBytes();
  if (ExecDialog(MakeConfigDialog(), bytes) == kit::cmCancel) return;
  ApplyConfigData(TConfigData::fromBytes(bytes), config);
  settings.printer.close();
  if (!config.printer.empty() && (config.options & cfPrinter)) {
    std::string why;
    if (!settings.printer.open(config.printer.str(), &why))
      kit::MessageBox(PrinterOpenErrorText(config.printer.str(), why),
                      kit::mfError | kit::mfOKButton);
  }
}

}  // namespace editor
