// The printer device: a name from the configuration opened as a text file
// for writing. On Linux the name is a path ("/dev/usb/lp0", or the default
// "LPT1", which is simply a file in the current directory).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace editor {

// Stores the name and opens it for writing (truncating). A failure is
// silent: PrinterOpen() stays false. An open device is closed first.
void OpenPrinterDevice(std::string_view name);
// Closes the device when it is open.
void ClosePrinterDevice();
// Closes the device and forgets its name (a fresh start, for tests).
void ResetPrinterDevice();

bool PrinterOpen();
// The open device (nullptr while closed) and the name it was opened on.
std::FILE* PrinterFile();
const std::string& PrinterDeviceName();

}  // namespace editor
