#include "exchange/insert_text.h"

#include <optional>

#include "kit/text_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "dialogs/file_dialog.h"
#include "exchange/app_clipboard.h"
#include "kit/button.h"
#include "kit/clipboard.h"
#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/editor.h"
#include "kit/file_dialog.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "packet/regular_file.h"
#include "windows/choice_dialog.h"
#include "windows/error_box.h"

namespace editor {

namespace {

// Closes a descriptor when it goes out of scope.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to n bytes, as many as there are; -1 when a read failed.
long readSome(int fd, char* dst, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, dst + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<long>(got);
}

// Bytes the editor can still take at its cursor: its free room and the
// selection the first insertion replaces.
std::size_t freeRoom(const kit::TEditor& editor) {
  const kit::EditModel& m = editor.model();
  return m.buffer().room() + (m.selEnd() - m.selStart());
}

// Locks the desktop for the time of an insertion (no redraw until the end).
struct DesktopLock {
  DesktopLock() {
    if (kit::deskTop) kit::deskTop->Lock();
  }
  ~DesktopLock() {
    if (kit::deskTop) kit::deskTop->Unlock();
  }
};

// The file to insert, chosen in "Read File". Empty when cancelled.
std::string chooseFile() {
  std::string name = "*.*";
  const std::uint16_t result =
      ExecFileDialog(name, "*.*", "Read File", "~F~ile", kit::fdOpenButton, 0);
  return result == kit::cmFileOpen ? name : std::string();
}

}  // namespace

std::string OpeningMarker(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string m = "\r\n";
  m += name;
  m += ' ';
  m.append(18, '=');
  m += "\r\n";
  return m;
}

std::string ClosingMarker() {
  return "\r\n" + std::string(77, '=') + "\r\n\r\n";
}

InsertFileResult InsertFileInto(kit::TEditor& editor, const std::string& path,
                                std::vector<std::size_t>* chunks) {
  FdCloser file{packet::OpenRegularFile(path)};
  if (file.fd < 0) return InsertFileResult::CannotRead;
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) return InsertFileResult::CannotRead;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const std::string opening = OpeningMarker(path);
  const std::string closing = ClosingMarker();
  // The whole file or nothing: a file that does not fit is never cut.
  const std::size_t room = freeRoom(editor);
  if (opening.size() + closing.size() > room || size > room - opening.size() - closing.size())
    return InsertFileResult::TooLarge;

  if (!editor.InsertText(opening, false)) return InsertFileResult::TooLarge;
  InsertFileResult result = InsertFileResult::Inserted;
  auto buffer = std::make_unique<char[]>(kInsertChunkSize);
  std::uint64_t pos = 0;
  while (pos < size) {
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kInsertChunkSize, size - pos));
    const long got = readSome(file.fd, buffer.get(), want);
    if (got > 0) {
      if (chunks) chunks->push_back(static_cast<std::size_t>(got));
      editor.TrackCursor(true);
      if (!editor.InsertBuffer(std::string_view(buffer.get(), static_cast<std::size_t>(got)), false,
                               false)) {
        result = InsertFileResult::ReadFailed;
        break;
      }
      pos += static_cast<std::uint64_t>(got);
    }
    // A failed read, or a file that shrank while it was read, ends the copy.
    if (got < static_cast<long>(want)) {
      result = InsertFileResult::ReadFailed;
      break;
    }
  }
  editor.InsertText(closing, false);
  return result;
}

InsertClipboardResult InsertClipboardInto(kit::TEditor& editor, kit::SystemClipboard& clipboard) {
  // Measured here, so that the editor's own box never comes up while the
  // desktop is locked; a text that cannot fit is not read to its end.
  const std::size_t room = freeRoom(editor);
  if (const kit::TextSet* set = editor.textSet()) {
    // Message text of its own set: the clipboard's characters written in it. A UTF-8
    // character takes up to four bytes, and a set's as many or fewer.
    kit::ClipboardText read = clipboard.readUtf8(room * 4);
    if (read.tooLarge) return InsertClipboardResult::TooLarge;
    if (!read.text) return InsertClipboardResult::NoText;
    const std::string_view utf8 = std::string_view(*read.text).substr(0, read.text->find('\0'));
    if (utf8.empty()) return InsertClipboardResult::NoText;
    char32_t refused = 0;
    const std::optional<std::string> bytes =
        kit::MoveText(utf8, &kit::Utf8TextSet(), set, *kit::DefaultCodePage(), &refused);
    if (!bytes) {
      if (editor.onCharRefused) editor.onCharRefused(refused);
      return InsertClipboardResult::NotInSet;
    }
    if (bytes->size() > room) return InsertClipboardResult::TooLarge;
    return editor.InsertBuffer(*bytes, false, false) ? InsertClipboardResult::Inserted
                                                     : InsertClipboardResult::TooLarge;
  }
  kit::ClipboardText read = clipboard.readText(room);
  if (read.tooLarge) return InsertClipboardResult::TooLarge;
  if (!read.text) return InsertClipboardResult::NoText;
  const std::string& text = *read.text;
  const std::string_view bare = std::string_view(text).substr(0, text.find('\0'));
  if (bare.empty()) return InsertClipboardResult::NoText;
  if (bare.size() > room) return InsertClipboardResult::TooLarge;
  return editor.InsertBuffer(bare, false, false) ? InsertClipboardResult::Inserted
                                                 : InsertClipboardResult::TooLarge;
}

void ScrollAfterInsert(kit::TEditor& editor) {
  editor.ScrollTo(0, std::max(0, editor.curPos.y - 9));
}

void InsertIntoMessage(kit::TEditor& editor) {
  InsertIntoMessage(editor, AppClipboard());
}

void InsertIntoMessage(kit::TEditor& editor, kit::SystemClipboard& clipboard) {
  if (!kit::deskTop) return;
  auto d = std::make_unique<TChoiceDialog>(kit::TRect(2, 2, 25, 8), "");
  d->Insert(
      std::make_unique<kit::TButton>(kit::TRect(1, 1, 21, 3), "~F~ile", kit::cmYes, kit::bfNormal));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 3, 21, 5), "~S~ystem Clipboard", kit::cmNo,
                                           kit::bfNormal));
  d->SelectNext(false);
  if (!clipboard.hasText()) kit::DisableCommand(kit::cmNo);
  const std::uint16_t choice = kit::deskTop->ExecView(d.get());
  d.reset();
  kit::EnableCommand(kit::cmNo);

  if (choice == kit::cmYes) {
    const std::string path = chooseFile();
    if (path.empty()) return;
    InsertFileResult result;
    {
      DesktopLock lock;
      result = InsertFileInto(editor, path);
      ScrollAfterInsert(editor);
    }
    // Told once the desktop shows again, so the box is seen.
    if (result == InsertFileResult::CannotRead) ErrorBox(kInsertReadErrorText);
    if (result == InsertFileResult::TooLarge) ErrorBox(kInsertTooLargeText);
  } else if (choice == kit::cmNo) {
    InsertClipboardResult result;
    {
      DesktopLock lock;
      result = InsertClipboardInto(editor, clipboard);
      ScrollAfterInsert(editor);
    }
    if (result == InsertClipboardResult::TooLarge) ErrorBox(kClipboardTooLargeText);
  }
}

}  // namespace editor
