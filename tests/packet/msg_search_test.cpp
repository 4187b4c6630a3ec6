// Finding messages: the fields a search looks in, case and whole words, the kinds of
// lines that count as text or kludges, stepping through the matches of one message, and
// the search through a packet's messages with its wrap at either end.
#include "packet/msg_search.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "packet/memory_stream.h"
#include "packet/msg_text.h"

using namespace packet;

namespace {

std::unique_ptr<TPktMsg> message(std::string_view from, std::string_view to,
                                 std::string_view subject, std::string_view text) {
  MsgFields f;
  f.fromName = from;
  f.toName = to;
  f.subject = subject;
  f.date = "13 Dec 26  10:00:00";
  return BuildMsg(f, text);
}

// An echomail with a kludge in every place one can stand: the head, the middle of the
// body after a CR LF (the split counts it to the tail, and so moves the body's end into
// the origin line) and after the origin.
const char kEcho[] =
    "AREA:NET.CHAT\r"
    "\x01MSGID: 2:5020/1.5 1234abcd\r"
    "\x01PID: Golded 3\r"
    "Hello Zoe,\r\n"
    "the zoetrope is fixed.\r\n"
    "\x01Via middle\r"
    "Bye for now.\r"
    "--- Golded\r"
    " * Origin: Zoe's point (2:5020/1.5)\r"
    "SEEN-BY: 5020/1 2\r"
    "\x01PATH: 5020/1\r";

// Where a hit lies, as text: the part it begins in and the bytes found (a match in the
// text may run on into the next part).
std::string where(const TPktMsg& m, const std::optional<MsgHit>& hit) {
  if (!hit) return "none";
  static const char* const names[] = {"to", "from", "subject", "area", "head", "body", "tail"};
  std::string in(m.part(hit->part));
  std::size_t at = hit->offset;
  if (hit->part == MsgPart::Head || hit->part == MsgPart::Body || hit->part == MsgPart::Tail) {
    in = std::string(m.head()) + std::string(m.body()) + std::string(m.tail());
    if (hit->part != MsgPart::Head) at += m.head().size();
    if (hit->part == MsgPart::Tail) at += m.body().size();
  }
  return std::string(names[static_cast<int>(hit->part)]) + ":" + in.substr(at, hit->length);
}

// The message as QUAVERN holds one read from a file: its parts views into the packet's
// bytes, one after the other.
std::unique_ptr<TPktMsg> loadedBack(const TPktMsg& m, std::unique_ptr<TPacket>& keep) {
  NewHeaderArgs a;
  a.orig = ParseFtnAddr("2:5020/1");
  a.dest = ParseFtnAddr("2:5020/2");
  auto pkt = TPacket::FromHeader(NewHeader(a));
  pkt->Messages.push_back(std::make_unique<TPktMsg>(m));
  MemoryStream out;
  if (!pkt->Store(out)) return nullptr;
  MemoryStream in{out.data()};
  keep = TPacket::Load(in).packet;
  if (!keep || keep->Messages.size() != 1) return nullptr;
  return std::move(keep->Messages[0]);
}

}  // namespace

