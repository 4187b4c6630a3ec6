// The editor's text and editing logic as a plain object: the gap buffer,
// line ends, movement, selection, undo and the full-buffer refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "kit/edit_buffer.h"
#include "kit/edit_model.h"

using kit::EditBuffer;
using kit::EditModel;

namespace {

// The text with the cursor shown as '|' and the selection in [ ].
std::string show(const EditModel& m) {
  // The loop runs to t.size() inclusive so markers at the end of the text still get placed. Per
  // position the order is '[', then '|', then ']', so a backward selection reads "[|...]" and a
  // forward one "[...|]".
  std::string t = m.text();
  std::string out;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (m.hasSelection() && i == m.selStart()) out += '[';
    if (i == m.cursor()) out += '|';
    if (m.hasSelection() && i == m.selEnd()) out += ']';
    // Line ends are spelled out so expected strings can tell a CR, a CR LF pair and a lone LF
    // apart.
    if (i < t.size())
      out += t[i] == '\r'   ? std::string("<CR>")
             : t[i] == '\n' ? std::string("<LF>")
                            : std::string(1, t[i]);
  }
  return out;
}

// The text goes in with both flags false: it is not selected and, as the NoUndo test shows, leaves
// no undo step. The EXPECT catches a text larger than the capacity.
EditModel withText(const std::string& text, std::size_t cursor, std::size_t capacity = 256) {
  EditModel m(capacity);
  EXPECT_TRUE(m.insertText(text, false, false));
  m.moveTo(cursor, false);
  // Cleared so each case sees only the modified flag its own action sets; the full-buffer test
  // relies on a refused insertion leaving it false.
  m.modified = false;
  return m;
}

}  // namespace

// replace(from, to, text) swaps the bytes [from, to) for text, so replace(2, 2, "X") inserts.
// Trace: "one\rtwo\r\nthree" becomes "onXe\rtwo\r\nthree", and removing [10, 12) takes out "th".
// crCount counts CRs only; the range form counts [0, 5), which holds the single CR at 4.
TEST(EditBuffer, ReplacesAcrossTheGapAndCountsLineEnds) {
  EditBuffer b(32);
  ASSERT_TRUE(b.replace(0, 0, "one\rtwo\r\nthree"));
  EXPECT_EQ(b.crCount(), 2u);
  ASSERT_TRUE(b.replace(2, 2, "X"));   // gap moves to 3
  ASSERT_TRUE(b.replace(10, 12, ""));  // and on past it
  EXPECT_EQ(b.text(), "onXe\rtwo\r\nree");
  EXPECT_EQ(b.text(3, 11), "e\rtwo\r\nr");
  EXPECT_EQ(b.crCount(0, 5), 1u);
  EXPECT_EQ(b.room(), 32u - b.length());
}

// Capacity 8 holding 6 bytes: inserting 3 would need 9, so the call fails and the text stays as it
// was. Replacing [0, 1) with 3 bytes needs 6 - 1 + 3 = 8, exactly the capacity.
TEST(EditBuffer, RefusesWhatDoesNotFitAndKeepsTheText) {
  EditBuffer b(8);
  ASSERT_TRUE(b.replace(0, 0, "abcdef"));
  EXPECT_FALSE(b.replace(3, 3, "xyz"));
  EXPECT_EQ(b.text(), "abcdef");
  EXPECT_TRUE(b.replace(0, 1, "xyz"));  // replacing one byte makes room for one
  EXPECT_EQ(b.text(), "xyzbcdef");
}

