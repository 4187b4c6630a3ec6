// Reads any bytes as one of the editor's binary files and holds each reader to its
// promises. The first byte chooses the file, the rest is its content:
//   0  QUAVERN.INI: loaded exactly when it has 475 bytes and the signature; the record
//      read and written again reads back the same (and a file of another size is made
//      anew with the defaults, never read);
//   1  a *.PAL palette file: each of its first 132 bytes lands in its entry, the entries
//      past its end keep their values;
//   2  PRODCODE.DAT: every name at most 30 characters; what loads, written out again,
//      loads as the same list.
// The content goes through a file in a directory of the fuzzer's own, as the program
// reads it.
//
//   cmake --build build-fuzz --target settings_fuzzer
//   build-fuzz/bin/settings_fuzzer work tests/data/settings_corpus -max_total_time=300
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "settings/config.h"
#include "settings/palettes.h"
#include "settings/product_codes.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "settings_fuzzer: %s\n", what);
  std::abort();
}

const std::string& scratchDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/settings_fuzzer.XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) broken("no scratch directory");
    return std::string(tmpl);
  }();
  return dir;
}

std::string writeScratch(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchDir() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

void configFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = writeScratch("QUAVERN.INI", data, size);
  editor::TConfigRecord record = editor::TConfigRecord::startup();
  editor::AppPalette palette = editor::DefaultPalette(editor::PaletteMode::Color);
  const editor::ConfigLoadOutcome outcome = editor::LoadConfiguration(path, record, palette, false);
  const bool valid = size == editor::kConfigFileSize &&
                     std::string_view(reinterpret_cast<const char*>(data),
                                      editor::kConfigSignature.size()) == editor::kConfigSignature;
  if ((outcome == editor::ConfigLoadOutcome::Loaded) != valid)
    broken("loaded exactly when the size and signature are right: not so");
  if (size != editor::kConfigFileSize && outcome != editor::ConfigLoadOutcome::Created)
    broken("a file of another size is not made anew");
  if (outcome != editor::ConfigLoadOutcome::Loaded) return;
  for (std::size_t i = 0; i < editor::kAppPaletteSize; ++i)
    if (palette[i] != data[editor::kConfigPaletteOffset + i]) broken("a palette byte changed");
  const auto once = record.toBytes();
  const auto again = editor::TConfigRecord::fromBytes(once).toBytes();
  if (once != again) broken("a record written and read again is another record");
  if (record.name.length() > 36 || record.printer.length() > 80 || record.origin.length() > 80 ||
      record.tear.length() > 80)
    broken("a text longer than its field");
}

void paletteFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = writeScratch("X.PAL", data, size);
  editor::AppPalette pal;
  for (std::size_t i = 0; i < pal.size(); ++i) pal[i] = static_cast<std::uint8_t>(i * 5 + 1);
  const editor::AppPalette before = pal;
  std::size_t got = 0;
  if (!editor::ReadPaletteFile(path, pal, &got)) broken("a palette file that is there fails");
  if (got != std::min(size, editor::kAppPaletteSize)) broken("not every byte it has is used");
  for (std::size_t i = 0; i < pal.size(); ++i)
    if (pal[i] != (i < got ? data[i] : before[i])) broken("an entry took the wrong byte");
}

void productFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = writeScratch("PRODCODE.DAT", data, size);
  const editor::ProductLoadResult first = editor::LoadProductCodes(path);
  if (first.status != editor::ProductLoadStatus::Loaded) {
    if (!first.items.empty()) broken("a failed load keeps records");
    return;
  }
  std::vector<std::uint8_t> out(editor::kProductCodeSignature.begin(),
                                editor::kProductCodeSignature.end());
  for (const editor::TProductItem& item : first.items) {
    if (item.name.size() > editor::kProductNameMax) broken("a name longer than 30");
    out.push_back(item.codeHi);
    out.push_back(item.codeLo);
    out.push_back(static_cast<std::uint8_t>(item.name.size()));
    out.insert(out.end(), item.name.begin(), item.name.end());
  }
  out.insert(out.end(), 3, 0);
  const std::string again = writeScratch("AGAIN.DAT", out.data(), out.size());
  const editor::ProductLoadResult second = editor::LoadProductCodes(again);
  if (second.status != editor::ProductLoadStatus::Loaded ||
      second.items.size() != first.items.size())
    broken("a list written out again does not load as itself");
  for (std::size_t i = 0; i < first.items.size(); ++i)
    if (second.items[i].codeHi != first.items[i].codeHi ||
        second.items[i].codeLo != first.items[i].codeLo ||
        second.items[i].name != first.items[i].name)
      broken("a record changed on the way out and in");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0:
      configFile(data + 1, size - 1);
      break;
    case 1:
      paletteFile(data + 1, size - 1);
      break;
    default:
      productFile(data + 1, size - 1);
      break;
  }
  return 0;
}
