// Finding messages: which fields to look in, how a message's bytes are compared with the
// text looked for, and a search through a packet's messages forwards or backwards from
// one of them, wrapping at the ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packet/packet.h"
#include "packet/pkt_msg.h"

namespace packet {

// Where a search looks, as bits of MsgQuery::where.
enum : std::uint8_t {
  lookFrom = 0x01,
  lookTo = 0x02,
  lookSubject = 0x04,
  lookText = 0x08,     // the ordinary lines of the text, tear and origin lines among them
  lookKludges = 0x10,  // the control lines: ^A lines (PATH among them) and SEEN-BY lines
  lookArea = 0x20,     // the echo area's name
  lookDefault = lookFrom | lookTo | lookSubject | lookText,
};

struct MsgQuery {
  std::string text;  // what the user typed
  std::uint8_t where = lookDefault;
  bool caseSensitive = false;
  // A match counts only where it does not run on into a word: a text that begins (ends)
  // with a word character needs none just before (after) it.
  bool wholeWords = false;
};

// How the bytes of one message meet the text looked for: the text written in the
// message's bytes, and, for a search that ignores case, a table folding every byte.
// Matching compares bytes after folding. A form per character set (CP437, LATIN-1,
// CP866, UTF-8), chosen for each message by its CHRS kludge, plugs in here; the one form
// today is ByteForm.
class TextForm {
 public:
  using FoldTable = std::array<std::uint8_t, 256>;
  virtual ~TextForm() = default;
  // The text looked for as this form's bytes; nullopt when the form cannot write it (no
  // message compared in this form then matches).
  virtual std::optional<std::string> encode(std::string_view text) const = 0;
  virtual const FoldTable& fold() const = 0;
  // Letters, digits and every byte above 127 make words; blanks, control bytes and ASCII
  // punctuation part them.
  virtual bool isWordByte(std::uint8_t b) const;
};

// Bytes as they are, the ASCII letters folded: the text looked for is compared with the
// message's bytes as typed. Right for every message written in the code page the text
// was typed in; a letter above 127 matches only in the case it was typed in.
const TextForm& ByteForm();

// The form a message is compared in.
using FormOf = std::function<const TextForm&(const TPktMsg&)>;

// A match: the part of the message it lies in and its bytes there.
struct MsgHit {
  MsgPart part = MsgPart::Body;
  std::size_t offset = 0;
  std::size_t length = 0;
};

// A query made ready for matching. Holds what it learnt per form; one finder serves any
// number of searches.
class MsgFinder {
 public:
  // Every message in ByteForm unless formOf chooses.
  explicit MsgFinder(MsgQuery query, FormOf formOf = {});
  ~MsgFinder();
  MsgFinder(MsgFinder&&) noexcept;
  MsgFinder& operator=(MsgFinder&&) noexcept;

  const MsgQuery& query() const { return query_; }
  // Nothing to look for, or nowhere to look: no message matches.
  bool empty() const { return query_.text.empty() || (query_.where & lookAll) == 0; }

  // The first match in the message, looking in this order: From, To, Subject, area, then
  // the text from its start (head, body, tail), where each line counts to the text or to
  // the kludges by its kind.
  std::optional<MsgHit> firstIn(const TPktMsg& msg) const;
  // The first match in the message that begins after `after` in that order; for stepping
  // from one match in a message to the next.
  std::optional<MsgHit> nextIn(const TPktMsg& msg, const MsgHit& after) const;

 private:
  static constexpr std::uint8_t lookAll = 0x3F;
  struct Compiled;
  const Compiled* compiledFor(const TPktMsg& msg) const;
  std::optional<MsgHit> search(const TPktMsg& msg, std::size_t firstPart, std::size_t from) const;

  MsgQuery query_;
  FormOf formOf_;
  // One entry per form met so far (one, until forms per character set come).
  mutable std::vector<std::unique_ptr<Compiled>> compiled_;
};

enum class SearchDirection : std::uint8_t { Forward, Backward };

struct MsgFound {
  std::size_t index = 0;
  MsgHit hit;
  bool wrapped = false;  // the search went past the last (first) message and on from the other end
};

// The next message that matches, from the one after `from` (before it, backwards) around
// the list's end back to `from` itself, which is looked at last. Nothing for an empty
// list or finder, or when no message matches. Messages marked deleted are looked at too.
std::optional<MsgFound> FindMessage(const TMsgCollection& msgs, std::size_t from,
                                    SearchDirection direction, const MsgFinder& finder);

}  // namespace packet
