/*
 * Adapts packet::Charset to the kit's TextSet by forwarding each call, and caches one adapter per
 * Charset object.
 */
#include "windows/charset_text.h"

#include <map>
#include <memory>
#include <mutex>

namespace editor {

namespace {

class CharsetTextSet final : public kit::TextSet {
 public:
  explicit CharsetTextSet(const packet::Charset& set) : set_(set) {}
  char32_t next(std::string_view bytes, std::size_t& pos) const override {
    return set_.next(bytes, pos);
  }
  std::size_t startBefore(std::string_view bytes, std::size_t pos) const override {
    return set_.startBefore(bytes, pos);
  }
  bool append(char32_t c, std::string& out) const override { return set_.append(c, out); }

 private:
  // Only a reference is kept, so the Charset must outlive its adapter.
  const packet::Charset& set_;
};

}  // namespace

// The map is keyed by the Charset's address and never erased, so the same set always gets the same
// adapter, and returned references stay valid. The mutex guards the map against concurrent first
// calls.
const kit::TextSet& TextSetOf(const packet::Charset& set) {
  static std::mutex lock;
  static std::map<const packet::Charset*, std::unique_ptr<CharsetTextSet>> made;
  const std::lock_guard<std::mutex> hold(lock);
  std::unique_ptr<CharsetTextSet>& entry = made[&set];
  if (!entry) entry = std::make_unique<CharsetTextSet>(set);
  return *entry;
}

}  // namespace editor
