// What is written when a message goes out to a text file, the printer or
// the system clipboard: a header block (the template's "@SAVE" lines, or a
// built-in layout when there is no template), then the message's text.
// The three targets differ in how the text is cut into lines, in their
// line ends and in a few details of the header; everything here is plain
// data in, bytes out (OEM text, the caller converts for the clipboard).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packet/pkt_msg.h"
#include "session/msg_header_data.h"
#include "settings/config.h"

namespace editor {

enum class WriteOutTarget { TextFile, Printer, Clipboard };

// 77 "=" and CR LF.
inline constexpr std::string_view kWriteOutSeparator =
    "============================================================================="
    "\r\n";
// Longest output line before the cutting rule breaks it.
inline constexpr std::size_t kWriteOutLineMax = 79;

// One output line cut from the start of `text`.
struct OutLine {
  std::string text;       // the line as written (a blank broken at may be a CR now)
  std::size_t taken = 0;  // bytes of `text` it stands for
};

// The cutting rule of the text file and the printer: a line ends after its
// first CR within 79 characters; an LF right after that CR belongs to the
// line when `takeLineFeed`. A stretch of 79 characters without a CR is cut
// after 79 characters, or, with `crByWords`, after its last blank, which
// becomes a CR (no blank: the cut stays at 79; an LF right after the blank
// goes with it as after any CR). A last line without a CR
// ends with the text. Empty text gives an empty line that takes nothing.
OutLine CutOutLine(std::string_view text, bool takeLineFeed, bool crByWords);

// The built-in header: separator, From, To, Subject, Date, the attribute
// line, separator. The names, addresses and subject come from `hdr`, the
// date and attributes from `msg`. The text file and the printer leave the
// attribute line out when the message has no attribute names; the
// clipboard always has it (then a single blank).
std::string BuiltInWriteOutHeader(const TMsgHeaderData& hdr, const packet::TPktMsg& msg,
                                  WriteOutTarget target);

// Where the header comes from: the template's lines when the template was
// read, nothing (the built-in layout) when there is none.
struct WriteOutSource {
  const packet::TPktMsg* msg = nullptr;  // the message written (never null when used)
  TMsgHeaderData header;                 // the header record the viewer filled
  TConfigRecord config;                  // options and the @NAME/@ADDR values
  bool hasTemplate = false;
  std::vector<std::string> templateLines;
};

// The header block for any target: the "@SAVE" lines expanded in overlay
// mode, each + CR LF (a template without such lines gives no header), or
// the built-in header.
std::string WriteOutHeader(const WriteOutSource& src, WriteOutTarget target);

// The message text for the text file (line ends as in the message) or the
// printer (CR LF line ends): the head and the tail only with
// cfShowKludges, Ctrl+A shown as "@"; without cfShowKludges the body's
// AREA lines are left out and the origin line after the tear line ends it.
std::string WriteOutBody(const packet::TPktMsg& msg, std::uint32_t options, WriteOutTarget target);

// The clipboard's text: head, body and tail whole (head and tail only with
// cfShowKludges), Ctrl+A as "@", "SEEN+BY: " in the tail.
std::string ClipboardBody(const packet::TPktMsg& msg, std::uint32_t options);
// CR LF "===Clip begin===" CR LF text CR LF "===Clip end===" CR LF.
std::string FrameClipboardText(std::string_view text);

// Everything one target receives. `withHeader` is the text-file dialog's
// box; the printer and the clipboard always have the header.
std::string WriteOutText(const WriteOutSource& src, WriteOutTarget target, bool withHeader = true);

}  // namespace editor
