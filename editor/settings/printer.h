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

// Stores the name and opens the device; an open device is closed first. On
// failure PrinterOpen() stays false, false is answered and *why (when
// given) holds the reason; callers report it with PrinterOpenErrorText.
bool OpenPrinterDevice(std::string_view name, std::string* why = nullptr);
// Closes the device when it is open.
void ClosePrinterDevice();
// Closes the device and forgets its name (a fresh start, for tests).
void ResetPrinterDevice();

bool PrinterOpen();
// "Error opening " + the device name, then the reason on a line of its own
// (each line with the centring mark).
std::string PrinterOpenErrorText(std::string_view name, const std::string& why);
const std::string& PrinterDeviceName();
// What the open device is: the spooler program's full name, the command,
// or the path (empty while closed).
const std::string& PrinterTarget();

// Sends one printout to the open device. False (with *why) when the printer
// is not open or the printout failed.
bool PrintText(std::string_view bytes, std::string* why = nullptr);

// How long a print command may take to read its text and end, in
// milliseconds (20 s unless changed); past it the command is killed and the
// printout fails.
void SetPrintTimeLimit(int ms);

}  // namespace editor