TEST(EditBuffer, LineEndsAreCrAndCrLfButNotALoneLf) {
  // Lines: "a", "b", "c<LF>d", "" (text ends in CR).
  EditBuffer b(64);
  // Positions: a0 CR1 b2 CR3 LF4 c5 LF6 d7 CR8, length 9.
  b.replace(0, 0, "a\rb\r\nc\nd\r");
  struct Case {
    // For a position: its line's start, the line's end before the line end, the next line's start
    // and the previous line's start. prevLine on the first line stays at 0, and nextLine on the
    // last line stays at the text's end.
    std::size_t pos, start, end, next, prev;
  };
  const Case cases[] = {
      {0, 0, 1, 2, 0},                   // "a"
      {1, 0, 1, 2, 0}, {2, 2, 3, 5, 0},  // "b" ending in CR LF
      {4, 2, 3, 5, 0},                   // between CR and LF counts as on the CR
      {5, 5, 8, 9, 2},                   // "c<LF>d": the lone LF is a character
      {7, 5, 8, 9, 2}, {9, 9, 9, 9, 5},  // the empty last line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(b.lineStart(c.pos), c.start);
    EXPECT_EQ(b.lineEnd(c.pos), c.end);
    EXPECT_EQ(b.nextLine(c.pos), c.next);
    EXPECT_EQ(b.prevLine(c.pos), c.prev);
  }
  // Stepping over CR LF moves two bytes in either direction, so the cursor never rests between
  // them.
  EXPECT_EQ(b.nextChar(3), 5u);  // CR LF is one step
  EXPECT_EQ(b.prevChar(5), 3u);
  EXPECT_EQ(b.nextChar(6), 7u);  // the lone LF is an ordinary one
  // Only CRs end lines: two CRs plus one trailing CR give four lines, and the lone LF adds none.
  EXPECT_EQ(b.crCount() + 1, 4u);
}

TEST(EditBuffer, TabsAdvanceToMultiplesOfEight) {
  EditBuffer b(64);
  // Positions: a0 b1 TAB2 c3 TAB4 TAB5 d6. The first tab runs from column 2 to 8, and the two tabs
  // after c reach 16 and then 24.
  b.replace(0, 0, "ab\tc\t\td");
  EXPECT_EQ(b.column(2), 2);
  EXPECT_EQ(b.column(3), 8);
  EXPECT_EQ(b.column(4), 9);
  EXPECT_EQ(b.column(6), 24);
  // Column 5 lies inside the first tab, so the position before the tab (2) is returned, not the
  // one after it.
  EXPECT_EQ(b.posAtColumn(0, 5), 2u);  // inside the tab: before it
  EXPECT_EQ(b.posAtColumn(0, 8), 3u);
  EXPECT_EQ(b.posAtColumn(0, 99), 7u);  // past the end: the line end
}

TEST(EditBuffer, WordMovement) {
  EditBuffer b(64);
  // Positions: "Hello" 0-4, ", " 5-6, "world" 7-11, CR 12, two blanks 13-14, "foo_bar" 15-21, '('
  // 22, 'x' 23, ')' 24, end 25.
  b.replace(0, 0, "Hello, world\r  foo_bar(x)");
  struct Case {
    std::size_t from, next, prev;
  };
  // Punctuation, blanks and CRs are all skipped between words, and '_' counts as a word character.
  // prevWord from the first word stays at 0.
  const Case cases[] = {
      {0, 7, 0},                  // "Hello" -> "world"
      {3, 7, 0},    {7, 15, 0},   // "world" -> over the line end and blanks to "foo_bar"
      {12, 15, 7},  {15, 23, 7},  // foo_bar is one word
      {23, 25, 15},               // "x" -> the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(b.nextWord(c.from), c.next);
    EXPECT_EQ(b.prevWord(c.from), c.prev);
  }
}

