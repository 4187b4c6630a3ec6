/*
 * Builds a file dialog from an input line, a file list and an info pane that talk through
 * broadcasts. The dialog holds the current directory and mask; TFileList reads them, and when its
 * focus moves it broadcasts cmFileFocused with the entry, which the input line turns into text and
 * the info pane shows. Valid turns the typed text into a full path through GetFileName: a mask or
 * a directory changes the listing and keeps the dialog open, while a name in an existing directory
 * lets it close. GetData and SetData pass the name as one length byte followed by up to 255
 * characters.
 */
#include "kit/file_dialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kit/button.h"
#include "kit/history.h"
#include "kit/msgbox.h"
#include "kit/scroll_bar.h"
#include "kit/static_text.h"

namespace kit {

namespace {

// A failed stat counts as not a directory, so a missing path is never taken for one.
bool isDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Falls back to "/" when the working directory cannot be read, and always ends in '/' so a name
// can be appended directly.
std::string currentDir() {
  std::error_code ec;
  std::string d = std::filesystem::current_path(ec).string();
  if (ec || d.empty()) d = "/";
  if (d.back() != '/') d.push_back('/');
  return d;
}

// Absolute and without "." and ".." parts; keeps a trailing '/'.
std::string normalise(const std::string& base, std::string path) {
  // "~" and "~/x" are taken from HOME: with HOME "/h", "~/a" becomes "/h/a" and "~" becomes "/h/".
  // With HOME unset or empty, the tilde stays and is read as a relative name.
  if (path == "~" || path.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (home && *home)
      path = std::string(home) + "/" + path.substr(std::min<std::size_t>(path.size(), 2));
  }
  std::filesystem::path p(path);
  // Relative text is joined to base and then cleaned without touching the file system, so links
  // are not resolved: base "/a/b/" with "../c" gives "/a/c".
  if (!p.is_absolute()) p = std::filesystem::path(base) / p;
  std::string s = p.lexically_normal().string();
  return s.empty() ? std::string("/") : s;
}

std::string monthName(int m) {
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return (m >= 0 && m < 12) ? names[m] : "???";
}

TFileDialog* dialogOf(TView* v) {
  // Only the direct owner is checked; a view inserted anywhere else gets null, and callers then
  // fall back to "*" or an empty path.
  return v ? dynamic_cast<TFileDialog*>(v->owner) : nullptr;
}

}  // namespace

// TFileInputLine

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen) : TInputLine(bounds, maxLen) {
  // Needed to hear the cmFileFocused broadcasts sent by the file list.
  eventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
  TInputLine::HandleEvent(event);
  // The text is replaced only while this line is not selected, so a broadcast never overwrites
  // what the user is typing.
  if (event.what == evBroadcast && event.message.command == cmFileFocused &&
      !(state & sfSelected) && event.message.infoPtr) {
    const auto* r = static_cast<const TSearchRec*>(event.message.infoPtr);
    const TFileDialog* d = dialogOf(this);
    const std::string mask = d ? d->wildCard : std::string("*");
    if (r->name.empty())
      data = mask;
    else if (r->directory)
      data = r->name + "/" + mask;
    else
      data = r->name;
    if (static_cast<int>(data.size()) > maxLen) data.resize(static_cast<std::size_t>(maxLen));
    // The cursor and selection go back to the start so that none of them points past the new,
    // possibly shorter, text.
    curPos = firstPos = selStart = selEnd = 0;
    DrawView();
  }
}

// TFileInfoPane

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {
  eventMask |= evBroadcast;
}

const TPalette& TFileInfoPane::GetPalette() const {
  static const TPalette p{30};
  return p;
}

void TFileInfoPane::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmFileFocused &&
      event.message.infoPtr) {
    // The record is copied, so it stays valid after the list rereads and replaces its entries.
    file = *static_cast<const TSearchRec*>(event.message.infoPtr);
    DrawView();
  }
}

