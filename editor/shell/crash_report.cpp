/*
 * Builds the crash report and its log entry as text in caller-supplied buffers, with no
 * allocation. FixedText appends into a buffer of fixed capacity, writes no terminator, and drops
 * whatever does not fit; size() gives the length. FormatReportA and FormatReportB each fill one
 * part of at most kReportPartMax bytes from a CrashFacts. FormatLogHead and FormatLogTail frame
 * those parts in a log entry. CrashTimeFromLocalSeconds supplies the calendar fields for the head.
 */
#include "shell/crash_report.h"

namespace editor {

// Only 202 and 216 have names; any other number yields "", so the report shows "error#200()".
const char* CrashErrorName(std::uint32_t error) {
  switch (error) {
    case kErrStackOverflow:
      return "Stack overflow error";
    case kErrProtectionFault:
      return "General protection fault";
    default:
      return "";
  }
}

FixedText& FixedText::chr(char c) {
  // Once len_ reaches cap_, every later character is dropped without notice.
  if (len_ < cap_) buf_[len_++] = c;
  return *this;
}

FixedText& FixedText::str(const char* s) {
  while (s && *s) chr(*s++);
  return *this;
}

// Digits are produced least significant first and then emitted in reverse; 20 slots fit the
// largest uint64 value. The do-while makes 0 print as "0".
FixedText& FixedText::dec(std::uint64_t v) {
  char tmp[20];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  while (n) chr(tmp[--n]);
  return *this;
}

FixedText& FixedText::hex8(std::uint32_t v) {
  // Emits nibbles from the top down with leading zeros, e.g. 0x1A gives "0000001A".
  for (int shift = 28; shift >= 0; shift -= 4) chr("0123456789ABCDEF"[(v >> shift) & 0xF]);
  return *this;
}

// Negative values print as "00", and values above 99 keep only their last two digits, e.g. 2024
// gives "24".
FixedText& FixedText::two(int v) {
  if (v < 0) v = 0;
  return chr(static_cast<char>('0' + v / 10 % 10)).chr(static_cast<char>('0' + v % 10));
}

std::size_t FormatReportA(const CrashFacts& f, char* out) {
  FixedText t(out, kReportPartMax);
  t.str(" Abnormal termination\r\n");
  t.str(" error#").dec(f.error).str("(").str(CrashErrorName(f.error)).str(")\r\n");
  t.str(" error^").hex8(f.address).str("\r\n");
  t.str(" filename ");
  if (f.sourceFile)
    t.str(f.sourceFile).str("#").dec(f.line);
  else
    t.str("{ can't calculate }");
  t.str("\r\n");
  t.str(" exeption#").hex8(f.exceptionCode).str("\r\n");
  t.str(" tid#").hex8(f.threadId).str("\r\n");
  t.str(" EAX=").hex8(f.regs[0]).str(" EBX=").hex8(f.regs[1]).str(" ECX=").hex8(f.regs[2]).str(
      "\r\n");
  return t.size();
}

std::size_t FormatReportB(const CrashFacts& f, char* out) {
  FixedText t(out, kReportPartMax);
  t.str(" EDX=").hex8(f.regs[3]).str(" ESI=").hex8(f.regs[4]).str(" EDI=").hex8(f.regs[5]).str(
      "\r\n");
  t.str(" FLAGS=").hex8(f.regs[6]).str("\r\n");
  t.str(" HPS=\r\n");
  // The ten heap counters are printed as two rows of five.
  for (int i = 0; i < 5; ++i) t.chr(' ').hex8(f.heap[i]);
  t.str("\r\n");
  for (int i = 5; i < 10; ++i) t.chr(' ').hex8(f.heap[i]);
  t.str("\r\n\r\n");
  return t.size();
}

std::size_t FormatLogHead(const CrashTime& now, const char* programPath, const CrashTime& build,
                          char* out, std::size_t cap) {
  FixedText t(out, cap);
  t.str("\r\n");
  t.chr(' ').two(now.day).chr('-').two(now.month).chr('-').dec(
      static_cast<std::uint64_t>(now.year));
  t.str("  ").two(now.hour).chr(':').two(now.minute).chr(':').two(now.second).str("\r\n");
  t.chr(' ').str(programPath).str(" (").str(kCrashVersionText).str(")\r\n");
  t.chr(' ')
      .dec(static_cast<std::uint64_t>(build.year))
      .chr('.')
      .two(build.month)
      .chr('.')
      .two(build.day);
  t.str(", ").two(build.hour).chr(':').two(build.minute).chr(':').two(build.second).str("\r\n");
  return t.size();
}

std::size_t FormatLogTail(char* out, std::size_t cap) {
  FixedText t(out, cap);
  for (int i = 0; i < 50; ++i) t.chr('-');
  t.str("\r\n");
  return t.size();
}

CrashTime CrashTimeFromLocalSeconds(std::int64_t s) {
  std::int64_t days = s / 86400;
  std::int64_t rest = s % 86400;
  // Division truncates toward zero, so a negative remainder is folded back. For example, s = -1
  // gives days -1 and rest 86399, which is 23:59:59 on the day before the epoch.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  CrashTime t;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  // Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's
  // civil_from_days).
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

}  // namespace editor