TEST(EditModel, EditingCases) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t cursor;
    std::function<void(EditModel&)> act;
    std::string expected;
  };
  const Case cases[] = {
      {"typing", "", 0,
       [](EditModel& m) {
         // Each character goes through typeChar one by one, so the cursor ends after the last.
         for (char c : std::string("Hi!")) m.typeChar(static_cast<std::uint8_t>(c));
       },
       "Hi!|"},
      {"typing replaces the selection", "abcdef", 1,
       [](EditModel& m) {
         m.moveTo(4, true);
         m.typeChar('X');
       },
       "aX|ef"},
      {"overwrite", "abc\rdef", 1,
       [](EditModel& m) {
         // In overwrite mode X and Y replace b and c, but Z is inserted before the CR rather than
         // overwriting the line end.
         m.overwrite = true;
         m.typeChar('X');
         m.typeChar('Y');
         m.typeChar('Z');
       },
       "aXYZ|<CR>def"},
      {"enter follows CR lines", "one\rtwo", 3, [](EditModel& m) { m.newLine(); },
       "one<CR>|<CR>two"},
      {"enter follows CR LF lines", "one\r\ntwo", 2, [](EditModel& m) { m.newLine(); },
       "on<CR><LF>|e<CR><LF>two"},
      {"enter on the last line looks at the line before", "a\rb", 3,
       [](EditModel& m) { m.newLine(); }, "a<CR>b<CR>|"},
      {"enter in an empty text uses the default", "", 0, [](EditModel& m) { m.newLine(); },
       "<CR><LF>|"},
      {"auto-indent", "  \tx = 1;\ry", 9,
       [](EditModel& m) {
         // The new line copies the current line's leading blanks, "  \t", and the typed z follows
         // them. The cursor at 9 is right after "x = 1;".
         m.autoIndent = true;
         m.newLine();
         m.typeChar('z');
       },
       "  \tx = 1;<CR>  \tz|<CR>y"},
      {"no auto-indent", "  x\r", 3, [](EditModel& m) { m.newLine(); }, "  x<CR>|<CR>"},
      {"backspace joins lines over CR LF", "ab\r\ncd", 4, [](EditModel& m) { m.backspace(); },
       "ab|cd"},
      {"del removes CR LF whole", "ab\r\ncd", 2, [](EditModel& m) { m.deleteChar(); }, "ab|cd"},
      {"a lone LF is deleted as one character", "a\nb", 1, [](EditModel& m) { m.deleteChar(); },
       "a|b"},
      {"delete word", "foo bar baz", 4, [](EditModel& m) { m.deleteWord(); }, "foo |baz"},
      {"delete word left", "foo bar baz", 7, [](EditModel& m) { m.deleteWordLeft(); }, "foo | baz"},
      {"delete line", "one\rtwo\rthree", 5, [](EditModel& m) { m.deleteLine(); }, "one<CR>|three"},
      {"delete last line", "one\rtwo", 5, [](EditModel& m) { m.deleteLine(); }, "one<CR>|"},
      {"delete to line end", "one two\rx", 3, [](EditModel& m) { m.deleteToLineEnd(); },
       "one|<CR>x"},
      {"delete to line start", "x\rone two", 5, [](EditModel& m) { m.deleteToLineStart(); },
       "x<CR>| two"},
      {"selection backwards", "abcdef", 5, [](EditModel& m) { m.moveTo(2, true); }, "ab[|cde]f"},
      {"moving without extend drops the selection", "abcdef", 5,
       [](EditModel& m) {
         // The second move, without extend, drops the selection.
         m.moveTo(2, true);
         m.moveTo(3, false);
       },
       "abc|def"},
      {"backspace deletes the selection", "abcdef", 1,
       [](EditModel& m) {
         // With a selection, backspace deletes the selected bytes instead of the character before
         // the cursor.
         m.moveTo(3, true);
         m.backspace();
       },
       "a|def"},
      {"insert selected", "ad", 1, [](EditModel& m) { m.insertText("bc", true); }, "a[bc|]d"},
      {"a cursor never lands inside CR LF", "a\r\nb", 0, [](EditModel& m) { m.moveTo(2, false); },
       "a|<CR><LF>b"},
  };
  // Each case starts from a fresh model built by withText with the default capacity of 256.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditModel m = withText(c.text, c.cursor);
    c.act(m);
    EXPECT_EQ(show(m), c.expected);
  }
}

