// The system clipboard: the desktop's where there is one, the terminal's
// where there is not, and always a copy inside the process, so text copied
// in the program can be inserted in it again with no desktop at all.
//
// The program works in the screen's OEM code page; the clipboard holds
// UTF-8. Text is converted on the way (control characters such as CR, LF,
// tab and Ctrl+A pass unchanged); a character the code page lacks becomes
// '?'. Line ends are left as they are.
//
// Backends, chosen when the clipboard is made:
//   WAYLAND_DISPLAY set, wl-copy and wl-paste on the PATH  -> those two
//   DISPLAY set and xclip on the PATH                      -> xclip
//   DISPLAY set and xsel on the PATH                       -> xsel
//   otherwise, with a terminal backend                     -> the terminal's
//       clipboard sequence (OSC 52) for writing; reading uses the copy kept
//   otherwise                                              -> the copy kept
// When a desktop program fails to take the text, the terminal's sequence
// is tried as well.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/child_process.h"
#include "kit/codepage.h"

namespace kit {

class Backend;

// One way to reach a clipboard, in UTF-8.
class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual std::string name() const = 0;
  virtual bool set(std::string_view utf8) = 0;
  // nullopt when the clipboard cannot be read (or holds no text). At most
  // maxBytes + 1 bytes are read: a longer answer means a longer text.
  virtual std::optional<std::string> get(std::size_t maxBytes) = 0;
};

// Runs a clipboard program (RunProgram) and, when wanted, gives back its
// standard output. Fails (nullopt) when it cannot be started, does not take
// its input, does not end within timeoutMs (it is killed then) or ends with
// a non-zero status. Output past maxOutput bytes is not read: the program
// is ended and the answer holds maxOutput + 1 bytes.
std::optional<std::string> RunClipboardProgram(
    const std::vector<std::string>& argv, std::string_view input, bool wantOutput, int timeoutMs,
    std::size_t maxOutput = static_cast<std::size_t>(-1) - 1);

// What the clipboard holds, read for a place that takes at most so many bytes.
struct ClipboardText {
  std::optional<std::string> text;  // in OEM bytes (UTF-8 from readUtf8); nullopt when none
  bool tooLarge = false;            // there is text, longer than the place takes
};

class SystemClipboard {
 public:
  // Looks up an environment variable (nullptr: unset). Tests pass their own.
  using Environment = std::function<const char*(const char*)>;

  // codePage: the screen's (kept by reference, so it must outlive the
  // clipboard); terminal: the backend that can write OSC 52 (nullptr: none).
  explicit SystemClipboard(const CodePage& codePage, Backend* terminal = nullptr,
                           Environment env = {});
  ~SystemClipboard();

  // Reads no more of a desktop clipboard program's output than it needs.
  bool hasText();
  // The clipboard text in OEM bytes; nullopt when there is none.
  std::optional<std::string> getText();
  // The clipboard text when it is at most maxBytes long in OEM bytes. A
  // longer one is found out as soon as that is certain: a desktop clipboard
  // program's output is read no further than 4 * maxBytes bytes (a character
  // takes at most 4 bytes in UTF-8) and the program is ended then.
  ClipboardText readText(std::size_t maxBytes);
  // Puts OEM text on the clipboard. The copy inside the process always takes
  // it; the answer tells whether the desktop or terminal took it too.
  bool setText(std::string_view oem);
  // The same for text of any set, given in UTF-8 (which is what the system side takes):
  // it reaches the clipboard as it is, without the screen code page.
  bool setUtf8(std::string_view utf8);
  // The clipboard text in UTF-8 when it is at most maxBytes long, for a place that takes
  // text of any set; the copy inside the process is converted from OEM where it was set so.
  ClipboardText readUtf8(std::size_t maxBytes);

  // "wl-copy", "xclip", "xsel", "terminal" or "internal".
  std::string backendName() const;

  // The conversions, for callers that need them alone.
  static std::string OemToUtf8(const CodePage& codePage, std::string_view oem);
  static std::string Utf8ToOem(const CodePage& codePage, std::string_view utf8);

 private:
  const CodePage& codePage_;
  std::unique_ptr<ClipboardBackend> backend_;
  std::unique_ptr<ClipboardBackend> terminalFallback_;
  std::string internal_;
  bool internalSet_ = false;
  bool internalUtf8_ = false;  // internal_ holds UTF-8 (setUtf8), else OEM bytes
};

}  // namespace kit
