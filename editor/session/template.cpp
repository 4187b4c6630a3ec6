#include "session/template.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "packet/ftn.h"
#include "session/program_dir.h"
#include "settings/regular_file.h"

namespace editor {
namespace {

constexpr std::size_t kMax = kTemplateLineMax;

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool holdsUpper(std::string_view text, std::string_view name) {
  std::string up(text);
  std::transform(up.begin(), up.end(), up.begin(), upper);
  return up.find(name) != std::string::npos;
}

bool startsWithUpper(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (upper(text[i]) != prefix[i]) return false;
  return true;
}

std::string trimValue(std::string v) {
  while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
  return v;
}

// The line being expanded, with a mark on every character that came from a
// macro's value: a macro is only found in the template's own characters, so
// a value is never expanded again.
class WorkLine {
 public:
  explicit WorkLine(std::string_view text)
      : text_(text.substr(0, kMax)), fromValue_(text_.size(), false) {}

  const std::string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }
  char at(std::size_t i) const { return text_[i]; }

  // The first occurrence of `name` (upper case) made of template characters
  // only, or npos.
  std::size_t find(std::string_view name) const {
    for (std::size_t p = 0; p + name.size() <= text_.size(); ++p) {
      bool match = true;
      for (std::size_t i = 0; i < name.size() && match; ++i)
        match = !fromValue_[p + i] && upper(text_[p + i]) == name[i];
      if (match) return p;
    }
    return std::string::npos;
  }

  void erase(std::size_t p, std::size_t n) {
    text_.erase(p, n);
    fromValue_.erase(fromValue_.begin() + static_cast<std::ptrdiff_t>(p),
                     fromValue_.begin() + static_cast<std::ptrdiff_t>(p + n));
  }
  // Inserts at p; what is pushed past the line's capacity is lost.
  void insert(std::size_t p, std::string_view s, bool isValue) {
    text_.insert(p, s);
    fromValue_.insert(fromValue_.begin() + static_cast<std::ptrdiff_t>(p), s.size(), isValue);
    cut();
  }
  void overwrite(std::size_t p, std::string_view s) {
    for (std::size_t i = 0; i < s.size() && p + i < text_.size(); ++i) {
      text_[p + i] = s[i];
      fromValue_[p + i] = true;
    }
  }
  void padTo(std::size_t len) {
    len = std::min(len, kMax);
    if (text_.size() < len) {
      fromValue_.resize(len, false);
      text_.resize(len, ' ');
    }
  }
  void trimRight() {
    while (!text_.empty() && text_.back() == ' ') text_.pop_back();
    fromValue_.resize(text_.size());
  }

 private:
  void cut() {
    if (text_.size() > kMax) {
      text_.resize(kMax);
      fromValue_.resize(kMax);
    }
  }

