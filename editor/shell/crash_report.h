// The text of the crash report and of its QUAERROR.LOG entry. Everything
// here writes into fixed buffers and allocates nothing, so the crash
// handler can use it inside a signal handler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace editor {

inline constexpr char kCrashVersionText[] = "Ver 01h/Win32/fifteenth test edition";
inline constexpr char kCrashLogName[] = "QUAERROR.LOG";

// Error numbers of the report. Only 202 and 216 have a name.
inline constexpr std::uint32_t kErrDivisionByZero = 200;
inline constexpr std::uint32_t kErrStackOverflow = 202;
inline constexpr std::uint32_t kErrFloatOverflow = 205;
inline constexpr std::uint32_t kErrFloatUnderflow = 206;
inline constexpr std::uint32_t kErrInvalidFloat = 207;
inline constexpr std::uint32_t kErrIntOverflow = 215;
inline constexpr std::uint32_t kErrProtectionFault = 216;
inline constexpr std::uint32_t kErrUnhandledException = 217;
inline constexpr std::uint32_t kErrBadInstruction = 218;
inline constexpr std::uint32_t kErrFailedCheck = 227;

// "Stack overflow error", "General protection fault", or "" for the rest.
const char* CrashErrorName(std::uint32_t error);

// Everything the report shows.
struct CrashFacts {
  std::uint32_t error = 0;
  std::uint32_t address = 0;
  std::uint32_t exceptionCode = 0;
  std::uint32_t threadId = 0;
  // EAX, EBX, ECX, EDX, ESI, EDI, FLAGS.
  std::uint32_t regs[7] = {};
  std::uint32_t heap[10] = {};
  // Null when the address could not be resolved to a source line.
  const char* sourceFile = nullptr;
  std::uint32_t line = 0;
};

// Local date and time and the build stamp of a log entry.
struct CrashTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The program's build stamp, printed in the log and at the end of a normal
// run. A constant, not the day of the build: two builds of one source are
// the same program, byte for byte.
inline constexpr CrashTime kBuildStamp{2000, 10, 21, 0, 25, 46};

// A bounded text buffer: appends what fits and silently drops the rest.
class FixedText {
 public:
  FixedText(char* buf, std::size_t cap) : buf_(buf), cap_(cap) {}
  FixedText& str(const char* s);
  FixedText& chr(char c);
  FixedText& dec(std::uint64_t v);
  FixedText& hex8(std::uint32_t v);  // eight upper-case digits
  FixedText& two(int v);             // two decimal digits, leading zero
  std::size_t size() const { return len_; }
  const char* data() const { return buf_; }

 private:
  char* buf_;
  std::size_t cap_;
  std::size_t len_ = 0;
};

// The report is two strings of at most 255 characters each.
inline constexpr std::size_t kReportPartMax = 255;
std::size_t FormatReportA(const CrashFacts& f, char* out);  // out holds kReportPartMax bytes
std::size_t FormatReportB(const CrashFacts& f, char* out);

// The lines of a log entry before A and B: an empty line, the date and
// time, the program path with the version, the build stamp.
std::size_t FormatLogHead(const CrashTime& now, const char* programPath, const CrashTime& build,
                          char* out, std::size_t cap);
// The line of 50 dashes that ends an entry.
std::size_t FormatLogTail(char* out, std::size_t cap);

// Seconds since the epoch plus the local offset -> calendar fields.
CrashTime CrashTimeFromLocalSeconds(std::int64_t localSeconds);

}  // namespace editor