TEST(MsgSearch, LooksInTheFieldsItIsToldToInTheirOrder) {
  const auto built = message("Zoe Smith", "All", "zoetrope repair", kEcho);
  ASSERT_EQ(built->areaName(), "NET.CHAT");
  std::unique_ptr<TPacket> keep;
  const auto loaded = loadedBack(*built, keep);
  ASSERT_TRUE(loaded);
  struct Case {
    const char* name;
    const char* text;
    std::uint8_t where;
    bool caseSensitive;
    bool wholeWords;
    const char* want;
  };
  const Case cases[] = {
      {"From first", "zoe", lookDefault, false, false, "from:Zoe"},
      {"then To", "all", lookTo | lookText, false, false, "to:All"},
      {"the subject", "zoe", lookSubject | lookText, false, false, "subject:zoe"},
      {"the area", "chat", lookArea, false, false, "area:CHAT"},
      {"the area only when asked", "chat", lookDefault, false, false, "none"},
      {"text: the body", "zoe", lookText, false, false, "body:Zoe"},
      {"case kept", "ZOE", lookDefault, true, false, "none"},
      {"case kept, found", "Zoe", lookText, true, false, "body:Zoe"},
      {"whole words skip a word's inside", "fix", lookText, false, true, "none"},
      {"the inside of a word", "fix", lookText, false, false, "body:fix"},
      {"whole words at a word's end", "trope", lookText, false, true, "none"},
      {"whole words beside an apostrophe", "zoe", lookSubject | lookText, false, true, "body:Zoe"},
      {"the tear line is text", "golded", lookText, false, false, "body:Golded"},
      // The kludge amid the body moved the body's end into the origin line.
      {"the origin line is text", "(2:5020/1.5)", lookText, false, false, "body:(2:5020/1.5)"},
      {"a match across the body's end", "point (2:", lookText, false, true, "body:point (2:"},
      {"a MSGID is a kludge", "1234ABCD", lookText, false, false, "none"},
      {"found among the kludges", "1234ABCD", lookKludges, false, false, "head:1234abcd"},
      {"PID in the head", "golded", lookKludges, false, false, "head:Golded"},
      {"a kludge in the middle of the body", "middle", lookKludges, false, false, "body:middle"},
      {"and not as text", "middle", lookText, false, false, "none"},
      {"SEEN-BY is a kludge", "5020/1 2", lookKludges, false, false, "tail:5020/1 2"},
      {"PATH is a kludge", "PATH: 5020", lookKludges, false, false, "tail:PATH: 5020"},
      {"a kludge after CR LF", "Via", lookText, false, false, "none"},
      {"both kinds of lines", "5020/1", lookText | lookKludges, false, false, "head:5020/1"},
      {"nowhere to look", "zoe", 0, false, false, "none"},
      {"nothing to look for", "", lookDefault, false, false, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MsgFinder f({c.text, c.where, c.caseSensitive, c.wholeWords});
    EXPECT_EQ(where(*built, f.firstIn(*built)), c.want) << "built";
    EXPECT_EQ(where(*loaded, f.firstIn(*loaded)), c.want) << "loaded";
  }
}

TEST(MsgSearch, StepsFromMatchToMatchThroughAMessage) {
  const auto m = message("Ann Ann", "Bob", "Ann again", "Ann, ann and ANN.\r--- annex\r");
  const MsgFinder f({"ann", lookFrom | lookSubject | lookText, false, true});
  std::vector<std::string> seen;
  for (auto hit = f.firstIn(*m); hit; hit = f.nextIn(*m, *hit))
    seen.push_back(where(*m, hit) + "@" + std::to_string(hit->offset));
  const std::vector<std::string> want = {"from:Ann@0", "from:Ann@4", "subject:Ann@0",
                                         "body:Ann@0", "body:ann@5", "body:ANN@13"};
  EXPECT_EQ(seen, want);
}

TEST(MsgSearch, ALongPatternFoldedAndNotFoldedFindsTheSame) {
  // Text long enough for the scan to shift; every case, and near misses before the match.
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "The quick brown fox jumps over the lazy dog " + std::to_string(i) + "\r";
  text += "A Quick Brown Fax.\rthe quick BROWN FOX\r";
  const auto m = message("a", "b", "c", text);
  const MsgFinder folded({"quick brown fox", lookText, false, false});
  const MsgFinder exact({"quick BROWN FOX", lookText, true, false});
  const auto hit = folded.firstIn(*m);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->offset, 4u);
  EXPECT_EQ(where(*m, exact.firstIn(*m)), "body:quick BROWN FOX");
  const MsgFinder fax({"QUICK BROWN FAX", lookText, false, false});
  EXPECT_EQ(where(*m, fax.firstIn(*m)), "body:Quick Brown Fax");
}