void TFileInfoPane::Draw() {
  const std::uint8_t color = MapColor(1);
  TDrawBuffer b;
  // Row 0: where the list comes from, cut from the left when too long.
  std::string path;
  if (const TFileDialog* d = dialogOf(this)) path = d->directory + d->wildCard;
  const int room = std::max(size.x - 2, 0);
  if (static_cast<int>(path.size()) > room)
    path = path.substr(path.size() - static_cast<std::size_t>(room));
  b.moveChar(0, ' ', color, size.x);
  b.moveStr(1, path, color);
  WriteLine(0, 0, size.x, 1, b);

  // Row 1: name, then size, date and time against the right edge.
  b.moveChar(0, ' ', color, size.x);
  if (!file.name.empty()) {
    std::string right;
    const std::string sz = file.directory ? std::string("Directory") : std::to_string(file.size);
    // The size, or "Directory", is right-aligned in 10 columns; longer values are not padded.
    right = std::string(sz.size() < 10 ? 10 - sz.size() : 0, ' ') + sz;
    std::tm tm{};
    // When localtime_r fails, the date and time are left out and only the size is shown.
    if (localtime_r(&file.time, &tm)) {
      char when[40];
      // 12-hour clock: hour 0 shows "12am", hour 12 "12pm", hour 13 "1pm".
      const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
      std::snprintf(when, sizeof when, "  %s %2d, %4d  %2d:%02d%s", monthName(tm.tm_mon).c_str(),
                    tm.tm_mday, tm.tm_year + 1900, hour12, tm.tm_min,
                    tm.tm_hour < 12 ? "am" : "pm");
      right += when;
    }
    // The right part ends one column before the edge. When it is wider than the pane, it starts at
    // column 1 and is drawn over the name.
    const int rightAt = std::max(size.x - 1 - static_cast<int>(right.size()), 1);
    b.moveStr(1, file.directory ? file.name + "/" : file.name, color);
    b.moveStr(rightAt, right, color);
  }
  WriteLine(0, 1, size.x, 1, b);
  // Every row below the second is blanked.
  for (int y = 2; y < size.y; ++y) {
    b.moveChar(0, ' ', color, size.x);
    WriteLine(0, y, size.x, 1, b);
  }
}

// TFileDialog

TFileDialog::TFileDialog(const TRect& bounds, std::string_view aTitle, std::string_view aWildCard,
                         std::uint16_t aOptions)
    : TDialog(bounds, aTitle), fdOptions(aOptions) {
  options |= ofCentered;
  // The directory and mask are fixed here from the pattern, before any list exists to read them.
  splitWildCard(aWildCard);
}

TFileDialog::TFileDialog(std::string_view aWildCard, std::string_view aTitle,
                         std::string_view inputName, std::uint16_t aOptions, std::uint8_t histId)
    : TFileDialog(TRect(15, 1, 64, 20), aTitle, aWildCard, aOptions) {
  // The line holds at most 79 characters and starts with the mask text exactly as given, not the
  // normalised one.
  fileName = new TFileInputLine(TRect(3, 3, 31, 4), 79);
  fileName->data = std::string(aWildCard.substr(0, 79));
  Insert(fileName);
  Insert(new TLabel(TRect(2, 2, 3 + cstrLen(inputName), 3), inputName, fileName));
  Insert(new THistory(TRect(31, 3, 34, 4), fileName, histId));
  auto* bar = new TScrollBar(TRect(3, 14, 34, 15));
  Insert(bar);
  fileList = new TFileList(TRect(3, 6, 34, 14), bar);
  Insert(fileList);
  Insert(new TLabel(TRect(2, 5, 8, 6), "~F~iles", fileList));
  // The buttons form a column that starts beside the input line.
  InsertButtons({35, 3});
  Insert(new TFileInfoPane(TRect(1, 16, 48, 18)));
  // Must follow all the inserts: it selects a control and fills fileList, which has to exist by
  // then.
  Finish();
}

void TFileDialog::splitWildCard(std::string_view aWildCard) {
  std::string w(aWildCard);
  if (w.empty()) w = "*";
  const std::string full = normalise(currentDir(), w);
  const std::size_t slash = full.rfind('/');
  directory = full.substr(0, slash + 1);
  wildCard = full.substr(slash + 1);
  if (wildCard.empty()) wildCard = "*";
}

void TFileDialog::InsertButtons(TPoint at) {
  struct ButtonDef {
    std::uint16_t option;
    const char* title;
    std::uint16_t command;
  };
  const ButtonDef defs[] = {
      {fdOpenButton, "~O~pen", cmFileOpen},
      {fdOKButton, "O~K~", cmFileOpen},
      {fdReplaceButton, "~R~eplace", cmFileReplace},
      {fdClearButton, "~C~lear", cmFileClear},
  };
  // The first button whose option bit is set is the default. Each button sits three rows below the
  // previous one, Cancel is always added, and Help only with fdHelpButton.
  bool haveDefault = false;
  TRect r(at.x, at.y, at.x + 11, at.y + 2);
  for (const ButtonDef& s : defs) {
    if (!(fdOptions & s.option)) continue;
    Insert(new TButton(r, s.title, s.command, haveDefault ? bfNormal : bfDefault));
    haveDefault = true;
    r.move(0, 3);
  }
  Insert(new TButton(r, "Cancel", cmCancel, bfNormal));
  r.move(0, 3);
  if (fdOptions & fdHelpButton) Insert(new TButton(r, "Help", cmHelp, bfNormal));
}

void TFileDialog::Finish() {
  SelectNext(false);
  // With fdNoLoadDir the list stays empty until ReadDirectory is called.
  if (!(fdOptions & fdNoLoadDir)) ReadDirectory();
}

void TFileDialog::ReadDirectory() {
  // fileList is null when the dialog was built with the bounds-only constructor; then this only
  // redraws.
  if (fileList) fileList->ReadDirectory(directory, wildCard);
  DrawView();
}