TEST(EditModel, UndoTakesBackTheLastRunOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t cursor;
    std::function<void(EditModel&)> act;
    std::string afterUndo;
  };
  const Case cases[] = {
      {"a run of typing", "ab", 1,
       [](EditModel& m) {
         // Three typed characters form one run, and the single undo removes all of them.
         m.typeChar('x');
         m.typeChar('y');
         m.typeChar('z');
       },
       "a|b"},
      {"typing, then backspace within it", "ab", 1,
       [](EditModel& m) {
         m.typeChar('x');
         m.typeChar('y');
         m.backspace();
       },
       "a|b"},
      {"backspacing further than was typed", "abc", 2,
       [](EditModel& m) {
         // The run reaches past the typed x into "ab". Undo puts those bytes back selected with
         // the cursor after them, as the expected "[ab|]c" shows.
         m.typeChar('x');
         m.backspace();
         m.backspace();
         m.backspace();
       },
       "[ab|]c"},
      {"Del after Del", "abcdef", 1,
       [](EditModel& m) {
         m.deleteChar();
         m.deleteChar();
       },
       "a[bc|]def"},
      {"typing over a selection", "abcdef", 1,
       [](EditModel& m) {
         // Typing over a selection: undo removes the typed "XY" and restores the replaced "bcd",
         // selected.
         m.moveTo(4, true);
         m.typeChar('X');
         m.typeChar('Y');
       },
       "a[bcd|]ef"},
      {"only the run after the last move", "ab", 0,
       [](EditModel& m) {
         // The move to 3 ends the first run, so undo takes back only the "2" typed after it.
         m.typeChar('1');
         m.moveTo(3, false);
         m.typeChar('2');
       },
       "1ab|"},
      {"a deleted line", "one\rtwo\r", 5, [](EditModel& m) { m.deleteLine(); },
       "one<CR>[two<CR>|]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditModel m = withText(c.text, c.cursor);
    c.act(m);
    // One undo level only, and undoing counts as a change, so modified stays set.
    ASSERT_TRUE(m.canUndo());
    EXPECT_TRUE(m.undo());
    EXPECT_EQ(show(m), c.afterUndo);
    EXPECT_FALSE(m.canUndo()) << "one level only";
    EXPECT_TRUE(m.modified);
  }
}

TEST(EditModel, NoUndoWhereItIsSwitchedOffOrNotAsked) {
  EditModel m = withText("abc", 3);
  // Both flags false: nothing is selected and no undo step is recorded. Clearing undoOn then stops
  // typing from recording one either.
  m.insertText("def", false, false);
  EXPECT_FALSE(m.canUndo());
  m.undoOn = false;
  m.typeChar('x');
  EXPECT_FALSE(m.canUndo());
}

TEST(EditModel, AFullBufferRefusesTheWholeInsertionAndLosesNothing) {
  EditModel m = withText("0123456789", 5, 12);
  // Capacity 12 with 10 bytes: "abc" would need 13. The whole insertion is refused, and the cursor
  // and modified flag stay as they were.
  EXPECT_FALSE(m.insertText("abc"));
  EXPECT_EQ(show(m), "01234|56789");
  EXPECT_FALSE(m.modified);
  EXPECT_TRUE(m.insertText("ab"));
  EXPECT_EQ(show(m), "01234ab|56789");
  // The buffer is now exactly full, so even one character or a line end (with its indentation) is
  // refused.
  EXPECT_FALSE(m.typeChar('x'));
  m.autoIndent = true;
  EXPECT_FALSE(m.newLine());
  EXPECT_EQ(m.text(), "01234ab56789");
  // Replacing a selection frees its bytes first.
  m.select(0, 3);
  // 12 - 3 + 3 = 12: the selected bytes count as free, so the replacement fits exactly.
  EXPECT_TRUE(m.insertText("xyz"));
  EXPECT_EQ(m.text(), "xyz34ab56789");
}

