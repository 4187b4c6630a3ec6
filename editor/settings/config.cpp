#include "settings/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "packet/byte_io.h"
#include "packet/save.h"
#include "settings/regular_file.h"

namespace editor {
namespace {

template <std::size_t N>
void putShort(packet::ByteWriter& out, const ShortString<N>& s) {
  out.bytes(s.stored());
}
template <std::size_t N>
void getShort(packet::ByteReader& in, ShortString<N>& s) {
  in.bytes(s.stored());
}

// The file's first bytes, no more than a configuration file holds; false
// when it is no regular file that can be read.
bool readHead(const std::string& path, std::vector<std::uint8_t>& bytes) {
  return ReadRegularFile(path, bytes, kConfigFileSize) == FileReadStatus::Ok;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool writeAt(const std::string& path, long offset, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  bool ok = ::lseek(fd, offset, SEEK_SET) == offset && writeAll(fd, data, size);
  ok = (::close(fd) == 0) && ok;
  return ok;
}

std::vector<std::uint8_t> fileImage(const TConfigRecord& record,
                                    std::span<const std::uint8_t> palette) {
  std::vector<std::uint8_t> image(kConfigFileSize, 0);
  std::copy(kConfigSignature.begin(), kConfigSignature.end(), image.begin());
  std::copy_n(palette.begin(), std::min(palette.size(), kAppPaletteSize),
              image.begin() + kConfigPaletteOffset);
  const auto rec = record.toBytes();
  std::copy(rec.begin(), rec.end(), image.begin() + kConfigRecordOffset);
  return image;
}

}  // namespace

std::array<std::uint8_t, TConfigRecord::kStoredSize> TConfigRecord::toBytes() const {
  packet::ByteWriter out;
  putShort(out, name);
  packet::writeFtnAddr(out, address);
  out.u32le(options);
  putShort(out, printer);
  putShort(out, origin);
  putShort(out, tear);
  out.bytes(reserved);
  std::array<std::uint8_t, kStoredSize> bytes{};
  std::copy_n(out.data().begin(), std::min(out.data().size(), kStoredSize), bytes.begin());
  return bytes;
}

TConfigRecord TConfigRecord::fromBytes(std::span<const std::uint8_t, kStoredSize> bytes) {
  TConfigRecord r;
  packet::ByteReader in(bytes);
  getShort(in, r.name);
  packet::readFtnAddr(in, r.address);
  in.u32le(r.options);
  getShort(in, r.printer);
  getShort(in, r.origin);
  getShort(in, r.tear);
  in.bytes(r.reserved);
  return r;
}

TConfigRecord TConfigRecord::startup() {
  TConfigRecord r;
  r.options = cfCrByWords | cfAskForExit;
  return r;
}

ConfigLoadOutcome LoadConfiguration(const std::string& path, TConfigRecord& record,
                                    AppPalette& palette, bool monoMode) {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  const FileReadStatus read = ReadRegularFile(path, bytes, kConfigFileSize, &size);
  if (read == FileReadStatus::Ok && size == kConfigFileSize && bytes.size() == kConfigFileSize) {
    if (!std::equal(kConfigSignature.begin(), kConfigSignature.end(), bytes.begin()))
      return ConfigLoadOutcome::Invalid;
    if (!monoMode)
      std::copy_n(bytes.begin() + kConfigPaletteOffset, kAppPaletteSize, palette.begin());
    record = TConfigRecord::fromBytes(std::span<const std::uint8_t, TConfigRecord::kStoredSize>(
        bytes.data() + kConfigRecordOffset, TConfigRecord::kStoredSize));
    return ConfigLoadOutcome::Loaded;
  }

  // Missing or of the wrong size: made anew from what is in memory. A file
  // that is there but failed to read is not written over, nor is a name
  // that is no regular file (a directory, a FIFO): "Error opening".
  if (read != FileReadStatus::Ok && read != FileReadStatus::CannotOpen)
    return ConfigLoadOutcome::CreateFailed;
  const int fd = CreateRegularFile(path);
  if (fd < 0) return ConfigLoadOutcome::CreateFailed;
  record.printer = "LPT1";
  record.tear = "it iz good";
  record.origin = "QUAVERN Utility, Ver 01h/Win32";
  const auto image = fileImage(record, palette);
  const bool written = writeAll(fd, image.data(), image.size());
  const bool closed = ::close(fd) == 0;
  return written && closed ? ConfigLoadOutcome::Created : ConfigLoadOutcome::WriteFailed;
}

bool SaveConfiguration(const std::string& path, const TConfigRecord& record,
                       const AppPalette& palette, PaletteMode mode, bool& forcedSave) {
  std::vector<std::uint8_t> old;
  if (!readHead(path, old)) return false;

  if ((record.options & cfAutoSave) == 0 && !forcedSave) {
    const std::uint8_t low[2] = {static_cast<std::uint8_t>(record.options & 0xFF),
                                 static_cast<std::uint8_t>((record.options >> 8) & 0xFF)};
    return writeAt(path, kConfigRecordOffset + TConfigRecord::kOptionsOffset, low, 2);
  }

  forcedSave = false;
  // Outside colour mode the palette in the file is kept: the one in use is
  // the black-and-white or monochrome table, not the user's colours.
  AppPalette stored = palette;
  if (mode != PaletteMode::Color && old.size() > kConfigPaletteOffset) {
    const std::size_t have = std::min(kAppPaletteSize, old.size() - kConfigPaletteOffset);
    std::copy_n(old.begin() + kConfigPaletteOffset, have, stored.begin());
  }
  // A program directory the user may not write, holding a QUAVERN.INI the user may:
  // no new file can be made beside it, so it is written over in place.
  return packet::ReplaceFileBytes(path, fileImage(record, stored), nullptr,
                                  packet::InPlace::WhenNoTempFile);
}

std::string ConfigInvalidText() {
  return "Invalid " + std::string(kConfigFileName);
}
std::string ConfigOpenErrorText() {
  return "Error opening " + std::string(kConfigFileName);
}
std::string ConfigSaveErrorText() {
  return "Error saving " + std::string(kConfigFileName);
}

}  // namespace editor
