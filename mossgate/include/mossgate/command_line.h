// MOSSGATE's command line: the settings, the help text and the checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "packet/ftn.h"

namespace mossgate {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kVersion = "ver02h";
inline constexpr std::string_view kPid = "MOSSGATE Fast FTN Utility ver02h by Tovel Marsh";
inline constexpr std::size_t kArgumentMax = 255;
inline constexpr std::size_t kNameMax = 35;
inline constexpr std::size_t kSubjectMax = 71;

enum ExitCode : int {
  kExitOk = 0,          // packet written, or help shown
  kExitNoMatch = 1,     // packet written, but no file matched the mask: it holds no message
  kExitBadCommand = 2,  // the command line was refused; nothing written
  kExitFileError = 3,   // a file could not be read or the packet not written; nothing left
};

struct Settings {
  std::string fileMask;                 // the first argument
  std::vector<std::string> inputFiles;  // set instead of a mask when the shell expanded one
  std::string fromName;
  std::string toName;
  std::string subject;
  bool subjectSet = false;
  std::string areaTag;  // empty: netmail
  std::string packetName;
  bool packetNameDrawn = false;  // no -n: the name was drawn at random
  std::string originText;        // empty: no origin line
  packet::TFtnAddr origAddr;
  packet::TFtnAddr destAddr;
  std::string origAddrText;
  std::string destAddrText;

  bool echomail() const { return !areaTag.empty(); }
};

struct CommandLine {
  enum class Outcome { Run, Help, Error };
  Outcome outcome = Outcome::Error;
  Settings settings;
  std::string error;  // the text after " Error! "
  std::string hint;   // an extra line that tells how to get it right, may be empty
  // One line for each address in effect that is not a complete address in range, naming
  // what it was read as: the run goes on with it, but the user should see it first.
  std::vector<std::string> warnings;
};

// True for a complete FTN address in range: zone:net/node, an optional .point and an
// optional @domain (at most 8 characters before any dotted suffix), each number 0 to
// 65535 in decimal digits, nothing after it.
bool isCompleteAddress(std::string_view text);

// Reads the arguments after the program name. Defaults are applied (the packet name is
// drawn from the packet library's random source), so a Run outcome is ready to build.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The lines the program writes first on every run, each ended by CR LF.
std::string bannerText();
// The help text, each line ended by CR LF, followed by one empty line.
std::string helpText();
// The lines written once the command line is accepted.
std::string creatingText(const Settings& settings);

}  // namespace mossgate
