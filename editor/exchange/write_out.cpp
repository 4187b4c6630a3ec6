#include "exchange/write_out.h"

#include <langinfo.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "exchange/app_clipboard.h"
#include "exchange/save_dialogs.h"
#include "kit/commands.h"
#include "kit/msgbox.h"
#include "packet/save.h"
#include "session/msg_header_data.h"
#include "session/packet_session.h"
#include "session/template.h"
#include "session/write_out_text.h"
#include "settings/printer.h"
#include "windows/error_box.h"

namespace editor {

namespace {

bool LocaleIsUtf8() {
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset && (std::string_view(codeset) == "UTF-8" || std::string_view(codeset) == "utf8");
}

// What the three targets write from: the message, its header record as the
// viewer fills it, the settings and the template's lines. A template that is
// there but cannot be read counts as none: the built-in header is written.
WriteOutSource sourceFor(const packet::TPktMsg& msg, const Settings& settings) {
  WriteOutSource src;
  src.msg = &msg;
  src.header = FillMsgHeaderData(msg, kMsgSubjectMax);
  src.config = settings.config;
  TemplateFile tpl = ReadTemplateFile(TemplatePath(settings.programDir));
  if (tpl.status == TemplateReadStatus::Ok) {
    src.hasTemplate = true;
    src.templateLines = std::move(tpl.lines);
  }
  return src;
}

std::string reason(int err) {
  return std::strerror(err);
}

bool appendToFile(const std::string& path, std::string_view bytes, std::string* why,
                  bool* tornLeft) {
  // Not blocking while it opens, so that a FIFO cannot hang the program; a
  // file that is not regular is refused.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (why) *why = reason(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (why) *why = "Not a regular file";
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // A failed append is taken back whole: the file is cut to the length it
  // had, so it never ends in a torn piece of the new text.
  const off_t oldLength = st.st_size;
  auto takeBack = [&](std::string failure) {
    if (::ftruncate(fd, oldLength) != 0) {
      failure += "; " + std::string(kAppendNotCutText) + ": " + reason(errno);
      if (tornLeft) *tornLeft = true;
    }
    ::close(fd);
    if (why) *why = std::move(failure);
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return takeBack(n < 0 ? reason(errno) : "Nothing could be written");
    done += static_cast<std::size_t>(n);
  }
  // A write error the system reports only later (a network file system) is
  // taken back too.
  if (::fsync(fd) != 0) return takeBack(reason(errno));
  if (::close(fd) != 0) {
    if (why) *why = reason(errno);
    return false;
  }
  return true;
}

}  // namespace

bool WriteOutToFile(const std::string& path, std::string_view bytes, TextFileMode mode,
                    std::string* why, bool* tornLeft) {
  if (tornLeft) *tornLeft = false;
  if (mode == TextFileMode::Append) return appendToFile(path, bytes, why, tornLeft);
  // The file replacement refuses a name held by anything but a regular file.
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // In a directory that takes no new file, a file that may be written is
  // written over in place, as before.
  const auto inPlace =
      mode == TextFileMode::Overwrite ? packet::InPlace::WhenNoTempFile : packet::InPlace::Never;
  return packet::ReplaceFileBytes(path, {data, bytes.size()}, why, inPlace);
}

void WriteTextCommand(const PacketSession& session, const Settings& settings,
                      TSaveNameRecord& rec) {
  const packet::TPktMsg* msg = session.current();
  if (!msg) return;
  if (RunSaveNameDialog(rec, true) != kit::cmOK) return;
  if (!UsableSaveName(rec.name)) return;
  const std::string path = rec.name;

  TextFileMode mode = TextFileMode::Create;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      ErrorBox(kWriteFileErrorText);
      return;
    }
    switch (AskTextFileExists()) {
      case kit::cmOK:
        mode = TextFileMode::Append;
        break;
      case kit::cmNo:
        mode = TextFileMode::Overwrite;
        break;
      default:
        return;
    }
  }
  const std::string bytes =
      WriteOutText(sourceFor(*msg, settings), WriteOutTarget::TextFile, rec.withHeader);
  bool tornLeft = false;
  if (!WriteOutToFile(path, bytes, mode, nullptr, &tornLeft))
    ErrorBox(tornLeft ? std::string(kWriteFileErrorText) + "\r\x03" + std::string(kAppendNotCutText)
                      : std::string(kWriteFileErrorText));
}

void PrintMsgCommand(const PacketSession& session, Settings& settings) {
  const packet::TPktMsg* msg = session.current();
  if (!msg) return;
  // The Printer button is grey while no printer is open; the command may
  // still come by another road.
  if (!settings.printer.isOpen()) {
    ErrorBox(kPrintErrorText);
    return;
  }
  std::string out = WriteOutText(sourceFor(*msg, settings), WriteOutTarget::Printer);
  // A spooler or a command on a UTF-8 system reads characters; a file named as the
  // printer keeps the message's bytes, as every file does.
  if (PrinterKindOf(settings.printer.name()) != PrinterKind::Path && LocaleIsUtf8())
    out = packet::CharsetOf(*msg, settings.charsets).toUtf8(out);
  if (!settings.printer.print(out)) ErrorBox(kPrintErrorText);
}

void CopyClipboardCommand(const PacketSession& session, const Settings& settings) {
  const packet::TPktMsg* msg = session.current();
  if (!msg) return;
  // A clipboard that cannot be reached is not reported: the copy kept
  // inside the program has the text all the same.
  const std::string out = WriteOutText(sourceFor(*msg, settings), WriteOutTarget::Clipboard);
  // The clipboard takes characters: a message in the screen's code page goes through it as
  // the program's own text does; another from its own set.
  const packet::Charset& set = packet::CharsetOf(*msg, settings.charsets);
  if (&set == settings.screenCharset)
    AppClipboard().setText(out);
  else
    AppClipboard().setUtf8(set.toUtf8(out));
}

}  // namespace editor
