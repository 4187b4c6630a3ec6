// The printer device: the name from the configuration, mapped for Linux.
//
//   "LPT1", "LPT2", "LPT3", "PRN" (any case, an optional ":" after it)
//         the system's print spooler: each printout is one job piped to
//         `lp` (or `lpr` when only that is on the PATH); with neither the
//         printer does not open.
//   "|command"
//         each printout is piped to the command, run by /bin/sh -c.
//   anything else
//         a path (a device such as /dev/usb/lp0, or a file) opened for
//         appending and kept open; it is created when missing and never
//         emptied.
//
// A command's standard output and error go to /dev/null, so nothing it says
// reaches the screen. A printout fails when a write fails (also when the
// command stops reading: that never ends the program), when the command
// ends with a non-zero status or is killed, or when it does not finish
// within the print time limit.
#pragma once

#include <string>
#include <string_view>

namespace editor {

enum class PrinterKind { None, Spooler, Command, Path };

// How a device name is taken (see above); an empty name is None.
PrinterKind PrinterKindOf(std::string_view name);

// "Error opening " + the device name, then the reason on a line of its own
// (each line with the centring mark).
std::string PrinterOpenErrorText(std::string_view name, const std::string& why);

// The printer device of the configuration, owned by the settings; closed
// when it goes.
class PrinterDevice {
 public:
  PrinterDevice() = default;
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Stores the name and opens the device; an open device is closed first.
  // On failure isOpen() stays false, false is answered and *why (when
  // given) holds the reason; callers report it with PrinterOpenErrorText.
  bool open(std::string_view name, std::string* why = nullptr);
  // Closes the device when it is open.
  void close();

  bool isOpen() const { return open_; }
  const std::string& name() const { return name_; }
  // What the open device is: the spooler program's full name, the command,
  // or the path (empty while closed).
  const std::string& target() const;

  // Sends one printout to the open device. False (with *why) when the
  // printer is not open or the printout failed.
  bool print(std::string_view bytes, std::string* why = nullptr);

  // How long a print command may take to read its text and end, in
  // milliseconds (20 s unless changed); past it the command is killed and
  // the printout fails.
  void setTimeLimit(int ms) { timeLimitMs_ = ms > 0 ? ms : 1; }

 private:
  std::string name_;
  PrinterKind kind_ = PrinterKind::None;
  std::string target_;  // spooler program, command, or path
  int fd_ = -1;         // the path's descriptor
  bool open_ = false;
  int timeLimitMs_ = 20000;
};

}  // namespace editor
