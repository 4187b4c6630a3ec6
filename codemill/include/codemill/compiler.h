// codemill's compiler: product-code source lines in, PRODCODE.DAT bytes and console text out.
// No files and no processes here; run.h puts it to work on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codemill {

// The database starts with these 31 bytes (no length byte) and ends with three zero bytes.
// The characters are a named array, and the view is made of it: a view made straight of a
// string literal would point into each translation unit's own copy of the literal, so an
// inline variable holding one has a different value in each (an ODR fault), and a
// begin() folded from this unit's copy may meet an end() loaded from the copy the linker
// kept.
inline constexpr char kSignatureChars[] = "QUAVERN FtsProductCode DataBase";
inline constexpr std::string_view kSignature{kSignatureChars, sizeof kSignatureChars - 1};
inline constexpr std::size_t kMaxLineLength = 255;  // longer source lines lose their rest
inline constexpr std::size_t kMaxMessageLength = 255;

// Removes every TAB, collapses runs of blanks to one blank, drops trailing blanks.
std::string normaliseLine(std::string_view line);

enum class LineKind { Comment, BlockStart, BlockEnd, Blank, Other };
// What a normalised line is, before the block state decides whether Other is an item.
LineKind classifyLine(std::string_view normalised);

// Compiles one source, line by line. Console text goes to the sink as it is produced,
// so a terminal sees the spinner turn while a long source is read.
class Compiler {
 public:
  using Sink = std::function<void(std::string_view)>;

  // With spinner set, every line read writes the turning spinner at the second column
  // of the current row (only meant for a terminal).
  Compiler(Sink console, bool spinner);

  // One source line, without its line end (a trailing CR is dropped here).
  void addLine(std::string_view raw);
  // After the last line: block checks and the trailer.
  void finish();

  const std::vector<std::uint8_t>& database() const { return bytes_; }
  std::uint32_t lineNumber() const { return lineNumber_; }
  std::uint32_t items() const { return items_; }
  std::uint32_t errors() const { return errors_; }
  // The database is worth keeping: at least one item and no error.
  bool succeeded() const { return items_ > 0 && errors_ == 0; }

 private:
  void compileItem(const std::string& line);
  void say(std::string_view text);

  Sink console_;
  bool spinner_;
  std::vector<std::uint8_t> bytes_;
  std::uint32_t lineNumber_ = 0;
  std::uint32_t items_ = 0;
  std::uint32_t errors_ = 0;
  bool blockStarted_ = false;
  bool blockEnded_ = false;
  bool finished_ = false;
};

// Splits a whole source text into lines as a text reader does (LF or CR LF ends,
// a last line without an end still counts, each line cut to 255 characters).
std::vector<std::string> splitSourceLines(std::string_view text);

}  // namespace codemill
