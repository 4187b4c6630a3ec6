#include "kit/validator.h"

#include <utility>

namespace kit {

bool TValidator::IsValidInput(std::string&, bool) {
  return true;
}

bool TValidator::IsValid(const std::string&) {
  return true;
}

bool TValidator::Valid(const std::string& s) {
  if (IsValid(s)) return true;
  Error();
  return false;
}

namespace {

bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool isLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters that end a run of literals for automatic fill.
bool isPictureChar(char c) {
  switch (c) {
    case '#':
    case '?':
    case '&':
    case '!':
    case '@':
    case '*':
    case '{':
    case '}':
    case '[':
    case ']':
    case ',':
      return true;
    default:
      return false;
  }
}

bool isComplete(TPicResult r) {
  return r == prComplete || r == prAmbiguous;
}
bool isIncomplete(TPicResult r) {
  return r == prIncomplete || r == prIncompNoFill;
}

// One match of an input against a picture. The match is greedy and never
// backtracks into an element once it has matched: an optional group takes
// what it can, a skipped optional group consumes nothing, and alternatives are
// tried left to right. pos_ walks the picture, at_ the input.
class Matcher {
 public:
  Matcher(const std::string& pic, std::string& input) : pic_{pic}, in_{input} {}

  TPicResult run() {
    pos_ = 0;
    at_ = 0;
    return alternatives(pic_.size());
  }
  std::size_t pos() const { return pos_; }
  std::size_t at() const { return at_; }

 private:
  // One past the element starting at k: a character, an escaped character,
  // a group with its brackets, or a repetition with its item.
  std::size_t elementEnd(std::size_t k) const {
    if (k >= pic_.size()) return pic_.size();
    const char c = pic_[k];
    if (c == ';') return std::min(k + 2, pic_.size());
    if (c == '*') {
      ++k;
      while (k < pic_.size() && isDigit(pic_[k])) ++k;
      return elementEnd(k);
    }
    if (c == '{' || c == '[') {
      std::size_t m = k + 1;
      while (m < pic_.size()) {
        const char d = pic_[m];
        if (d == '}' || d == ']') return m + 1;
        m = (d == '{' || d == '[' || d == ';') ? elementEnd(m) : m + 1;
      }
      return pic_.size();
    }
    return k + 1;
  }

  // The separating comma of the next alternative in [from, end), or npos.
  std::size_t nextComma(std::size_t from, std::size_t end) const {
    for (std::size_t m = from; m < end; m = elementEnd(m))
      if (pic_[m] == ',') return m;
    return std::string::npos;
  }

  // The alternatives between pos_ and end. The first one that completes wins,
  // unless an earlier one ran out of input further on: then that one's
  // "incomplete" stands, as the user is evidently typing it.
  TPicResult alternatives(std::size_t end) {
    const std::size_t startAt = at_;
    const std::string startInput = in_;
    std::size_t altStart = pos_;
    bool haveIncomplete = false;
    std::size_t incPos = 0, incAt = 0;
    TPicResult incResult = prIncomplete;
    std::string incInput;
    TPicResult last = prError;
    for (;;) {
      pos_ = altStart;
      at_ = startAt;
      TPicResult r = sequence(end);
      const bool ok = isComplete(r) || r == prEmpty;
      if (ok && !(haveIncomplete && at_ < incAt)) return r;
      if (isIncomplete(r) && !haveIncomplete) {
        haveIncomplete = true;
        incPos = pos_;
        incAt = at_;
        incResult = r;
        incInput = in_;
      }
      last = r;
      in_ = startInput;  // a failed alternative leaves no case changes behind
      const std::size_t comma = nextComma(altStart, end);
      if (comma == std::string::npos) break;
      altStart = comma + 1;
    }
    if (haveIncomplete) {
      pos_ = incPos;
      at_ = incAt;
      in_ = std::move(incInput);
      return incResult;
    }
    pos_ = altStart;
    at_ = startAt;
    return isIncomplete(last) ? last : prError;
  }

  // One alternative: elements up to the next comma or end.
  TPicResult sequence(std::size_t end) {
    // prEmpty until something matched; then prIncomplete, or prIncompNoFill
    // right after an element that could have taken more input.
    TPicResult state = prEmpty;
    while (pos_ < end && pic_[pos_] != ',') {
      if (at_ >= in_.size()) return inputEnded(state, end);
      const TPicResult r = element();
      if (!isComplete(r)) return r;
      state = (r == prAmbiguous) ? prIncompNoFill : prIncomplete;
    }
    return state == prIncompNoFill ? prAmbiguous : prComplete;
  }

  // The input ran out at pos_: complete if only optional pieces are left.
  TPicResult inputEnded(TPicResult state, std::size_t end) const {
    if (state == prEmpty) return prEmpty;
    std::size_t k = pos_;
    while (k < end) {
      if (pic_[k] == '[') {
        k = elementEnd(k);
      } else if (pic_[k] == '*' && k + 1 < end && !isDigit(pic_[k + 1])) {
        k = elementEnd(k);
      } else {
        break;
      }
    }
    if (k >= end || pic_[k] == ',') return prAmbiguous;
    return state;
  }

