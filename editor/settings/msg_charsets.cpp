/*
 * Works out how messages without a CHRS line are read: the set starts as the screen's code page
 * (CP437 when that names no usable set) with UTF-8 detection on, then CHARSET.CFG's settings are
 * applied, then the environment's. MsgCharsetSourcesOf gathers the raw file text and environment
 * values, and ReadMsgCharsetRule interprets them. A value is applied only when it is given and
 * understood; any other value leaves the earlier choice in place and adds a problem line naming
 * where it came from.
 */
#include "settings/msg_charsets.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "settings/regular_file.h"

namespace editor {

namespace {

// Strips blanks, tabs and CRs at both ends, so CR LF files and indented lines parse alike; an
// all-blank string gives an empty view.
std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Case does not matter, so "YES" and "Off" count; anything else, the empty string included, gives
// nullopt, which Apply reports as a problem.
std::optional<bool> SwitchValue(std::string_view value) {
  std::string v;
  for (const char c : value)
    v.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (v == "yes" || v == "on" || v == "1" || v == "true") return true;
  if (v == "no" || v == "off" || v == "0" || v == "false") return false;
  return std::nullopt;
}

struct Found {
  std::string charset;  // "" when not given
  std::optional<std::string> detect;
  std::string where;
};

// An empty charset means not given and changes nothing; an unknown name keeps the set from the
// earlier source.
void Apply(const Found& f, MsgCharsetRule& out) {
  if (!f.charset.empty()) {
    if (const packet::Charset* set = packet::CharsetByName(f.charset))
      out.rule.fallback = set;
    else
      out.problems.push_back(f.where + ": unknown character set \"" + f.charset + "\"");
  }
  if (f.detect) {
    if (const std::optional<bool> on = SwitchValue(*f.detect))
      out.rule.detectUtf8 = *on;
    else
      out.problems.push_back(f.where + ": detect-utf8 is \"" + *f.detect + "\", not yes or no");
  }
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

MsgCharsetRule ReadMsgCharsetRule(const MsgCharsetSources& sources) {
  MsgCharsetRule out;
  // The screen's code page when it names a set messages can be in; else CP437.
  out.screen = packet::CharsetByName(sources.screenCodePage);
  if (!out.screen) out.screen = packet::CharsetByName("CP437");
  out.rule.fallback = out.screen;
  out.rule.detectUtf8 = true;

  Found file;
  file.where = std::string(kMsgCharsetFileName);
  std::string_view text = sources.fileText;
  // Splits on LF; a last line without LF is still read.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The comment is cut before trimming, so "charset = CP866  # note" gives "charset = CP866".
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    // A line without "=" is all key with an empty value: a bare "charset" is ignored, and a bare
    // "detect-utf8" is reported as a bad switch.
    const std::string_view key = eq == std::string_view::npos ? line : Trimmed(line.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : Trimmed(line.substr(eq + 1));
    std::string k;
    for (const char c : key)
      k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // A repeated key replaces the earlier value, so only its last line reaches Apply.
    if (k == "charset")
      file.charset = value;
    else if (k == "detect-utf8")
      file.detect = std::string(value);
    else
      out.problems.push_back(file.where + ": unknown setting \"" + std::string(line) + "\"");
  }
  Apply(file, out);

  Found env;
  env.where = "environment";
  env.charset = std::string(Trimmed(sources.charsetEnv));
  // An empty or blank variable counts as not set, so it is not reported.
  if (!Trimmed(sources.detectEnv).empty()) env.detect = std::string(Trimmed(sources.detectEnv));
  Apply(env, out);
  return out;
}

MsgCharsetSources MsgCharsetSourcesOf(const std::string& programDir) {
  MsgCharsetSources s;
  std::vector<std::uint8_t> bytes;
  // A settings file of a few lines; more is not read.
  if (ReadRegularFile(programDir + std::string(kMsgCharsetFileName), bytes, 64 * 1024) ==
      FileReadStatus::Ok)
    s.fileText.assign(bytes.begin(), bytes.end());
  s.charsetEnv = Env(kMsgCharsetEnv);
  s.detectEnv = Env(kDetectUtf8Env);
  s.screenCodePage = Env("QUAVERN_CODEPAGE");
  return s;
}

}  // namespace editor