std::string TFileDialog::GetFileName() const {
  std::string text = fileName ? fileName->data : std::string();
  // Leading and trailing spaces are cut. Text of spaces alone becomes empty, which normalises to
  // the dialog's directory itself.
  const auto first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string()
                                    : text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Relative names are resolved against the dialog's directory, not the process working directory.
  std::string full = normalise(directory, text);
  const std::size_t slash = full.rfind('/');
  const std::string last = full.substr(slash + 1);
  // A name without an extension takes the mask's, when the mask has a plain one.
  const std::size_t maskDot = wildCard.rfind('.');
  // An extension is added only when the last part has no dot, is not "..", the mask ends in a
  // plain extension, and the path is neither a directory nor an existing file. With mask "*.TXT",
  // typing "notes" gives "notes.TXT", unless only "notes.txt" exists, in which case that one is
  // taken.
  if (!last.empty() && last != ".." && last.find('.') == std::string::npos &&
      maskDot != std::string::npos && !IsWild(wildCard.substr(maskDot)) && !isDirectory(full) &&
      access(full.c_str(), F_OK) != 0) {
    const std::string withExt = full + wildCard.substr(maskDot);
    std::string lower = wildCard.substr(maskDot);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Take the existing file whichever case its extension has.
    if (access(withExt.c_str(), F_OK) != 0 && access((full + lower).c_str(), F_OK) == 0)
      full += lower;
    else
      full = withExt;
  }
  return full;
}

// Always returns false, so a directory change never closes the dialog. No message box is shown for
// cmFileInit, which keeps SetData's check silent.
bool TFileDialog::changeTo(const std::string& dir, std::uint16_t command) {
  if (!isDirectory(dir)) {
    if (command != cmFileInit) MessageBox("Invalid drive or directory", mfError | mfOKButton);
    return false;
  }
  directory = dir;
  // The trailing '/' lets directory + wildCard form a path directly.
  if (directory.empty() || directory.back() != '/') directory.push_back('/');
  if (command != cmFileInit && fileList) fileList->Select();
  ReadDirectory();
  return false;
}

bool TFileDialog::Valid(std::uint16_t command) {
  if (command == cmValid) return true;
  if (!TDialog::Valid(command)) return false;
  // Cancel and Clear close the dialog without checking the name.
  if (command == cmCancel || command == cmFileClear) return true;
  const std::string name = GetFileName();
  const std::size_t slash = name.rfind('/');
  const std::string last = name.substr(slash + 1);
  // A wild last part becomes the new mask only if its directory exists. Otherwise changeTo reports
  // the error and the mask is left as it was.
  if (IsWild(last)) {
    const std::string dir = name.substr(0, slash + 1);
    if (isDirectory(dir)) wildCard = last;
    return changeTo(dir, command);
  }
  if (isDirectory(name)) return changeTo(name, command);
  const std::string parent = name.substr(0, slash + 1);
  // A non-empty name in an existing directory is accepted even when the file does not exist. It is
  // refused for cmFileInit, so SetData never closes the dialog.
  if (!last.empty() && isDirectory(parent)) return command != cmFileInit;
  if (command != cmFileInit) MessageBox("Invalid file name", mfError | mfOKButton);
  return false;
}

void TFileDialog::HandleEvent(TEvent& event) {
  // The buttons' commands arrive here after the base handling; each of the three file commands
  // ends the modal run with itself as the result.
  TDialog::HandleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmFileOpen:
      case cmFileReplace:
      case cmFileClear:
        EndModal(event.message.command);
        ClearEvent(event);
        break;
      default:
        break;
    }
  } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
    // As Enter: the default button decides what the choice means.
    PutEvent(TEvent::broadcast(cmDefault));
    ClearEvent(event);
  }
}

std::size_t TFileDialog::DataSize() {
  // One length byte plus at most 255 characters.
  return 256;
}

void TFileDialog::GetData(void* rec) {
  auto* p = static_cast<std::uint8_t*>(rec);
  // The whole record is zeroed, so every byte after the name is zero.
  std::memset(p, 0, DataSize());
  const std::string name = GetFileName();
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  p[0] = static_cast<std::uint8_t>(n);
  std::memcpy(p + 1, name.data(), n);
}

void TFileDialog::SetData(const void* rec) {
  const auto* p = static_cast<const std::uint8_t*>(rec);
  // p[0] characters are read after the length byte; the record must hold that many.
  const std::string text(reinterpret_cast<const char*>(p + 1), p[0]);
  if (!fileName) return;
  fileName->data = text.substr(0, static_cast<std::size_t>(fileName->maxLen));
  fileName->SelectAll(true);
  // A wild pattern runs a silent Valid(cmFileInit), which may change the directory and mask and
  // reread the list; then the input line is selected.
  if (!text.empty() && IsWild(text)) {
    Valid(cmFileInit);
    fileName->Select();
  }
}

}  // namespace kit
