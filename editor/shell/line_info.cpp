/*
 * Finds the source file and line of a code address by reading an ELF image's DWARF line tables in
 * place. FindSections locates .debug_line and the optional string sections. FindSourceLine then
 * walks the units in turn: ReadUnit parses each header into a Unit of pointers into the image,
 * RunProgram executes its line program until a row range covers the address, and FilePath turns
 * the row's file index into a path. Every read goes through a Cursor bounded to its section or
 * unit.
 */
#include "shell/line_info.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace editor {

namespace {

// A bounds-checked little-endian reader; past the end it reads zeros and
// remembers that it failed.
struct Cursor {
  const std::uint8_t* p;
  const std::uint8_t* end;
  bool ok = true;

  std::size_t left() const { return static_cast<std::size_t>(end - p); }
  // Little-endian: the bytes 34 12 with n = 2 give 0x1234. A short read yields 0 and moves to the
  // end, so every later read fails too.
  std::uint64_t u(std::size_t n) {
    if (left() < n) {
      ok = false;
      p = end;
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    p += n;
    return v;
  }
  void skip(std::uint64_t n) {
    if (left() < n) {
      ok = false;
      p = end;
    } else {
      p += n;
    }
  }
  // LEB128: 7 bits per byte, low group first, with the high bit set on all but the last byte.
  // Example: E5 8E 26 gives 0x65 + (0x0E << 7) + (0x26 << 14) = 624485. Bits beyond 64 are
  // dropped, and running out before the last byte fails.
  std::uint64_t uleb() {
    std::uint64_t v = 0;
    for (int shift = 0; p < end; shift += 7) {
      const std::uint8_t b = *p++;
      if (shift < 64) v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
  std::int64_t sleb() {
    std::int64_t v = 0;
    int shift = 0;
    for (; p < end; shift += 7) {
      const std::uint8_t b = *p++;
      if (shift < 64) v |= static_cast<std::int64_t>(static_cast<std::uint64_t>(b & 0x7F) << shift);
      if (!(b & 0x80)) {
        // Sign extension from bit 6 of the last byte: the single byte 7F gives 127 - 128 = -1.
        if (shift + 7 < 64 && (b & 0x40)) v |= -(static_cast<std::int64_t>(1) << (shift + 7));
        return v;
      }
    }
    ok = false;
    return 0;
  }
  // A NUL-terminated string inside the bounds, or null.
  const char* cstr() {
    const void* nul = std::memchr(p, 0, left());
    if (!nul) {
      ok = false;
      p = end;
      return nullptr;
    }
    const char* s = reinterpret_cast<const char*>(p);
    p = static_cast<const std::uint8_t*>(nul) + 1;
    return s;
  }
};

struct Section {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

struct Sections {
  Section line, lineStr, str;
};

bool FindSections(const std::uint8_t* elf, std::size_t size, Sections& out) {
  if (size < sizeof(Elf64_Ehdr) || std::memcmp(elf, ELFMAG, SELFMAG) != 0 ||
      elf[EI_CLASS] != ELFCLASS64 || elf[EI_DATA] != ELFDATA2LSB)
    return false;
  Elf64_Ehdr eh;
  std::memcpy(&eh, elf, sizeof eh);
  // The table's bounds are checked by division, so offset plus count times entry size cannot
  // overflow.
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shoff > size ||
      (size - eh.e_shoff) / sizeof(Elf64_Shdr) < eh.e_shnum || eh.e_shstrndx >= eh.e_shnum)
    return false;
  const auto header = [&](std::size_t i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, elf + eh.e_shoff + i * sizeof(Elf64_Shdr), sizeof sh);
    return sh;
  };
  const Elf64_Shdr names = header(eh.e_shstrndx);
  if (names.sh_offset > size || size - names.sh_offset < names.sh_size) return false;
  for (std::size_t i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr sh = header(i);
    // NOBITS sections have no bytes in the file, and a section reaching past the end is skipped.
    if (sh.sh_type == SHT_NOBITS || sh.sh_offset > size || size - sh.sh_offset < sh.sh_size)
      continue;
    if (sh.sh_name >= names.sh_size) continue;
    const char* name = reinterpret_cast<const char*>(elf + names.sh_offset + sh.sh_name);
    const std::size_t room = names.sh_size - sh.sh_name;
    if (!std::memchr(name, 0, room)) continue;
    if (sh.sh_flags & SHF_COMPRESSED) continue;  // compressed debug information is not read
    const Section s{elf + sh.sh_offset, sh.sh_size};
    // A later section with the same name replaces an earlier one.
    if (std::strcmp(name, ".debug_line") == 0) out.line = s;
    if (std::strcmp(name, ".debug_line_str") == 0) out.lineStr = s;
    if (std::strcmp(name, ".debug_str") == 0) out.str = s;
  }
  // Only .debug_line is required; a missing string section only leaves the names in it unknown.
  return out.line.data != nullptr;
}

constexpr std::uint64_t DW_FORM_block = 0x09, DW_FORM_block1 = 0x0a, DW_FORM_data1 = 0x0b,
                        DW_FORM_data2 = 0x05, DW_FORM_data4 = 0x06, DW_FORM_data8 = 0x07,
                        DW_FORM_data16 = 0x1e, DW_FORM_string = 0x08, DW_FORM_strp = 0x0e,
                        DW_FORM_line_strp = 0x1f, DW_FORM_udata = 0x0f, DW_FORM_sdata = 0x0d,
                        DW_FORM_strx = 0x1a, DW_FORM_strx1 = 0x25, DW_FORM_strx2 = 0x26,
                        DW_FORM_strx4 = 0x28;
constexpr std::uint64_t DW_LNCT_path = 1;

const char* StringAt(const Section& s, std::uint64_t off) {
  if (!s.data || off >= s.size) return nullptr;
  const char* str = reinterpret_cast<const char*>(s.data + off);
  // Null for a missing section, an offset past its end, or a string with no NUL before the end.
  return std::memchr(str, 0, s.size - off) ? str : nullptr;
}

// Reads one attribute value of the given form; a path string goes to *text.
bool ReadForm(Cursor& c, std::uint64_t form, bool offset64, const Sections& secs,
              const char** text) {
  const char* s = nullptr;
  switch (form) {
    case DW_FORM_string:
      s = c.cstr();
      break;
    case DW_FORM_line_strp:
      s = StringAt(secs.lineStr, c.u(offset64 ? 8 : 4));
      break;
    case DW_FORM_strp:
      s = StringAt(secs.str, c.u(offset64 ? 8 : 4));
      break;
    case DW_FORM_udata:
      c.uleb();
      break;
    case DW_FORM_sdata:
      c.sleb();
      break;
    case DW_FORM_data1:
    case DW_FORM_strx1:
      c.skip(1);
      break;
    case DW_FORM_data2:
    case DW_FORM_strx2:
      c.skip(2);
      break;
    case DW_FORM_data4:
    case DW_FORM_strx4:
      c.skip(4);
      break;
    case DW_FORM_data8:
      c.skip(8);
      break;
    case DW_FORM_data16:
      c.skip(16);
      break;
    case DW_FORM_block:
      c.skip(c.uleb());
      break;
    case DW_FORM_block1:
      c.skip(c.u(1));
      break;
    case DW_FORM_strx:
      c.uleb();
      break;  // needs .debug_str_offsets: the name stays unknown
    default:
      // An unknown form has an unknown size, so the rest of the entry cannot be read.
      return false;
  }
  // Value-only forms leave *text null; a null `text` is allowed when the caller only skips
  // entries.
  if (text) *text = s;
  return c.ok;
}

// One unit's header, up to its line program.
struct Unit {
  int version = 0;
  bool offset64 = false;
  std::uint8_t minInstLength = 1, maxOps = 1, lineRange = 1, opcodeBase = 1;
  std::int8_t lineBase = 0;
  bool defaultIsStmt = true;
  // Holds opcodeBase - 1 bytes: the operand count of each standard opcode, from 1 upward.
  const std::uint8_t* standardLengths = nullptr;
  const std::uint8_t* files = nullptr;  // the file table (after the directories)
  const std::uint8_t* program = nullptr;
  const std::uint8_t* end = nullptr;
};

bool ReadEntryFormats(Cursor& c, std::uint64_t (&pairs)[16][2], int& count) {
  count = static_cast<int>(c.u(1));
  // Each pair is (content type, form); more than 16 columns are refused.
  if (count > 16) return false;
  for (int i = 0; i < count; ++i) {
    pairs[i][0] = c.uleb();
    pairs[i][1] = c.uleb();
  }
  return c.ok;
}

// The path of file `index` of a unit, or null.
const char* FilePath(const Unit& u, std::uint64_t index, const Sections& secs) {
  // The file table is walked again from its start on each call, bounded by the start of the line
  // program.
  Cursor c{u.files, u.program};
  if (u.version >= 5) {
    std::uint64_t formats[16][2];
    int n = 0;
    if (!ReadEntryFormats(c, formats, n)) return nullptr;
    const std::uint64_t count = c.uleb();
    for (std::uint64_t f = 0; f < count && c.ok; ++f) {
      const char* path = nullptr;
      for (int i = 0; i < n; ++i) {
        const char* s = nullptr;
        if (!ReadForm(c, formats[i][1], u.offset64, secs, &s)) return nullptr;
        if (formats[i][0] == DW_LNCT_path) path = s;
      }
      // Version 5 numbers files from 0; the path is the column whose content type is DW_LNCT_path.
      if (f == index) return path;
    }
    return nullptr;
  }
  // Before version 5 files count from 1.
  for (std::uint64_t f = 1; c.ok; ++f) {
    const char* name = c.cstr();
    if (!name || !*name) return nullptr;
    // Directory index, modification time and length follow each name.
    c.uleb();
    c.uleb();
    c.uleb();
    if (f == index) return name;
  }
  return nullptr;
}

bool ReadUnit(Cursor& c, const Sections& secs, Unit& u) {
  std::uint64_t length = c.u(4);
  // 0xFFFFFFFF announces 64-bit DWARF with an 8-byte length; 0xFFFFFFF0 to 0xFFFFFFFE are
  // reserved.
  if (length == 0xFFFFFFFF) {
    u.offset64 = true;
    length = c.u(8);
  } else if (length >= 0xFFFFFFF0) {
    return false;
  }
  if (!c.ok || length > c.left()) return false;
  // `u.end` is set before any header check that can fail, so FindSourceLine can still move past a
  // unit whose header is bad; a length that cannot be read leaves it null.
  u.end = c.p + length;
  Cursor h{c.p, u.end};
  c.p = u.end;  // the caller goes on with the next unit
  u.version = static_cast<int>(h.u(2));
  if (u.version < 2 || u.version > 5) return false;
  if (u.version >= 5) {
    if (h.u(1) != 8) return false;  // address size
    h.u(1);                         // segment selector size
  }
  const std::uint64_t headerLength = h.u(u.offset64 ? 8 : 4);
  if (!h.ok || headerLength > h.left()) return false;
  u.program = h.p + headerLength;
  u.minInstLength = static_cast<std::uint8_t>(h.u(1));
  if (u.version >= 4) u.maxOps = static_cast<std::uint8_t>(h.u(1));
  u.defaultIsStmt = h.u(1) != 0;
  u.lineBase = static_cast<std::int8_t>(h.u(1));
  u.lineRange = static_cast<std::uint8_t>(h.u(1));
  u.opcodeBase = static_cast<std::uint8_t>(h.u(1));
  // A zero lineRange would divide by zero in RunProgram, and a zero opcodeBase would give the
  // standard-length table a wrapped, huge size.
  if (!h.ok || u.lineRange == 0 || u.opcodeBase == 0) return false;
  u.standardLengths = h.p;
  h.skip(u.opcodeBase - 1u);
  if (u.version >= 5) {
    std::uint64_t formats[16][2];
    int n = 0;
    if (!ReadEntryFormats(h, formats, n)) return false;
    const std::uint64_t count = h.uleb();
    for (std::uint64_t d = 0; d < count && h.ok; ++d)
      for (int i = 0; i < n; ++i)
        if (!ReadForm(h, formats[i][1], u.offset64, secs, nullptr)) return false;
  } else {
    // Old tables list directory names up to an empty string; they are walked only to find where
    // the file table starts.
    for (;;) {
      const char* dir = h.cstr();
      if (!dir) return false;
      if (!*dir) break;
    }
  }
  u.files = h.p;
  return h.ok && u.files <= u.program;
}

// Runs a unit's line program; true with file index and line of the row that
// covers `addr`.
bool RunProgram(const Unit& u, std::uint64_t addr, std::uint64_t& fileOut, std::uint32_t& lineOut) {
  Cursor c{u.program, u.end};
  std::uint64_t address = 0, file = 1;
  std::int64_t line = 1;
  bool havePrev = false;
  std::uint64_t prevAddress = 0, prevFile = 0;
  std::int64_t prevLine = 0;
  const auto row = [&](bool endSequence) {
    if (havePrev && prevAddress <= addr && addr < address && prevLine > 0) {
      fileOut = prevFile;
      lineOut = static_cast<std::uint32_t>(prevLine);
      return true;
    }
    havePrev = !endSequence;
    prevAddress = address;
    prevFile = file;
    prevLine = line;
    return false;
  };
  const auto reset = [&] {
    address = 0;
    file = 1;
    line = 1;
    havePrev = false;
  };
  while (c.ok && c.p < c.end) {
    const std::uint8_t op = static_cast<std::uint8_t>(c.u(1));
    if (op >= u.opcodeBase) {
      const unsigned adjusted = op - u.opcodeBase;
      // Special opcode example: opcodeBase 13, lineBase -5, lineRange 14, minInstLength 1 and op
      // 75 give adjusted 62. The address then grows by 62 / 14 = 4, the line by -5 + 62 % 14 = +1,
      // and a row follows.
      address += (adjusted / u.lineRange) * u.minInstLength;
      line += u.lineBase + static_cast<int>(adjusted % u.lineRange);
      if (row(false)) return true;
      continue;
    }
    switch (op) {
      case 0: {  // extended opcodes
        const std::uint64_t len = c.uleb();
        // len counts the sub-opcode and its operands; `next` lets an unknown extended opcode be
        // skipped whole.
        if (len == 0 || len > c.left()) return false;
        const std::uint8_t* next = c.p + len;
        const std::uint8_t sub = static_cast<std::uint8_t>(c.u(1));
        if (sub == 1) {  // end of sequence
          if (row(true)) return true;
          reset();
        } else if (sub == 2) {  // set address
          address = c.u(len - 1 == 8 ? 8 : 4);
        }
        c.p = next;
        break;
      }
      case 1:  // copy
        if (row(false)) return true;
        break;
      case 2:
        address += c.uleb() * u.minInstLength;
        break;
      case 3:
        line += c.sleb();
        break;
      case 4:
        file = c.uleb();
        break;
      case 5:
        c.uleb();
        break;
      case 6:
      case 7:
      case 10:
      case 11:
        break;
      case 8:
        // Const add pc: the address step of special opcode 255, so with opcodeBase 13, lineRange
        // 14 and minInstLength 1 it is (255 - 13) / 14 = 17.
        address += ((255u - u.opcodeBase) / u.lineRange) * u.minInstLength;
        break;
      case 9:
        address += c.u(2);
        break;
      case 12:
        c.uleb();
        break;
      default:  // an opcode this reader does not know: skip its operands
        // Operand counts come from the header's standard lengths, and each operand is read as
        // LEB128.
        for (unsigned i = 0; i < u.standardLengths[op - 1]; ++i) c.uleb();
        break;
    }
  }
  return false;
}

}  // namespace

bool FindSourceLine(const std::uint8_t* elf, std::size_t size, std::uint64_t addr,
                    SourceLine& out) {
  Sections secs;
  if (!elf || !FindSections(elf, size, secs)) return false;
  Cursor c{secs.line.data, secs.line.data + secs.line.size};
  while (c.ok && c.left() > 0) {
    Unit u;
    if (!ReadUnit(c, secs, u)) {
      if (!u.end) return false;  // the length itself is broken: nothing after it can be trusted
      continue;
    }
    std::uint64_t file = 0;
    std::uint32_t line = 0;
    // A unit that does not cover addr leaves the search to the next one. The first unit that does
    // decides the answer, even if its file path cannot be found.
    if (!RunProgram(u, addr, file, line)) continue;
    const char* path = FilePath(u, file, secs);
    if (!path || !*path) return false;
    // Keeps only the part after the last '/': /src/shell/main.cpp becomes main.cpp.
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    std::size_t n = std::strlen(base);
    // Truncated to leave room for the NUL: a base name of 300 characters keeps its first 255.
    if (n >= sizeof out.file) n = sizeof out.file - 1;
    std::memcpy(out.file, base, n);
    out.file[n] = '\0';
    out.line = line;
    return true;
  }
  return false;
}

bool FindSourceLineInFile(const char* path, std::uint64_t addr, SourceLine& out) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // An empty file cannot be mapped and holds no ELF header.
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return false;
  const bool found = FindSourceLine(static_cast<const std::uint8_t*>(map), size, addr, out);
  ::munmap(map, size);
  return found;
}

}  // namespace editor