TEST(MsgSearch, FindsTheNextMessageEitherWayAndWrapsAtTheEnds) {
  TMsgCollection msgs;
  msgs.push_back(message("Alice", "All", "one", "Hello\r"));
  msgs.push_back(message("Bob", "All", "two", "nothing here\r"));
  msgs.push_back(message("Carol", "Alice", "three", "Hi\r"));
  msgs.push_back(message("Dave", "All", "four", "bye\r"));
  msgs[2]->setDeleted(true);
  const MsgFinder alice({"alice", lookFrom | lookTo, false, false});
  struct Case {
    std::size_t from;
    SearchDirection dir;
    std::size_t index;
    bool wrapped;
  };
  const Case cases[] = {
      {0, SearchDirection::Forward, 2, false},  // the deleted one counts
      {2, SearchDirection::Forward, 0, true},   {3, SearchDirection::Forward, 0, true},
      {1, SearchDirection::Backward, 0, false}, {0, SearchDirection::Backward, 2, true},
      {3, SearchDirection::Backward, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "from " << c.from
                 << (c.dir == SearchDirection::Forward ? " forward" : " backward"));
    const auto found = FindMessage(msgs, c.from, c.dir, alice);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, c.index);
    EXPECT_EQ(found->wrapped, c.wrapped);
  }
  // The only match is the message searched from: found last, after the wrap.
  const MsgFinder bob({"bob", lookFrom, false, false});
  for (auto dir : {SearchDirection::Forward, SearchDirection::Backward}) {
    const auto found = FindMessage(msgs, 1, dir, bob);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, 1u);
    EXPECT_TRUE(found->wrapped);
  }
  EXPECT_FALSE(FindMessage(msgs, 0, SearchDirection::Forward, MsgFinder({"zed"})));
  EXPECT_FALSE(FindMessage(TMsgCollection{}, 0, SearchDirection::Forward, alice));
  EXPECT_EQ(FindMessage(msgs, 99, SearchDirection::Forward, alice)->index, 0u);
}

namespace {

// A form of the kind a character set brings: the pattern typed as UTF-8 "ä" is the byte
// 0x84 in this form, which folds with 0x8E ("Ä" in CP437); what it cannot write, it
// refuses.
class Cp437Umlauts : public TextForm {
 public:
  Cp437Umlauts() {
    for (std::size_t b = 0; b < fold_.size(); ++b)
      fold_[b] = static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    fold_[0x8E] = 0x84;
  }
  std::optional<std::string> encode(std::string_view text) const override {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.substr(i, 2) == "\xC3\xA4") {
        out += '\x84';
        ++i;
      } else if (static_cast<unsigned char>(text[i]) >= 0x80) {
        return std::nullopt;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  const FoldTable& fold() const override { return fold_; }

 private:
  FoldTable fold_{};
};

}  // namespace

TEST(MsgSearch, EachMessageIsComparedInTheFormChosenForIt) {
  const Cp437Umlauts cp437;
  TMsgCollection msgs;
  msgs.push_back(message("a", "b", "utf-8", "M\xC3\xA4rz\r"));
  msgs.push_back(message("a", "b", "cp437", "M\x8Erz\r"));
  const FormOf formOf = [&](const TPktMsg& m) -> const TextForm& {
    return m.subject() == "cp437" ? cp437 : ByteForm();
  };
  const MsgFinder f({"m\xC3\xA4rz", lookText, false, false}, formOf);
  EXPECT_EQ(where(*msgs[0], f.firstIn(*msgs[0])), "body:M\xC3\xA4rz");
  EXPECT_EQ(where(*msgs[1], f.firstIn(*msgs[1])), "body:M\x8Erz");
  // A text the form cannot write matches none of its messages.
  const MsgFinder euro({"\xE2\x82\xAC", lookText, false, false}, formOf);
  EXPECT_FALSE(euro.firstIn(*msgs[1]));
}

namespace {

// A form whose fold joins three bytes ('@' folds with 'a' and 'A'), which the 16-at-a-time
// scan cannot take: the search falls back to its byte-wise scan.
class ThreeWayFold : public TextForm {
 public:
  ThreeWayFold() {
    for (std::size_t b = 0; b < fold_.size(); ++b)
      fold_[b] = static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    fold_['@'] = 'a';
  }
  std::optional<std::string> encode(std::string_view text) const override {
    return std::string(text);
  }
  const FoldTable& fold() const override { return fold_; }

