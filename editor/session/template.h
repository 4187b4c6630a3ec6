// The template file QUAVERN.TPL and its macros. One plain-text file shapes
// two texts: lines beginning with "@SAVE" make the header block written in
// front of a message copied out (text file, printer, clipboard); every other
// line is put into the editor when a new message is written. Macros such as
// "@FNAME" are replaced by the message's fields.
//
// Everything here is plain data in, plain data out: the callers hand over
// the values of the macros, and the template cursor column is a variable of
// theirs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packet/pkt_msg.h"
#include "session/msg_header_data.h"
#include "settings/config.h"

namespace editor {

inline constexpr std::string_view kTemplateFileName = "QUAVERN.TPL";
inline constexpr std::size_t kTemplateLineMax = 255;

// What the macros give, as text, before trailing blanks and NULs are cut.
struct TemplateValues {
  std::string fromName;  // @FNAME: the header record's from-name
  std::string toName;    // @TNAME
  std::string origAddr;  // @OADDR: the origin address as the record holds it
  std::string destAddr;  // @DADDR
  std::string subject;   // @SUBJ
  std::string userName;  // @NAME: the configured name
  std::string userAddr;  // @ADDR: the configured address
  std::string flags;     // @FLAGS: the current message's attribute names
  std::string dateTime;  // @DATETIME: the current message's date field
};

// Fills the values that come from the configuration and from the current
// message (nullptr when the packet holds none: @FLAGS and @DATETIME then
// give nothing). The header-record fields are the caller's to set.
void SetConfigValues(TemplateValues& values, const TConfigRecord& config);
void SetCurrentMsgValues(TemplateValues& values, const packet::TPktMsg* current);

// Every value at once: the names, addresses and subject from the message
// header record, then the configuration's and the current message's.
TemplateValues TemplateValuesOf(const TMsgHeaderData& header, const TConfigRecord& config,
                                const packet::TPktMsg* current);

// Expands one template line. `line` is the raw line, used only to tell a
// comment; `result` holds the same raw line on entry and the expanded text
// on return. `overlay` chooses the overlay rule (write-out) over the insert
// rule (new message); `saveMode` keeps only "@SAVE" lines instead of only
// the others. Answers whether `result` is to be output.
//
// "@POSITION" stores its column (1-based, counted in the line as it stands
// once the macros before it in the macro order are replaced) into
// `cursorColumn` when that is still 0: the first "@POSITION" of a template
// is where the cursor goes, whatever later lines hold.
//
// A macro's value is never searched again for macros: a subject holding
// "@SUBJ" or "@NAME" comes out as written, and the expansion always ends.
bool ExpandTemplateLine(std::string_view line, std::string& result, bool overlay, bool saveMode,
                        const TemplateValues& values, int& cursorColumn);

// The template as read: its lines, each cut at 255 characters.
enum class TemplateReadStatus {
  Ok,
  Missing,     // no file of that name: the callers use their built-in layouts
  CannotOpen,  // there, but not a readable regular file (directory, FIFO, no access)
  ReadFailed,  // opened, but reading failed or there was no memory for it
};

struct TemplateFile {
  TemplateReadStatus status = TemplateReadStatus::Missing;
  std::vector<std::string> lines;
};

// Reads the template at `path` (the data directory's QUAVERN.TPL). Lines end
// in CR LF, LF or CR; a Ctrl+Z ends the text, as DOS editors leave it.
//
// A template that is there but cannot be opened or read never ends the
// program and is not reported: like a missing file, it gives no lines, and
// the callers fall back to their built-in layouts. The status tells which
// case it was.
TemplateFile ReadTemplateFile(const std::string& path);
// The template file of a data directory: its own QUAVERN.TPL, else the
// installation's.
std::string TemplatePath(const std::string& programDir);

// Splits the bytes of a template file into its lines (see ReadTemplateFile).
std::vector<std::string> SplitTemplateLines(std::string_view bytes);

// The new-message text: every line the template gives for a new message,
// each followed by CR (the line end of message text, not the file's CR LF), and where the cursor
// goes (an offset into `text`; none when the template holds no "@POSITION").
struct NewMessageTemplate {
  std::string text;
  std::optional<std::size_t> cursor;
};
//
// A reply carries the original's text quoted (`quote`, lines ending in CR).
// It goes in place of the template's first line that holds "@QUOTE" (the
// whole line gives way to it); without such a line, it goes just before the
// line that holds "@POSITION"; without either, after the template's last
// line. The cursor is where "@POSITION" puts it, else just below the quote.
// A line holding "@QUOTE" gives nothing in a new message that is no reply,
// nor a second time in a reply.
inline constexpr std::string_view kQuoteMacro = "@QUOTE";
NewMessageTemplate ExpandNewMessageTemplate(const std::vector<std::string>& lines,
                                            const TemplateValues& values,
                                            std::optional<std::string_view> quote = {});

// The write-out header block: every "@SAVE" line expanded by the overlay
// rule, each followed by CR LF.
std::string ExpandSaveTemplate(const std::vector<std::string>& lines, const TemplateValues& values);

}  // namespace editor
