// The printer device: a name from the configuration opened as a text file
// for writing. On Linux the name is a path ("/dev/usb/lp0", or the default
// "LPT1", which is simply a file in the current directory).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace editor {

// Stores the name and opens it for writing (truncating); an open device is
// closed first. On failure PrinterOpen() stays false, false is answered and
// *why (when given) holds the system's reason; callers report it with
// PrinterOpenErrorText.
bool OpenPrinterDevice(std::string_view name, std::string* why = nullptr);
// Closes the device when it is open.
void ClosePrinterDevice();
// Closes the device and forgets its name (a fresh start, for tests).
void ResetPrinterDevice();

bool PrinterOpen();
// "Error opening " + the device name, then the reason on a line of its own
// (each line with the centring mark).
std::string PrinterOpenErrorText(std::string_view name, const std::string& why);
// The open device (nullptr while closed) and the name it was opened on.
std::FILE* PrinterFile();
const std::string& PrinterDeviceName();

}  // namespace editor
