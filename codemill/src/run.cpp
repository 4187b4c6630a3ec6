#include "codemill/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codemill/source_reader.h"
#include "packet/console_text.h"
#include "packet/save.h"

namespace codemill {
namespace {

// A name or text from outside, with its control bytes written out.
std::string shown(std::string_view text) {
  return packet::ConsoleText(text);
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string errorText(int error) {
  return error == EINVAL ? "not a regular file" : std::strerror(error);
}

}  // namespace

int run(const std::vector<std::string>& args, const std::filesystem::path& outDir,
        const Compiler::Sink& console, bool terminal) {
  auto say = [&](const std::string& text) { console(text); };
  say("\n QUAVERN Fts ProductCode DataBase compiller v02h\n");
  if (args.empty()) {
    say(" syntax:\n codemill.exe database.src\n out database will calling PRODCODE.DAT\n");
    say(" exit codes: 0 done, 1 errors in the source (old PRODCODE.DAT kept),\n"
        "             2 invalid input file name, 3 a file could not be read or written\n");
    return kExitOk;
  }
  const std::string& sourceName = args.front();
  if (upper(sourceName) == kOutputName) {
    say("Error! invalid input file name\n");
    return kExitBadArgument;
  }

  // Nothing is written before the source is open: a source that cannot be read leaves
  // the old database alone. Only a regular file is read: a FIFO is never waited on, a
  // device never read for ever.
  SourceReader source{sourceName};
  if (!source.open()) {
    say("Error! can't open source file " + shown(sourceName) + " (" + errorText(source.error()) +
        ")\n");
    return kExitFileError;
  }
  const std::filesystem::path target = outDir / kOutputName;
  struct stat in {
  }, out{};
  if (::fstat(source.fd(), &in) == 0 && ::stat(target.c_str(), &out) == 0 &&
      in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
    say("Error! invalid input file name\n");
    return kExitBadArgument;
  }
  say("\n");

  Compiler compiler{console, terminal};
  std::string_view line;
  while (source.next(line)) compiler.addLine(line);
  if (source.failed()) {
    say("\nError! can't read source file " + shown(sourceName) + " (" + errorText(source.error()) +
        ")\n");
    return kExitFileError;
  }
  compiler.finish();

  int code = compiler.succeeded() ? kExitOk : kExitSourceErrors;
  std::string why;
  if (compiler.succeeded()) {
    // As cp does, a write-protected database is not replaced; any other kind is, with
    // its mode kept.
    if (packet::IsWriteProtected(target.string(), &why)) {
      say("\nError! " + shown(why) + "\n");
      code = kExitFileError;
    } else if (!packet::ReplaceFileBytes(target.string(), compiler.database(), &why)) {
      say("\nError! can't write " + shown(target.string()) + " (" + shown(why) + ")\n");
      code = kExitFileError;
    }
  }

  say("\n\n Items processed : " + std::to_string(compiler.items()) + "\n");
  say("  Error messages : " + std::to_string(compiler.errors()) + "\n\n");
  if (compiler.items() == 0) say("Error! Can't compille! 0 items processed.\n");
  if (compiler.errors() > 0) say("Error! Can't compille! too many errors.\n");
  say(" Done.\n");
  return code;
}

}  // namespace codemill
