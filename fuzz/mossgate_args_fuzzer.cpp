// Reads any bytes as MOSSGATE's command line and holds the parser to its promises: an
// accepted line has a file mask or a list of files, both addresses with a zone, names
// and texts within their fields' lengths, and a packet name; a refused one says why;
// every console text it gives shows no control byte once written out for the console,
// and the lines shown for an accepted one hold none at all.
//
// The input is split at NUL bytes into the arguments after the program name.
//
//   cmake --build build-fuzz --target mossgate_args_fuzzer
//   build-fuzz/bin/mossgate_args_fuzzer work tests/data/mossgate_args_corpus -max_total_time=300
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "mossgate/command_line.h"
#include "packet/console_text.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "mossgate_args_fuzzer: %s\n", what);
  std::abort();
}

void expectNoControlBytes(const std::string& text) {
  for (const char c : packet::ConsoleText(text)) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) broken("a control byte survives ConsoleText");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  while (!in.empty() && args.size() < 300) {
    const std::size_t nul = in.find('\0');
    args.emplace_back(in.substr(0, nul));
    in = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
  }
  const mossgate::CommandLine cl = mossgate::parseCommandLine(args);
  for (const std::string& w : cl.warnings) expectNoControlBytes(w);
  switch (cl.outcome) {
    case mossgate::CommandLine::Outcome::Help:
      return 0;
    case mossgate::CommandLine::Outcome::Error:
      if (cl.error.empty()) broken("a refused command line without a reason");
      expectNoControlBytes(cl.error);
      expectNoControlBytes(cl.hint);
      return 0;
    case mossgate::CommandLine::Outcome::Run:
      break;
  }
  const mossgate::Settings& s = cl.settings;
  if (s.fileMask.empty() && s.inputFiles.empty()) broken("accepted without a file mask");
  if (s.origAddr.Zone == 0 || s.destAddr.Zone == 0) broken("accepted an address without a zone");
  if (s.fromName.empty() || s.toName.empty() || s.packetName.empty())
    broken("a default was not applied");
  if (s.fromName.size() > mossgate::kNameMax || s.toName.size() > mossgate::kNameMax ||
      s.subject.size() > mossgate::kSubjectMax || s.areaTag.size() > mossgate::kArgumentMax ||
      s.packetName.size() > mossgate::kArgumentMax || s.originText.size() > mossgate::kArgumentMax)
    broken("a setting longer than its field");
  // The lines shown once the command line is accepted hold the packet name as given.
  const std::string creating = mossgate::creatingText(s);
  for (std::size_t i = 0; i < creating.size(); ++i) {
    const auto b = static_cast<unsigned char>(creating[i]);
    const bool lineEnd = (b == '\r' && i + 1 < creating.size() && creating[i + 1] == '\n') ||
                         (b == '\n' && i > 0 && creating[i - 1] == '\r');
    if ((b < 0x20 && !lineEnd) || b == 0x7F) broken("a control byte in the lines shown");
  }
  return 0;
}
