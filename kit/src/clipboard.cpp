/*
 * Gives the program a clipboard shared with the desktop, keeping text in the program's code page
 * internally. The environment picks the backend: wl-copy and wl-paste under Wayland, else xclip or
 * xsel under X11, else the terminal's OSC 52, else none. SystemClipboard keeps its own copy of the
 * last text set, as OEM bytes or as UTF-8, and converts between the code page and UTF-8 at each
 * boundary. Writes try the backend, then the terminal fallback. Reads take a non-empty backend
 * result and otherwise fall back to the internal copy.
 */
#include "kit/clipboard.h"

#include <cstdlib>

#include "kit/backend.h"

namespace kit {

std::optional<std::string> RunClipboardProgram(const std::vector<std::string>& argv,
                                               std::string_view input, bool wantOutput,
                                               int timeoutMs, std::size_t maxOutput) {
  // When the output passes maxOutput, RunProgram still returns the first maxOutput + 1 bytes.
  // Returning them lets callers detect the excess by comparing sizes.
  ProgramRun run = RunProgram(argv, input, wantOutput, timeoutMs, maxOutput);
  if (!run.ok() && !run.outputTooLarge) return std::nullopt;
  return std::move(run.output);
}

namespace {

// Bounds every clipboard program run to 3 seconds, including the wait for it to exit.
constexpr int kProgramTimeoutMs = 3000;

// A desktop clipboard reached through a pair of programs.
class ProgramClipboard : public ClipboardBackend {
 public:
  ProgramClipboard(std::string name, std::vector<std::string> setCmd,
                   std::vector<std::string> getCmd)
      : name_(std::move(name)), set_(std::move(setCmd)), get_(std::move(getCmd)) {}
  std::string name() const override { return name_; }
  // Succeeds when the setter runs successfully; its output is not captured at all.
  bool set(std::string_view utf8) override {
    return RunClipboardProgram(set_, utf8, false, kProgramTimeoutMs).has_value();
  }
  // Sends no input; an oversized clipboard comes back longer than maxBytes, which callers treat as
  // too large.
  std::optional<std::string> get(std::size_t maxBytes) override {
    return RunClipboardProgram(get_, {}, true, kProgramTimeoutMs, maxBytes);
  }

 private:
  std::string name_;
  std::vector<std::string> set_;
  std::vector<std::string> get_;
};

// The terminal's clipboard: written with OSC 52, never read back (few
// terminals answer, and those ask the user first).
class TerminalClipboard : public ClipboardBackend {
 public:
  // Holds a reference, so the terminal backend must outlive this object.
  explicit TerminalClipboard(Backend& terminal) : terminal_(terminal) {}
  std::string name() const override { return "terminal"; }
  bool set(std::string_view utf8) override { return terminal_.setClipboard(utf8); }
  // Always empty, so reads go on to the internal copy.
  std::optional<std::string> get(std::size_t) override { return std::nullopt; }

 private:
  Backend& terminal_;
};

std::unique_ptr<ClipboardBackend> chooseBackend(const SystemClipboard::Environment& env,
                                                Backend* terminal) {
  // True only for a variable that is present and non-empty.
  auto set = [&](const char* name) {
    const char* v = env(name);
    return v != nullptr && *v != '\0';
  };
  const char* pathValue = env("PATH");
  // The default list is used only when PATH is unset; an empty PATH still searches ".".
  const std::string path = pathValue ? pathValue : "/usr/local/bin:/usr/bin:/bin";
  if (set("WAYLAND_DISPLAY")) {
    const std::string copy = FindOnPath("wl-copy", path), paste = FindOnPath("wl-paste", path);
    if (!copy.empty() && !paste.empty())
      return std::make_unique<ProgramClipboard>("wl-copy", std::vector<std::string>{copy},
                                                std::vector<std::string>{paste, "--no-newline"});
  }
  if (set("DISPLAY")) {
    const std::string xclip = FindOnPath("xclip", path);
    if (!xclip.empty())
      return std::make_unique<ProgramClipboard>(
          "xclip", std::vector<std::string>{xclip, "-selection", "clipboard", "-in"},
          std::vector<std::string>{xclip, "-selection", "clipboard", "-out"});
    const std::string xsel = FindOnPath("xsel", path);
    if (!xsel.empty())
      return std::make_unique<ProgramClipboard>(
          "xsel", std::vector<std::string>{xsel, "--clipboard", "--input"},
          std::vector<std::string>{xsel, "--clipboard", "--output"});
  }
  // A null result leaves only the internal copy.
  if (terminal) return std::make_unique<TerminalClipboard>(*terminal);
  return nullptr;
}

}  // namespace

SystemClipboard::SystemClipboard(const CodePage& codePage, Backend* terminal, Environment env)
    : codePage_(codePage) {
  // Without an injected lookup, the process environment is read through getenv.
  if (!env) env = [](const char* name) -> const char* { return std::getenv(name); };
  backend_ = chooseBackend(env, terminal);
  // A desktop that cannot be reached (a DISPLAY left over in an SSH session)
  // still leaves the terminal's clipboard.
  if (backend_ && terminal && backend_->name() != "terminal")
    terminalFallback_ = std::make_unique<TerminalClipboard>(*terminal);
}

SystemClipboard::~SystemClipboard() = default;

// "internal" means no backend, only the copy kept in this object.
std::string SystemClipboard::backendName() const {
  return backend_ ? backend_->name() : "internal";
}

// Control bytes and 0x7F pass through as raw bytes, not as the code page's DOS glyphs. Bytes with
// no mapping become '?'. For example, tab stays 0x09 and 0x41 becomes "A".
std::string SystemClipboard::OemToUtf8(const CodePage& codePage, std::string_view oem) {
  std::string out;
  out.reserve(oem.size());
  for (char ch : oem) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b < 0x20 || b == 0x7F) {
      out.push_back(ch);  // line ends, tabs and kludge marks stay what they are
      continue;
    }
    const char32_t u = codePage.toUnicode(b);
    if (u == CodePage::kUnmapped)
      out.push_back('?');
    else
      appendUtf8(out, u);
  }
  return out;
}