 private:
  FoldTable fold_{};
};

}  // namespace

TEST(MsgSearch, AgreesWithAPlainCompareEverywhereInLongTexts) {
  // Random texts over a few letters, long enough that matches fall at every place of the
  // scan's 16-byte steps and at the very end; the first match must be a plain compare's.
  const ThreeWayFold threeWay;
  std::mt19937 rng(7);
  const char alphabet[] = {'a', 'A', 'b', 'B', '@', ' ', '\r'};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t n = 1 + rng() % 120;
    for (std::size_t i = 0; i < n; ++i) text += alphabet[rng() % std::size(alphabet)];
    std::string pat;
    const std::size_t m = 1 + rng() % 5;
    for (std::size_t i = 0; i < m; ++i) pat += alphabet[rng() % 5];
    const bool caseSensitive = rng() % 3 == 0;
    const bool useThreeWay = rng() % 2 == 0;
    const TextForm& form = useThreeWay ? threeWay : ByteForm();
    const auto folded = [&](char c) {
      const auto u = static_cast<std::uint8_t>(c);
      return caseSensitive ? u : form.fold()[u];
    };
    std::size_t want = std::string::npos;
    for (std::size_t p = 0; p + m <= text.size() && want == std::string::npos; ++p) {
      bool same = true;
      for (std::size_t i = 0; i < m && same; ++i) same = folded(text[p + i]) == folded(pat[i]);
      if (same) want = p;
    }
    const auto msg = message("x", "y", "z", text);
    const MsgFinder f({pat, lookText | lookKludges, caseSensitive, false},
                      [&](const TPktMsg&) -> const TextForm& { return form; });
    const auto hit = f.firstIn(*msg);
    const std::size_t got = !hit ? std::string::npos
                                 : hit->offset +
                                       (hit->part == MsgPart::Head ? 0 : msg->head().size()) +
                                       (hit->part == MsgPart::Tail ? msg->body().size() : 0);
    ASSERT_EQ(got, want) << "text \"" << text << "\" pattern \"" << pat << "\" case "
                         << caseSensitive << " three-way " << useThreeWay;
  }
}

namespace {

// One message each in LATIN-1, CP437 (no CHRS: the fallback), CP866, KOI8-R and UTF-8 (no
// CHRS: its bytes tell), and what a search typed in UTF-8 finds in each.
TMsgCollection mixedSets() {
  TMsgCollection msgs;
  msgs.push_back(message("Jan", "All", "latin-1",
                         "\x01"
                         "CHRS: LATIN-1 2\rGr\xDC\xDF"
                         "e aus K\xF6ln, 1996\r"));
  msgs.push_back(message("Jan", "All", "cp437",
                         "Gr\x81\xE1"
                         "e \xC4K\x94ln\xC4\r"));
  msgs.push_back(message("Ivan", "All", "cp866",
                         "\x01"
                         "CHRS: CP866 2\r\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!\r"));
  msgs.push_back(message("Ivan", "All", "koi8-r",
                         "\x01"
                         "CHRS: KOI8-R 2\r\xF0\xF2\xE9\xF7\xE5\xF4 \xCD\xC9\xD2\r"));
  msgs.push_back(message("Zoe", "All", "utf-8",
                         "GR\xC3\x9C\xC3\x9F"
                         "E \xD0\x9F\xD1\x80\xD0\x98\xD0\xB2\xD0\x95\xD1\x82 "
                         "\xE6\x97\xA5\xE6\x9C\xAC\r"));
  return msgs;
}

}  // namespace