  // The element at pos_ against the input at at_ (which is not exhausted).
  // On success pos_ is past the element.
  TPicResult element() {
    const unsigned char ch = static_cast<unsigned char>(in_[at_]);
    switch (pic_[pos_]) {
      case '#':
        if (!isDigit(ch)) return prError;
        return take(1, in_[at_]);
      case '?':
        if (!isLetter(ch)) return prError;
        return take(1, in_[at_]);
      case '&':
        if (!isLetter(ch)) return prError;
        return take(1, upper(in_[at_]));
      case '!':
        return take(1, upper(in_[at_]));
      case '@':
        return take(1, in_[at_]);
      case '*':
        return repetition();
      case '{':
        return group();
      case '[': {
        const std::size_t startAt = at_;
        const std::size_t after = elementEnd(pos_);
        const TPicResult r = group();
        if (r != prError) return r;
        pos_ = after;  // skipped: an optional group that does not fit takes nothing
        at_ = startAt;
        return prAmbiguous;
      }
      case ';':
        if (pos_ + 1 >= pic_.size()) return prError;
        return literal(pic_[pos_ + 1], 2);
      default:
        return literal(pic_[pos_], 1);
    }
  }

  TPicResult take(std::size_t width, char stored) {
    in_[at_++] = stored;
    pos_ += width;
    return prComplete;
  }

  // A literal matches its own letter in either case, and a typed space.
  TPicResult literal(char lit, std::size_t width) {
    const char ch = in_[at_];
    if (upper(ch) != upper(lit) && ch != ' ') return prError;
    return take(width, lit);
  }

  TPicResult group() {
    const std::size_t after = elementEnd(pos_);
    ++pos_;
    const TPicResult r = alternatives(after - 1);
    if (!isIncomplete(r)) pos_ = after;
    return r;
  }

  // "*n item" takes the item exactly n times; "*item" as often as it fits.
  TPicResult repetition() {
    std::size_t k = pos_ + 1;
    bool counted = false;
    std::size_t count = 0;
    while (k < pic_.size() && isDigit(pic_[k])) {
      counted = true;
      count = count * 10 + static_cast<std::size_t>(pic_[k] - '0');
      if (count > in_.size() + 1) count = in_.size() + 1;  // cannot be met anyway
      ++k;
    }
    const std::size_t item = k;
    const std::size_t after = elementEnd(item);
    if (counted) {
      TPicResult r = prComplete;
      for (std::size_t n = 0; n < count; ++n) {
        // Running out inside a counted repetition: more is needed, but what
        // follows the item is not the next literal, so nothing is filled.
        if (at_ >= in_.size()) return prIncompNoFill;
        pos_ = item;
        r = element();
        if (!isComplete(r)) return r;
      }
      pos_ = after;
      return r;
    }
    for (;;) {
      if (at_ >= in_.size()) break;
      const std::size_t before = at_;
      pos_ = item;
      const TPicResult r = element();
      if (r == prError) {
        at_ = before;
        break;
      }
      if (!isComplete(r)) return r;
      if (at_ == before) break;  // an item that matches nothing would loop for ever
    }
    pos_ = after;
    return prAmbiguous;
  }

  const std::string& pic_;
  std::string& in_;
  std::size_t pos_ = 0;
  std::size_t at_ = 0;
};

}  // namespace

TPXPictureValidator::TPXPictureValidator(std::string picture, bool autoFill)
    : pic_{std::move(picture)} {
  if (autoFill) options |= voFill;
  if (!SyntaxCheck()) status = vsSyntax;
}

bool TPXPictureValidator::SyntaxCheck() const {
  if (pic_.empty()) return false;
  std::string open;  // the brackets still open, innermost last
  for (std::size_t k = 0; k < pic_.size(); ++k) {
    const char c = pic_[k];
    if (c == ';') {
      if (++k >= pic_.size()) return false;  // nothing left to escape
    } else if (c == '*') {
      std::size_t m = k + 1;
      while (m < pic_.size() && isDigit(pic_[m])) ++m;
      if (m >= pic_.size()) return false;  // nothing to repeat
      const char item = pic_[m];
      if (item == '}' || item == ']' || item == ',') return false;
      k = m - 1;
    } else if (c == '{' || c == '[') {
      open.push_back(c);
    } else if (c == '}' || c == ']') {
      if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

TPicResult TPXPictureValidator::Picture(std::string& input, bool autoFill) const {
  if (!SyntaxCheck()) return prSyntax;
  if (input.empty()) return prEmpty;

  auto match = [&](std::size_t& pos) {
    Matcher m(pic_, input);
    TPicResult r = m.run();
    if (isComplete(r) && m.at() < input.size()) r = prError;  // text left over
    pos = m.pos();
    return r;
  };

  std::size_t pos = 0;
  TPicResult r = match(pos);
  if (r == prIncomplete && autoFill) {
    // The input stopped right before literals: they are the only thing that
    // can come next, so type them for the user.
    bool filled = false;
    while (pos < pic_.size() && !isPictureChar(pic_[pos])) {
      if (pic_[pos] == ';' && ++pos >= pic_.size()) break;
      input.push_back(pic_[pos++]);
      filled = true;
    }
    if (filled) r = match(pos);
  }
  if (r == prAmbiguous) return prComplete;
  if (r == prIncompNoFill) return prIncomplete;
  return r;
}

bool TPXPictureValidator::IsValidInput(std::string& s, bool suppressFill) {
  const bool fill = (options & voFill) != 0 && !suppressFill;
  return Picture(s, fill) != prError;
}

bool TPXPictureValidator::IsValid(const std::string& s) {
  std::string copy = s;
  const TPicResult r = Picture(copy, false);
  return r == prComplete || (r == prEmpty && allowEmpty_);
}

}  // namespace kit