// Characters the code page lacks and malformed UTF-8 both become '?'.
std::string SystemClipboard::Utf8ToOem(const CodePage& codePage, std::string_view utf8) {
  return codePage.fromUtf8(utf8, '?');
}

// The internal copy is stored before any backend is tried, so later reads still return it when
// every external set fails.
bool SystemClipboard::setText(std::string_view oem) {
  internal_.assign(oem);
  internalSet_ = true;
  internalUtf8_ = false;
  const std::string utf8 = OemToUtf8(codePage_, oem);
  if (backend_ && backend_->set(utf8)) return true;
  return terminalFallback_ && terminalFallback_->set(utf8);
}

bool SystemClipboard::setUtf8(std::string_view utf8) {
  internal_.assign(utf8);
  internalSet_ = true;
  internalUtf8_ = true;
  // The stored copy is what gets sent, so the backend and the internal copy always hold the same
  // bytes.
  if (backend_ && backend_->set(internal_)) return true;
  return terminalFallback_ && terminalFallback_->set(internal_);
}

ClipboardText SystemClipboard::readUtf8(std::size_t maxBytes) {
  ClipboardText out;
  if (backend_) {
    if (auto utf8 = backend_->get(maxBytes); utf8 && !utf8->empty()) {
      // A result longer than maxBytes is reported as tooLarge with no text, rather than being
      // truncated.
      if (utf8->size() <= maxBytes) out.text = std::move(*utf8);
      out.tooLarge = !out.text;
      return out;
    }
  }
  if (internalSet_ && !internal_.empty()) {
    // The internal copy is converted only when it was stored as OEM bytes.
    std::string utf8 = internalUtf8_ ? internal_ : OemToUtf8(codePage_, internal_);
    if (utf8.size() <= maxBytes)
      out.text = std::move(utf8);
    else
      out.tooLarge = true;
  }
  return out;
}

ClipboardText SystemClipboard::readText(std::size_t maxBytes) {
  ClipboardText out;
  if (backend_) {
    // Each OEM byte comes from at most 4 bytes of UTF-8: past that, it cannot fit.
    constexpr std::size_t kAll = static_cast<std::size_t>(-1) - 1;
    // The check keeps 4 * maxBytes from overflowing; e.g. maxBytes 1 allows 4 UTF-8 bytes, and a
    // fifth one proves the text too large.
    const std::size_t utf8Max = maxBytes >= kAll / 4 ? kAll : 4 * maxBytes;
    if (auto utf8 = backend_->get(utf8Max); utf8 && !utf8->empty()) {
      if (utf8->size() <= utf8Max) {
        std::string oem = Utf8ToOem(codePage_, *utf8);
        // The text can still be too long after conversion: 4 ASCII bytes fit utf8Max 4 but give 4
        // OEM bytes for maxBytes 1.
        if (oem.size() <= maxBytes) out.text = std::move(oem);
      }
      out.tooLarge = !out.text;
      return out;
    }
  }
  if (internalSet_ && !internal_.empty()) {
    std::string oem = internalUtf8_ ? Utf8ToOem(codePage_, internal_) : internal_;
    if (oem.size() <= maxBytes)
      out.text = std::move(oem);
    else
      out.tooLarge = true;
  }
  return out;
}

std::optional<std::string> SystemClipboard::getText() {
  // Asks for text with the largest limit readText allows.
  return readText(static_cast<std::size_t>(-1) - 1).text;
}

bool SystemClipboard::hasText() {
  // Any non-empty text either fits in 1 byte or reports tooLarge, so a 1-byte read answers the
  // question. With a program backend, that read stops after 5 bytes of output.
  const ClipboardText probe = readText(1);
  return probe.text || probe.tooLarge;
}

}  // namespace kit
