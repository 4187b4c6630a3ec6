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

#include "packet/charset.h"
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
// message's bytes, and, for a search that ignores case, a table folding every byte and
// the other ways a character of the text may be written that folding bytes cannot tell.
// Matching compares bytes after folding. ByteForm compares the bytes as typed; the form of
// a character set (CharsetForm) writes the text typed as UTF-8 in that set.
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
  // For a search that ignores case: a character of the encoded text (its bytes at `at`)
  // also stands as `bytes`, of the same length, which folding does not give (in UTF-8,
  // "D0 94" for "D0 B4", "Д" for "д"). In the order of `at`; none by default.
  struct CaseVariant {
    std::size_t at = 0;
    std::string bytes;
  };
  virtual std::vector<CaseVariant> caseVariants(std::string_view encoded) const;
};

// Bytes as they are, the ASCII letters folded: the text looked for is compared with the
// message's bytes as typed. Right for every message written in the code page the text
// was typed in; a letter above 127 matches only in the case it was typed in.
const TextForm& ByteForm();

// The form of a character set: the text looked for, typed as UTF-8, written in the set
// (a text the set cannot hold matches none of its messages), letters folded by their
// characters where the set holds both cases, and words made of letters and digits.
const TextForm& CharsetForm(const Charset& set);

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
  // Every message in the form of its own character set (CharsetForm of CharsetOf), the
  // text looked for typed as UTF-8. A message without a CHRS line has its bytes looked
  // through for UTF-8 only when that can change what matches.
  MsgFinder(MsgQuery query, CharsetRule rule);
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
  const Compiled* compiledFor(const TextForm& form) const;
  const Compiled* compiledBySet(const TPktMsg& msg) const;
  std::optional<MsgHit> search(const TPktMsg& msg, std::size_t firstPart, std::size_t from) const;

  MsgQuery query_;
  FormOf formOf_;
  std::optional<CharsetRule> rule_;
  const Charset* fallback_ = nullptr;  // with a rule: its fallback
  // One entry per form met so far.
  mutable std::vector<std::unique_ptr<Compiled>> compiled_;
  // With a rule: the last CHRS identifier met and its form (most messages of a packet that
  // name a set name the same one), and whether a message without CHRS can be compared in
  // the fallback's form whether it is UTF-8 or not (0 not known yet, 1 yes, 2 no).
  mutable std::string lastChrs_;
  mutable const Compiled* lastChrsForm_ = nullptr;
  mutable std::uint8_t fallbackServesUtf8_ = 0;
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
