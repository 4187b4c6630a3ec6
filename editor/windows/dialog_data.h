// Dialog data travels in records: a struct per dialog whose fields stand in
// the order and at the size its controls read and write them (a short
// string as a length byte and its characters, a check box cluster as a
// 32-bit word). The compiler checks each record: it must be plain bytes
// without padding (so its size is the sum of its fields), and its own
// header states the size its dialog takes. Where a dialog runs, its record
// is checked against what the controls take once more: a record of another
// size does not run the dialog, transfers nothing, and a box names the
// mismatch, so a wrong record fails at once in tests instead of quietly on
// a user's screen.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "kit/dialog.h"

namespace editor {

// A record's fields are plain bytes, with no padding between them.
template <class Record>
concept DialogRecord =
    std::is_trivially_copyable_v<Record> && std::has_unique_object_representations_v<Record>;

// A 32-bit word of a record (a cluster's value), as the controls copy it:
// in the machine's byte order, without the alignment of an int.
class RecordWord {
 public:
  RecordWord() = default;
  explicit RecordWord(std::uint32_t v) { set(v); }
  std::uint32_t value() const {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes_.data(), sizeof v);
    return v;
  }
  void set(std::uint32_t v) { std::memcpy(bytes_.data(), &v, sizeof v); }

 private:
  std::array<std::uint8_t, 4> bytes_{};
};
static_assert(sizeof(RecordWord) == 4);

// The box text for a record of `given` bytes handed to a view that takes
// `taken` (with the centring marks).
std::string DataSizeErrorText(std::size_t taken, std::size_t given);

// True when `view` takes exactly `size` bytes; otherwise shows the box.
bool DataSizeMatches(kit::TView& view, std::size_t size);

// Runs `d` modally with the bytes of a record as its data (in, and out
// unless cancelled) and destroys it; answers the command that ended it. A
// size mismatch destroys the dialog unrun and answers kit::cmCancel.
std::uint16_t ExecDialogOn(std::unique_ptr<kit::TDialog> d, std::span<std::byte> bytes);

// ExecDialogOn with `record`.
template <DialogRecord Record>
std::uint16_t ExecDialog(std::unique_ptr<kit::TDialog> d, Record& record) {
  return ExecDialogOn(std::move(d), std::as_writable_bytes(std::span{&record, 1}));
}
// A dialog without data.
std::uint16_t ExecDialog(std::unique_ptr<kit::TDialog> d);

// SetData and GetData of a modeless view, after the same check; false (and
// nothing transferred) on a mismatch.
bool SetViewDataOn(kit::TView& view, std::span<std::byte> bytes);
bool GetViewDataOn(kit::TView& view, std::span<std::byte> bytes);
template <DialogRecord Record>
bool SetViewData(kit::TView& view, Record record) {
  return SetViewDataOn(view, std::as_writable_bytes(std::span{&record, 1}));
}
template <DialogRecord Record>
bool GetViewData(kit::TView& view, Record& record) {
  return GetViewDataOn(view, std::as_writable_bytes(std::span{&record, 1}));
}

}  // namespace editor