  std::string text_;
  std::vector<bool> fromValue_;
};

// Insert rule: the macro's characters give way to the value, and the rest of
// the line moves by the difference.
void replaceInsert(WorkLine& line, std::size_t p, std::size_t n, const std::string& v) {
  line.erase(p, n);
  line.insert(p, v, true);
}

// Overlay rule: the value takes the macro's columns; a longer value eats the
// blanks after the macro, and text it reaches moves right just far enough to
// keep one blank between the value and itself.
void replaceOverlay(WorkLine& line, std::size_t p, std::size_t n, std::string v) {
  if (v.size() < n) v.resize(n, ' ');
  line.padTo(p + v.size());
  if (v.size() == n) {
    line.overwrite(p, v);
    return;
  }
  std::size_t extra = v.size() - n;
  line.erase(p, n);
  while (extra > 0) {
    if (p < line.size() && line.at(p) == ' ') {
      line.erase(p, 1);
      --extra;
    } else {
      line.insert(p, " ", false);
      break;
    }
  }
  if (extra == 0 && p < line.size() && line.at(p) != ' ') line.insert(p, " ", false);
  line.insert(p, v, true);
}

enum class Macro { FName, TName, OAddr, DAddr, Subj, Name, Addr, Position, Flags, DateTime };

struct MacroName {
  Macro macro;
  std::string_view name;
};

// In the order they are replaced.
constexpr std::array<MacroName, 10> kMacros{{
    {Macro::FName, "@FNAME"},
    {Macro::TName, "@TNAME"},
    {Macro::OAddr, "@OADDR"},
    {Macro::DAddr, "@DADDR"},
    {Macro::Subj, "@SUBJ"},
    {Macro::Name, "@NAME"},
    {Macro::Addr, "@ADDR"},
    {Macro::Position, "@POSITION"},
    {Macro::Flags, "@FLAGS"},
    {Macro::DateTime, "@DATETIME"},
}};

std::string valueOf(Macro m, const TemplateValues& v) {
  switch (m) {
    case Macro::FName:
      return v.fromName;
    case Macro::TName:
      return v.toName;
    case Macro::OAddr:
      return v.origAddr;
    case Macro::DAddr:
      return v.destAddr;
    case Macro::Subj:
      return v.subject;
    case Macro::Name:
      return v.userName;
    case Macro::Addr:
      return v.userAddr;
    case Macro::Position:
      return {};
    case Macro::Flags:
      return v.flags;
    case Macro::DateTime:
      return v.dateTime;
  }
  return {};
}

constexpr std::string_view kSave = "@SAVE";

}  // namespace

void SetConfigValues(TemplateValues& values, const TConfigRecord& config) {
  values.userName = config.name.str();
  values.userAddr = packet::FormatFtnAddr(config.address);
}

void SetCurrentMsgValues(TemplateValues& values, const packet::TPktMsg* current) {
  if (!current) {
    values.flags.clear();
    values.dateTime.clear();
    return;
  }
  values.flags = packet::MsgAttrText(*current);
  // The field up to its first NUL: bytes after a NUL are not date text.
  values.dateTime = current->dateText();
}

bool ExpandTemplateLine(std::string_view line, std::string& result, bool overlay, bool saveMode,
                        const TemplateValues& values, int& cursorColumn) {
  // A comment: ";" is the first character after leading blanks.
  const std::size_t first = line.substr(0, kMax).find_first_not_of(' ');
  if (first != std::string_view::npos && line[first] == ';') {
    result.clear();
    return false;
  }

  const bool isSaveLine = startsWithUpper(result, kSave);
  if (!saveMode && isSaveLine) return false;
  if (saveMode && !isSaveLine) {
    result.clear();
    return false;
  }

  WorkLine work(result);
  if (isSaveLine) work.erase(0, kSave.size());

  bool heldPosition = false;
  for (const MacroName& m : kMacros) {
    for (std::size_t p = work.find(m.name); p != std::string::npos; p = work.find(m.name)) {
      const std::string value = trimValue(valueOf(m.macro, values));
      if (m.macro == Macro::Position) {
        if (cursorColumn == 0) cursorColumn = static_cast<int>(p + 1);
        heldPosition = true;
      }
      if (overlay)
        replaceOverlay(work, p, m.name.size(), value);
      else
        replaceInsert(work, p, m.name.size(), value);
    }
  }
  // A line that held "@POSITION" keeps its trailing blanks: the cursor may
  // stand among them.
  if (!heldPosition) work.trimRight();
  result = work.text();
  return true;
}

std::vector<std::string> SplitTemplateLines(std::string_view bytes) {
  const std::size_t eof = bytes.find('\x1a');
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", i);
    const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
    lines.emplace_back(bytes.substr(i, std::min(stop - i, kMax)));
    i = stop;
    if (i < bytes.size() && bytes[i] == '\r') {
      ++i;
      if (i < bytes.size() && bytes[i] == '\n') ++i;
    } else if (i < bytes.size()) {
      ++i;  // LF
    }
  }
  return lines;
}