TEST(EditModel, LineNumbersFollowEveryChange) {
  // Positions: a0 CR1 b2 CR3 LF4 c5 LF6 d7 CR8 e9, three CRs and so four lines.
  EditModel m = withText("a\rb\r\nc\nd\re", 0);
  EXPECT_EQ(m.lineCount(), 4);
  m.moveTo(m.length(), false);
  EXPECT_EQ(m.line(), 3);
  m.moveTo(6, false);  // on "c<LF>d"
  EXPECT_EQ(m.line(), 2);
  m.newLine();
  EXPECT_EQ(m.line(), 3);
  EXPECT_EQ(m.lineCount(), 5);
  // Position 4 falls between the CR and the LF. The final check confirms the line count still
  // agrees with the line of the text's end.
  m.select(0, 4);  // "a\rb\r": the CR LF pair stays whole
  m.deleteSelection();
  EXPECT_EQ(m.line(), 0);
  EXPECT_EQ(m.lineOf(m.length()), m.lineCount() - 1);
}

// Random edits and moves against a plain string: the text, the cursor's
// line, the line count and undo stay right whatever the gap does.
TEST(EditModel, RandomEditsAgreeWithAPlainString) {
  // A fixed seed makes any failing step reproducible. The multiplier and increment are the common
  // 32-bit linear congruential constants. Shifting right by 8 drops the low bits, which repeat
  // with short periods.
  std::uint32_t seed = 12345;
  auto rnd = [&](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // Pieces include CR, CR LF, a lone LF and a tab, so line counting and split pairs get exercised.
  const char pieces[][4] = {"a", "b c", "\r", "\r\n", "\n", "\t", "xy"};
  EditModel m(400);
  int undos = 0;
  std::string ref;
  for (int step = 0; step < 5000; ++step) {
    const std::string before = m.text();
    switch (rnd(6)) {
      case 0:
      case 1: {
        const std::string piece = pieces[rnd(7)];
        const std::size_t from = m.selStart(), to = m.selEnd();
        // This mirrors the model's rule: current length, minus the selection being replaced, plus
        // the piece must not exceed the capacity of 400.
        const bool fits = before.size() - (to - from) + piece.size() <= 400;
        EXPECT_EQ(m.insertText(piece), fits);
        ref = fits ? before.substr(0, from) + piece + before.substr(to) : before;
        ASSERT_EQ(m.text(), ref) << "step " << step;
        break;
      }
      case 2:
        m.backspace();
        break;
      case 3:
        m.deleteChar();
        break;
      case 4:
        // The target ranges over 0 to length inclusive and extends the selection half the time, so
        // selections, including backward ones, feed the insert case.
        m.moveTo(rnd(static_cast<std::uint32_t>(m.length() + 1)), rnd(2) == 0);
        break;
      case 5:
        // When there is nothing to undo, the branch deletes a word instead, so every pick of 5
        // still changes something.
        if (m.canUndo()) {
          ++undos;
          m.undo();
        } else {
          m.deleteWord();
        }
        break;
    }
    const std::string t = m.text();
    // The expected line count and cursor line come from counting CRs in the plain text,
    // independent of the gap.
    const auto crs = static_cast<long>(std::count(t.begin(), t.end(), '\r'));
    ASSERT_EQ(m.lineCount(), crs + 1) << "step " << step;
    ASSERT_EQ(m.line(), static_cast<long>(
                            std::count(t.begin(), t.begin() + static_cast<long>(m.cursor()), '\r')))
        << "step " << step;
    ASSERT_LE(m.cursor(), m.length());
    // Neither end of the selection inside a CR LF pair.
    for (std::size_t p : {m.cursor(), m.anchor()}) {
      ASSERT_LE(p, t.size());
      if (p > 0 && p < t.size()) {
        ASSERT_FALSE(t[p - 1] == '\r' && t[p] == '\n') << "step " << step;
      }
    }
  }
  // This makes sure the undo path was actually exercised many times during the run.
  EXPECT_GT(undos, 100);  // the run took undo often enough to count
}
