/*
 * Holds one row of maxViewWidth screen cells that a view fills and then passes to WriteLine. Every
 * write is clipped to cells 0 to maxViewWidth - 1, and in most methods a zero character or
 * attribute leaves what the cell already holds. moveStr and moveCStr copy single bytes; moveText
 * lays out Unicode text, giving a wide character two cells, and moveUtf8 decodes bytes into it
 * first. The returned counts include cells that fell before the start, so callers can advance an
 * indent by them.
 */
#include "kit/draw_buffer.h"

#include <algorithm>
#include <cstring>

namespace kit {

TDrawBuffer::TDrawBuffer() {
  // Blanks, copied in doubling runs (copying makes the cells), which is quicker than
  // setting one cell after the other.
  const TScreenCell blank{};
  cells_ = static_cast<TScreenCell*>(std::memcpy(storage_, &blank, sizeof blank));
  // After the step for n the first 2n cells are blanks; for a width of 100 the copies are 1, 2, 4,
  // 8, 16, 32 and then 36 cells, the last one cut by the min so it stops at the end.
  for (std::size_t n = 1; n < maxViewWidth; n *= 2)
    std::memcpy(storage_ + n * sizeof blank, storage_,
                std::min(n, maxViewWidth - n) * sizeof blank);
}

void TDrawBuffer::moveChar(int indent, std::uint8_t c, std::uint8_t attr, int count) {
  const int from = std::max(indent, 0), to = std::min(indent + count, maxViewWidth);
  TScreenCell* cell = cells_;
  // With both given every cell is replaced; otherwise a zero keeps that part, so moveChar(0, 0,
  // 0x1F, 5) recolours five cells and keeps their text.
  if (c && attr) {
    if (from < to) std::fill(cell + from, cell + to, TScreenCell::oemChar(c, attr));
    return;
  }
  for (int i = from; i < to; ++i) {
    if (c) cell[i] = TScreenCell::oemChar(c, static_cast<std::uint8_t>(cell[i].attr));
    if (attr) cell[i].attr = attr;
  }
}

int TDrawBuffer::moveStr(int indent, std::string_view str, std::uint8_t attr) {
  // The characters up to the buffer's end count, those before its start too.
  const long long n = std::min<long long>(static_cast<long long>(str.size()),
                                          std::max(0LL, 0LL + maxViewWidth - indent));
  const int from = std::max(indent, 0);
  const int to = static_cast<int>(std::min<long long>(indent + n, maxViewWidth));
  TScreenCell* cell = cells_;
  for (int i = from; i < to; ++i) {
    const char ch = str[static_cast<std::size_t>(i - indent)];
    cell[i] = TScreenCell::oemChar(static_cast<std::uint8_t>(ch),
                                   attr ? attr : static_cast<std::uint8_t>(cell[i].attr));
  }
  return static_cast<int>(n);
}

// Each '~' switches between the low byte of attrs and its high byte and takes no cell: "~F~ile" at
// 0 puts F in the high attribute at cell 0, "ile" in the low one at cells 1 to 3, and returns 4,
// the same as cstrLen.
int TDrawBuffer::moveCStr(int indent, std::string_view str, TAttrPair attrs) {
  const auto low = static_cast<std::uint8_t>(attrs & 0xFF);
  const auto high = static_cast<std::uint8_t>(attrs >> 8);
  bool inHigh = false;
  int n = 0;
  for (char ch : str) {
    if (ch == '~') {
      inHigh = !inHigh;
      continue;
    }
    const int i = indent + n;
    if (i >= maxViewWidth) break;
    if (i >= 0)
      cells_[i] = TScreenCell::oemChar(static_cast<std::uint8_t>(ch), inHigh ? high : low);
    ++n;
  }
  return n;
}

void TDrawBuffer::moveBuf(int indent, const std::uint8_t* src, std::uint8_t attr, int count) {
  const int from = std::max(indent, 0), to = std::min(indent + count, maxViewWidth);
  TScreenCell* cell = cells_;
  // Cell i reads src[i - indent], so src must hold count bytes even when the start is clipped.
  for (int i = from; i < to; ++i)
    cell[i] = TScreenCell::oemChar(src[i - indent],
                                   attr ? attr : static_cast<std::uint8_t>(cell[i].attr));
}

void TDrawBuffer::putChar(int indent, std::uint8_t c) {
  if (indent >= 0 && indent < maxViewWidth)
    cells_[indent] = TScreenCell::oemChar(c, static_cast<std::uint8_t>(cells_[indent].attr));
}

void TDrawBuffer::putAttribute(int indent, std::uint8_t attr) {
  if (indent >= 0 && indent < maxViewWidth) cells_[indent].attr = attr;
}

int cellWidth(char32_t c) {
  if (c < 0x20 || c == 0x7F) return 1;  // shown through the code page
  const int w = charWidth(c);
  // A character with no known width takes one cell, as the U+FFFD drawn for it in moveText.
  return w < 0 ? 1 : w;  // U+FFFD stands in
}

int textWidth(std::u32string_view text) {
  int n = 0;
  for (const char32_t c : text) n += cellWidth(c);
  return n;
}

int TDrawBuffer::moveText(int indent, std::u32string_view text, std::uint8_t attr) {
  int x = indent;
  for (const char32_t c : text) {
    if (x >= maxViewWidth) break;
    TScreenCell cell = TScreenCell{};
    if (c < 0x20 || c == 0x7F) {
      // Control characters become code-page characters, one cell each, with the attribute passed
      // on to put.
      put(x++, TScreenCell::oemChar(static_cast<std::uint8_t>(c), 0), attr);
      continue;
    }
    const int w = charWidth(c);
    // Zero-width characters take no cell and are dropped.
    if (w == 0) continue;
    cell.ch = w < 0 ? 0xFFFD : c;
    if (w == 2) {
      if (x < 0 || x + 1 >= maxViewWidth) {
        // Half of it would fall outside: the half inside is a blank.
        put(x, TScreenCell{}, attr);
        put(x + 1, TScreenCell{}, attr);
      } else {
        cell.wide = cwLead;
        put(x, cell, attr);
        cell.wide = cwTrail;
        put(x + 1, cell, attr);
      }
      x += 2;
      continue;
    }
    put(x++, cell, attr);
  }
  // The result can pass the room left: a wide character at the last cell still moves x on by 2.
  return x - indent;
}

int TDrawBuffer::moveUtf8(int indent, std::string_view utf8, std::uint8_t attr) {
  std::u32string text;
  text.reserve(utf8.size());
  while (!utf8.empty()) {
    // A bad sequence is one U+FFFD per byte.
    std::size_t used = 0;
    const auto c = decodeUtf8(utf8, used);
    // A failed decode consumes a single byte, so the loop always makes progress.
    if (!c) used = 1;
    text += c ? *c : U'\uFFFD';
    utf8.remove_prefix(used);
  }
  return moveText(indent, text, attr);
}

// Counts the cells a '~'-marked string takes, as moveCStr lays it out.
int cstrLen(std::string_view str) {
  int n = 0;
  for (char ch : str)
    if (ch != '~') ++n;
  return n;
}

}  // namespace kit