TemplateFile ReadTemplateFile(const std::string& path) {
  TemplateFile file;
  std::vector<std::uint8_t> bytes;
  switch (ReadRegularFile(path, bytes)) {
    case FileReadStatus::Ok:
      break;
    case FileReadStatus::CannotOpen:
      // errno is the failed open's: no such name (or no such directory on
      // the way) is the optional file's absence; anything else means a
      // template is there that cannot be used.
      file.status = (errno == ENOENT || errno == ENOTDIR) ? TemplateReadStatus::Missing
                                                          : TemplateReadStatus::CannotOpen;
      return file;
    case FileReadStatus::ReadFailed:
    case FileReadStatus::NoMemory:
      file.status = TemplateReadStatus::ReadFailed;
      return file;
  }
  file.status = TemplateReadStatus::Ok;
  const std::string_view text(static_cast<const char*>(static_cast<const void*>(bytes.data())),
                              bytes.size());
  file.lines = SplitTemplateLines(text);
  return file;
}

NewMessageTemplate ExpandNewMessageTemplate(const std::vector<std::string>& lines,
                                            const TemplateValues& values,
                                            std::optional<std::string_view> quote) {
  NewMessageTemplate out;
  int column = 0;
  std::size_t before = 0;  // characters inserted before the line with the cursor
  bool quoted = !quote.has_value();
  std::size_t quoteEnd = 0;
  // The quote's place: the first "@QUOTE" line that a new message uses,
  // else the "@POSITION" line.
  const bool quoteMacro = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    std::string probe = line;
    int ignored = 0;
    return holdsUpper(line, kQuoteMacro) &&
           ExpandTemplateLine(line, probe, false, false, TemplateValues{}, ignored);
  });
  const auto putQuote = [&] {
    out.text += *quote;
    if (column == 0) before += quote->size();
    quoteEnd = out.text.size();
    quoted = true;
  };
  for (const std::string& line : lines) {
    std::string result = line;
    const bool quoteLine = holdsUpper(line, kQuoteMacro);
    const int columnBefore = column;
    if (!ExpandTemplateLine(line, result, false, false, values, column)) continue;
    if (quoteLine) {
      // The line gives way to the quote. A "@POSITION" on it puts the cursor
      // where the line stood: below the quote (or, in a message that is no
      // reply, where the line would have been).
      const int columnAfter = column;
      column = columnBefore;
      if (!quoted) putQuote();
      if (columnAfter != columnBefore && !out.cursor) {
        out.cursor = out.text.size();
        column = columnAfter;
      }
      continue;
    }
    if (!quoted && !quoteMacro && column != columnBefore) {
      // The quote goes before the line that holds the cursor.
      const int at = column;
      column = 0;
      putQuote();
      column = at;
    }
    if (column == 0)
      before += result.size() + 1;
    else if (!out.cursor)
      // The column was taken before "@FLAGS" and "@DATETIME" were replaced; a line
      // they shortened holds the cursor at its end, never past it on the next line.
      out.cursor = before + std::min(static_cast<std::size_t>(column) - 1, result.size());
    out.text += result;
    out.text += '\r';  // a message text's line end, whatever the file's
  }
  if (!quoted) putQuote();
  if (quote && !out.cursor) out.cursor = quoteEnd;
  return out;
}

std::string ExpandSaveTemplate(const std::vector<std::string>& lines,
                               const TemplateValues& values) {
  std::string out;
  int column = 0;
  for (const std::string& line : lines) {
    std::string result = line;
    if (!ExpandTemplateLine(line, result, true, true, values, column)) continue;
    out += result;
    out += "\r\n";
  }
  return out;
}

TemplateValues TemplateValuesOf(const TMsgHeaderData& header, const TConfigRecord& config,
                                const packet::TPktMsg* current) {
  TemplateValues values;
  values.fromName = header.from;
  values.toName = header.to;
  values.origAddr = header.origAddr;
  values.destAddr = header.destAddr;
  values.subject = header.subject;
  SetConfigValues(values, config);
  SetCurrentMsgValues(values, current);
  return values;
}

std::string TemplatePath(const std::string& programDir) {
  return DataFilePath(programDir, "QUAVERN.TPL");
}

}  // namespace editor
