/*
 * Builds the "FileName to save" dialog and the "Warning" boxes from the kit's dialog classes and
 * runs them modally. RunSaveNameDialog copies the shared TSaveNameRecord into a fixed-size record
 * laid out as the controls read and write it, runs the dialog, then copies the record back. Both
 * warning boxes are built by AskWarning and differ only in their two lines and their buttons.
 */
#include "exchange/save_dialogs.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>

#include "kit/button.h"
#include "kit/cluster.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/dialog.h"
#include "kit/input_line.h"
#include "kit/program.h"
#include "kit/static_text.h"
#include "settings/short_string.h"
#include "windows/dialog_data.h"

namespace editor {

namespace {

// The longest name the input line takes, and the capacity of the ShortString records.
constexpr int kNameMax = 255;

std::unique_ptr<kit::TDialog> centred(const kit::TRect& r, std::string_view title) {
  auto d = std::make_unique<kit::TDialog>(r, title);
  d->options |= kit::ofCentered;
  return d;
}

// The records as the controls take them: the name (a length byte and 255
// characters), then, for the text file, the check boxes' 32-bit value.
using MsgFileNameRecord = ShortString<kNameMax>;
// Dialog data is exchanged as raw bytes in control order, so the name record must be exactly a
// length byte plus 255 characters.
static_assert(sizeof(MsgFileNameRecord) == 256);
struct TextFileNameRecord {
  ShortString<kNameMax> name;
  RecordWord withHeader;
};
// 256 name bytes plus the 4-byte check-box value with no padding between them gives 260.
static_assert(sizeof(TextFileNameRecord) == 260);

}  // namespace

// An empty name or a pattern such as "*.txt" is refused; the export and write commands then return
// without writing.
bool UsableSaveName(std::string_view name) {
  return !name.empty() && name.find_first_of("*?") == std::string_view::npos;
}

std::uint16_t RunSaveNameDialog(TSaveNameRecord& rec, bool withHeaderBox) {
  auto d = centred(kit::TRect(0, 0, 60, 6), "FileName to save");
  auto* input = d->Insert(std::make_unique<kit::TInputLine>(kit::TRect(8, 1, 58, 2), kNameMax));
  d->Insert(std::make_unique<kit::TLabel>(kit::TRect(1, 1, 7, 2), "~F~ile:", input));
  if (withHeaderBox) {
    d->Insert(std::make_unique<kit::TCheckBoxes>(kit::TRect(3, 3, 20, 4),
                                                 std::vector<std::string>{"~W~ith header"}));
  }
  d->Insert(
      std::make_unique<kit::TButton>(kit::TRect(30, 3, 40, 5), "O~K~", kit::cmOK, kit::bfDefault));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(41, 3, 51, 5), "~C~ancel", kit::cmCancel,
                                           kit::bfNormal));
  input->Select();

  // A cancelled dialog hands nothing back: the record still holds the old name.
  if (!withHeaderBox) {
    MsgFileNameRecord name(rec.name);
    const std::uint16_t result = ExecDialog(std::move(d), name);
    rec.name = name.str();
    return result;
  }
  TextFileNameRecord record{ShortString<kNameMax>(rec.name), RecordWord(1)};  // checked each time
  const std::uint16_t result = ExecDialog(std::move(d), record);
  rec.name = record.name.str();
  // Only bit 0, the single box, is read; any other bit is ignored.
  rec.withHeader = (record.withHeader.value() & 1) != 0;
  return result;
}

namespace {

// One button of a warning box: its place in the box, its title and the command it ends the box
// with.
struct WarningButton {
  kit::TRect bounds;
  const char* title;
  std::uint16_t command;
};

// A "Warning" box, centred, closable, not movable: two centred lines and a
// row of buttons; answers the command that ended it.
std::uint16_t AskWarning(std::string_view line1, std::string_view line2,
                         std::initializer_list<WarningButton> buttons) {
  auto d = centred(kit::TRect(0, 0, 40, 10), "Warning");
  d->flags = kit::wfClose;
  const std::string text = "\x03" + std::string(line1) + "\n\x03" + std::string(line2);
  d->Insert(std::make_unique<kit::TStaticText>(kit::TRect(3, 3, 39, 5), text));
  for (const WarningButton& b : buttons) {
    d->Insert(std::make_unique<kit::TButton>(b.bounds, b.title, b.command, kit::bfNormal));
  }
  d->SelectNext(false);
  return kit::deskTop->ExecView(d.get());
}

}  // namespace

// WriteTextCommand turns cmOK into TextFileMode::Append and cmNo into Overwrite; any other answer
// leaves the file untouched.
std::uint16_t AskTextFileExists() {
  return AskWarning("File already exists", "Append/Overwrite/Cancel",
                    {{kit::TRect(2, 6, 12, 8), "~A~ppend", kit::cmOK},
                     {kit::TRect(13, 6, 26, 8), "~O~verwrite", kit::cmNo},
                     {kit::TRect(27, 6, 37, 8), "~C~ancel", kit::cmCancel}});
}

// ExportMsgCommand goes on only for cmNo and returns on any other answer.
std::uint16_t AskMsgFileExists() {
  return AskWarning("MSG file already exists", "Overwrite/Cancel",
                    {{kit::TRect(4, 6, 17, 8), "~O~verwrite", kit::cmNo},
                     {kit::TRect(23, 6, 33, 8), "~C~ancel", kit::cmCancel}});
}

}  // namespace editor