TEST(MsgSearch, ATextTypedInUtf8FindsItsWordsInEveryMessagesOwnSet) {
  const TMsgCollection msgs = mixedSets();
  const CharsetRule rule{CharsetByName("CP437"), true};
  using Found = std::array<const char*, 5>;  // per message: the bytes found, or null
  struct Case {
    const char* name;
    const char* text;  // UTF-8
    bool caseSensitive;
    bool wholeWords;
    Found want;
  };
  // "Grüße" in LATIN-1 (with a capital Ü), in CP437, and in UTF-8 capitals.
  const Found grusse = {
      "Gr\xDC\xDF"
      "e",
      "Gr\x81\xE1"
      "e",
      nullptr, nullptr,
      "GR\xC3\x9C\xC3\x9F"
      "E"};
  // "Privet" in CP866, in KOI8-R capitals, and in UTF-8 of mixed case.
  const Found privet = {nullptr, nullptr, "\x8F\xE0\xA8\xA2\xA5\xE2", "\xF0\xF2\xE9\xF7\xE5\xF4",
                        "\xD0\x9F\xD1\x80\xD0\x98\xD0\xB2\xD0\x95\xD1\x82"};
  const Found none = {};
  const Case cases[] = {
      {"umlauts, case ignored", "grüße", false, false, grusse},
      {"umlauts in capitals", "GRÜßE", false, false, grusse},
      {"umlauts, case kept", "Grüße", true, false, {nullptr, grusse[1]}},
      {"Cyrillic, case ignored", "привет", false, false, privet},
      {"Cyrillic, case kept", "Привет", true, false, {nullptr, nullptr, privet[2]}},
      {"a wide character only UTF-8 holds",
       "日本",
       false,
       false,
       {nullptr, nullptr, nullptr, nullptr, "\xE6\x97\xA5\xE6\x9C\xAC"}},
      // Box-drawing characters part words in CP437; letters above 127 make them.
      {"a whole word between box lines", "köln", false, true, {"K\xF6ln", "K\x94ln"}},
      {"not the inside of a word", "rüß", false, true, none},
      {"ASCII in every set", "1996", false, false, {"1996"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MsgFinder f({c.text, lookText, c.caseSensitive, c.wholeWords}, rule);
    for (std::size_t i = 0; i < msgs.size(); ++i) {
      SCOPED_TRACE(std::string(msgs[i]->subject()));
      EXPECT_EQ(where(*msgs[i], f.firstIn(*msgs[i])),
                c.want[i] ? std::string("body:") + c.want[i] : std::string("none"));
    }
  }
  // Through the packet: from the first message on, the CP866 one is next to hold the word.
  const MsgFinder hi({"ПРИВЕТ", lookText, false, false}, rule);
  const auto found = FindMessage(msgs, 0, SearchDirection::Forward, hi);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->index, 2u);
}

TEST(MsgSearch, Utf8CaseVariantsAgreeWithAComparisonByCharacters) {
  // Random UTF-8 texts over letters whose cases differ in one byte (д/Д), in two (р/Р:
  // D1 80 / D0 A0) and ASCII, long enough for the 16-at-a-time scan; the first match must
  // be where a comparison of small letters, character by character, finds it.
  const Charset& utf8 = *CharsetByName("UTF-8");
  const TextForm& form = CharsetForm(utf8);
  const std::u32string alphabet = U"дДрРaA ж";
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    std::u32string text, pat;
    for (std::size_t i = 0, n = 1 + rng() % 60; i < n; ++i) text += alphabet[rng() % 8];
    for (std::size_t i = 0, m = 1 + rng() % 4; i < m; ++i) pat += alphabet[rng() % 6];
    std::size_t wantChar = std::u32string::npos;
    for (std::size_t p = 0; p + pat.size() <= text.size() && wantChar == std::u32string::npos;
         ++p) {
      bool same = true;
      for (std::size_t i = 0; i < pat.size() && same; ++i)
        same = LowerCase(text[p + i]) == LowerCase(pat[i]);
      if (same) wantChar = p;
    }
    const std::string bytes = utf8.encode(text).bytes;
    const std::size_t want = wantChar == std::u32string::npos
                                 ? std::string::npos
                                 : utf8.encode(text.substr(0, wantChar)).bytes.size();
    const auto msg = message("x", "y", "z", bytes);
    const MsgFinder f({utf8.encode(pat).bytes, lookText, false, false},
                      [&](const TPktMsg&) -> const TextForm& { return form; });
    const auto hit = f.firstIn(*msg);
    ASSERT_EQ(hit ? hit->offset : std::string::npos, want)
        << "text " << bytes << " pattern " << utf8.encode(pat).bytes;
  }
}

TEST(MsgSearch, SkippingTheUtf8LookChangesNoMatch) {
  // A finder with a rule looks through a message without CHRS for UTF-8 only when the
  // two forms could match differently; it must find what comparing each message in the
  // form of CharsetOf finds.
  TMsgCollection msgs = mixedSets();
  msgs.push_back(message("Ali", "All", "latin-5 or utf-8", "\xDDstanbul ist \xC4\xB0stanbul\r"));
  msgs.push_back(message("Ali", "All", "utf-8 words",
                         "x\xE2\x94\x80"
                         "zoe\xE2\x94\x80y\r"));
  const char* const texts[] = {"zoe", "1996", "istanbul", "İstanbul", "köln", "привет", "日本"};
  for (const char* fallback : {"CP437", "LATIN-5", "CP866", "UTF-8"}) {
    for (const bool detect : {true, false}) {
      const CharsetRule rule{CharsetByName(fallback), detect};
      const FormOf each = [&](const TPktMsg& m) -> const TextForm& {
        return CharsetForm(CharsetOf(m, rule));
      };
      for (const char* text : texts)
        for (const bool whole : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << fallback << " detect " << detect << " " << text << " whole " << whole);
          const MsgFinder byRule({text, lookText, false, whole}, rule);
          const MsgFinder byForm({text, lookText, false, whole}, each);
          for (const auto& m : msgs)
            EXPECT_EQ(where(*m, byRule.firstIn(*m)), where(*m, byForm.firstIn(*m)));
        }
    }
  }
}
