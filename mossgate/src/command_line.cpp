#include "mossgate/command_line.h"

#include <sys/stat.h>

#include <cctype>

#include "packet/console_text.h"

namespace mossgate {
namespace {

std::string cut(std::string_view value, std::size_t max) {
  return std::string{value.substr(0, max)};
}

std::string blanksForUnderscores(std::string value) {
  for (char& c : value)
    if (c == '_') c = ' ';
  return value;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "-x" and "/x" are options. An absolute path also starts with "/": one whose first
// component is an existing directory ("/home/me/*.txt") is taken as a name instead, and
// so is one whose last component holds a wildcard ("/nonexist/*.txt"), a mask whatever
// its directory (the run then says that directory does not exist).
bool isOption(std::string_view arg) {
  if (arg.empty()) return false;
  if (arg.front() == '-') return true;
  if (arg.front() != '/') return false;
  const std::size_t next = arg.find('/', 1);
  if (next == std::string_view::npos) return true;
  if (arg.substr(arg.rfind('/') + 1).find_first_of("*?") != std::string_view::npos) return false;
  return !isDirectory(std::string{arg.substr(0, next)});
}

bool isRegularFile(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string quoted(std::string_view arg) {
  return "\"" + std::string{arg} + "\"";
}

constexpr std::string_view kQuoteHint =
    " Hint: put the file mask first and in quotes (for ex : \"*.txt\"), so that the shell"
    " does not expand it";

// The hint for a name that stands where only files may: says what it is when it exists.
std::string hintFor(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::string{kQuoteHint};
  const std::string what = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file";
  return " Hint: " + quoted(name) + " is " + what +
         "; only regular files are converted. Put the file mask first and in quotes"
         " (for ex : \"*.txt\")";
}

// A dotted name: labels of letters, digits, "-" and "_", the first one at most 8 long.
bool isDomain(std::string_view text) {
  std::size_t label = 0;
  bool first = true;
  for (const char c : text) {
    if (c == '.') {
      if (label == 0) return false;
      first = false;
      label = 0;
      continue;
    }
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    if (++label > 8 && first) return false;
  }
  return label > 0;
}

void warnAbout(const char* option, const std::string& given, const packet::TFtnAddr& addr,
               std::vector<std::string>& warnings) {
  if (!given.empty() && !isCompleteAddress(given))
    warnings.push_back(std::string{"warning: "} + option + " " + quoted(given) + " is read as " +
                       packet::FormatFtnAddr(addr));
}

}  // namespace

bool isCompleteAddress(std::string_view text) {
  std::string_view domain;
  return packet::IsFullFtnAddr(text, &domain) && (domain.empty() || isDomain(domain));
}

std::string bannerText() {
  std::string out{kCrLf};
  out += " MOSSGATE Fast FTN Utility ";
  out += kVersion;
  out += kCrLf;
  out += " (c) Tovel Marsh and the ftn_tools developers, 2026";
  out += kCrLf;
  return out;
}

std::string helpText() {
  static const char* const lines[] = {
      " usage : MOSSGATE _InFileMask [options]",
      " options :",
      "           -? -h : this help screen",
      "*    _InFileMask : One file or mask of files",
      "  -f [From_Name] : Your Name for Ex (def from this prg)",
      "    -t [To_Name] : Name of your girl for Ex ( or boy :) (def \"All\")",
      "    -s [Subject] : Subject of all messages in the packet (def name of file)",
      "* -o [Orig_Addr] : Your FTN Address for ex",
      "* -d [Dest_Addr] : FTN Address of your girl for ex (Or... Boy ;)",
      "   -a [Area_Tag] : Echo Area (default NetMail)",
      "-n [OutPktN.ext] : Output packet name (def random hex name)",
      "-z [Origin_Line] : I Think you know what is that :) (def empty)",
      " You can't skip options marked with \"*\"",
      " If some field contain spaces, you can use instead the \"_\" symbol",
      " for ex : -Z Hello_World!",
      " Or include it to quotes \"\"",
      " for ex : -Z \"Hello! World\"",
      // Our own additions.
      " Quote a mask in the shell (\"*.txt\"); if the shell expands it anyway, the",
      " file names it gives (before any option) are taken as the list of files.",
      " Masks (* and ?) ignore case; the matches are taken in name order.",
      " An argument like /home/me/*.txt, whose first part is an existing directory",
      " or whose last part holds a wildcard, is a name, not an option.",
      " NUL bytes of a file are dropped from its message (the console says so).",
      " A packet is never written over one of its input files nor over a",
      " write-protected file. An address that is not complete (zone:net/node[.point]",
      " [@domain], numbers 0 to 65535) gets a warning that shows how it was read.",
      " Exit codes : 0 done, 1 done but no file matched (the packet has no message),",
      "              2 wrong command line, 3 a file could not be read or written",
  };
  std::string out{kCrLf};
  for (const char* line : lines) {
    out += line;
    out += kCrLf;
  }
  out += kCrLf;
  return out;
}

std::string creatingText(const Settings& s) {
  std::string out{kCrLf};
  out += " Creating packet " + packet::ConsoleText(s.packetName);
  out += kCrLf;
  out += packet::ConsoleText(" From - " + s.origAddrText + ", To - " + s.destAddrText);
  out += kCrLf;
  out += kCrLf;
  return out;
}

CommandLine parseCommandLine(const std::vector<std::string>& rawArgs) {
  CommandLine result;
  Settings& s = result.settings;
  auto fail = [&](std::string error, std::string_view hint = {}) {
    result.outcome = CommandLine::Outcome::Error;
    result.error = std::move(error);
    result.hint = hint;
    return result;
  };

  std::string origGiven, destGiven;  // the address texts in effect, for the warnings
  std::vector<std::string> args;
  args.reserve(rawArgs.size());
  for (const auto& a : rawArgs) args.push_back(cut(a, kArgumentMax));

  // Leading names before any option: one is the mask; several are what the shell made of
  // an unquoted mask, taken as the file list when every one is an existing regular file.
  std::size_t leading = 0;
  while (leading < args.size() && !isOption(args[leading])) ++leading;
  if (leading > 1) {
    // Name the entry at fault: the first of the later names that is no regular file, else
    // the first name (a mask that matched nothing, or a directory).
    std::size_t fault = leading;
    for (std::size_t i = 1; i < leading && fault == leading; ++i)
      if (!isRegularFile(rawArgs[i])) fault = i;
    if (fault == leading && !isRegularFile(rawArgs[0])) fault = 0;
    if (fault != leading)
      return fail("unknown command line option - " + quoted(args[fault]), hintFor(rawArgs[fault]));
    for (std::size_t i = 0; i < leading; ++i) {
      if (rawArgs[i].size() > kArgumentMax)
        return fail("file name longer than 255 characters - " + quoted(args[i]));
      s.inputFiles.push_back(rawArgs[i]);
    }
  }

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!isOption(arg)) {
      if (i >= leading) return fail("unknown command line option - " + quoted(arg), hintFor(arg));
      if (i == 0 && s.inputFiles.empty()) {
        if (rawArgs[0].size() > kArgumentMax)
          return fail("file mask longer than 255 characters - " + quoted(arg));
        s.fileMask = arg;
      }
      continue;
    }
    const char letter =
        arg.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1]))) : '\0';
    bool valueCut = false;  // the value lost characters to the argument limit
    auto value = [&]() -> std::string {
      if (arg.size() > 2) {
        valueCut = rawArgs[i].size() > kArgumentMax;
        return arg.substr(2);
      }
      if (i + 1 < args.size()) {
        ++i;
        valueCut = rawArgs[i].size() > kArgumentMax;
        return args[i];
      }
      return {};
    };
    switch (letter) {
      case '?':
      case 'H':
        result.outcome = CommandLine::Outcome::Help;
        return result;
      case 'F':
        s.fromName = blanksForUnderscores(cut(value(), kNameMax));
        break;
      case 'T':
        s.toName = blanksForUnderscores(cut(value(), kNameMax));
        break;
      case 'S':
        s.subject = blanksForUnderscores(cut(value(), kSubjectMax));
        s.subjectSet = true;
        break;
      case 'A':
        s.areaTag = value();
        break;
      case 'N':
        // A cut file name would name another file: refuse it instead.
        s.packetName = value();
        if (valueCut)
          return fail("packet name longer than 255 characters - " + quoted(s.packetName));
        break;
      case 'Z':
        s.originText = blanksForUnderscores(value());
        break;
      case 'O':
        origGiven = value();
        s.origAddr = packet::ParseFtnAddr(origGiven);
        break;
      case 'D':
        destGiven = value();
        s.destAddr = packet::ParseFtnAddr(destGiven);
        break;
      case 'I':
        break;
      default:
        return fail("unknown command. - " + quoted(arg));
    }
  }

  if (s.fileMask.empty() && s.inputFiles.empty()) {
    // "/nonexist/note.txt" first was read as the option /n: say why. (An address such as
    // "/o2:5020/1" is an option meant as one.)
    const std::string first = args.empty() ? std::string{} : args.front();
    const std::size_t slash = first.find('/', 1);
    if (first.starts_with("/") && slash != std::string::npos &&
        first.find(':') == std::string::npos)
      return fail("input file(s) expected.",
                  " Hint: " + quoted(first) + " was read as the option " + first.substr(0, 2) +
                      ": the directory " + first.substr(0, slash) + " does not exist");
    return fail("input file(s) expected.");
  }
  warnAbout("-o", origGiven, s.origAddr, result.warnings);
  warnAbout("-d", destGiven, s.destAddr, result.warnings);
  if (s.origAddr.Zone == 0) return fail("requiered field 'Origination Address' expected.");
  if (s.destAddr.Zone == 0) return fail("requiered field 'Destination Address' expected.");

  if (s.fromName.empty()) s.fromName = "MOSSGATE";
  if (s.toName.empty()) s.toName = "All";
  if (s.packetName.empty()) {
    s.packetName = packet::NewMsgSerial() + ".PKT";
    s.packetNameDrawn = true;
  }
  s.origAddrText = packet::FormatFtnAddr(s.origAddr);
  s.destAddrText = packet::FormatFtnAddr(s.destAddr);
  result.outcome = CommandLine::Outcome::Run;
  return result;
}

}  // namespace mossgate
