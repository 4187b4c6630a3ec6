// The source position of a code address, from the DWARF line tables
// (.debug_line) of an ELF file: the build's own debug information. Works on
// the file's bytes as they lie in memory and allocates nothing, so a
// crashing program can use it; every read is bounds-checked, so a damaged
// or foreign file gives "not found", never a fault.
#pragma once

#include <cstddef>
#include <cstdint>

namespace editor {

struct SourceLine {
  char file[256] = {};  // the file's base name
  std::uint32_t line = 0;
};

// `addr` is an address in the file's own numbering (for a position-
// independent program: the run-time address minus the load address).
bool FindSourceLine(const std::uint8_t* elf, std::size_t size, std::uint64_t addr, SourceLine& out);

// The same for the ELF file at `path`, mapped read-only for the lookup.
bool FindSourceLineInFile(const char* path, std::uint64_t addr, SourceLine& out);

}  // namespace editor
