// The set a message without a CHRS line is read in, and whether such a message whose bytes
// are all well-formed UTF-8 is read as UTF-8. Kept outside QUAVERN.INI (whose layout is
// fixed): the file CHARSET.CFG in the data directory, then the environment
// (QUAVERN_MSG_CHARSET, QUAVERN_DETECT_UTF8), which wins. Without either the set is the
// screen's code page (QUAVERN_CODEPAGE), else CP437, and UTF-8 is detected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "packet/charset.h"

namespace editor {

inline constexpr std::string_view kMsgCharsetFileName = "CHARSET.CFG";
inline constexpr const char* kMsgCharsetEnv = "QUAVERN_MSG_CHARSET";
inline constexpr const char* kDetectUtf8Env = "QUAVERN_DETECT_UTF8";

// Where the rule comes from, as the program met it at start.
struct MsgCharsetSources {
  std::string fileText{};        // CHARSET.CFG's text ("" when there is none)
  std::string charsetEnv{};      // QUAVERN_MSG_CHARSET
  std::string detectEnv{};       // QUAVERN_DETECT_UTF8
  std::string screenCodePage{};  // QUAVERN_CODEPAGE
};

// The rule those sources give, and a line for each value that was not understood (an
// unknown set's name, a switch that is neither on nor off); such a value is left out.
//
// CHARSET.CFG holds lines of "name = value"; "#" starts a comment:
//   charset = LATIN-1      the set of messages without CHRS (a CHRS identifier or alias)
//   detect-utf8 = no       yes/no (also on/off, 1/0, true/false)
struct MsgCharsetRule {
  packet::CharsetRule rule;
  // The screen's code page as a message set (CP437 when it names none).
  const packet::Charset* screen = nullptr;
  std::vector<std::string> problems;
};
MsgCharsetRule ReadMsgCharsetRule(const MsgCharsetSources& sources);

// The sources as they are: CHARSET.CFG in programDir (with its trailing separator) and the
// process's environment.
MsgCharsetSources MsgCharsetSourcesOf(const std::string& programDir);

}  // namespace editor
