#include "settings/printer.h"

#include <cerrno>
#include <cstring>

namespace editor {

namespace {

struct PrinterDevice {
  std::string name;
  std::FILE* file = nullptr;
};

PrinterDevice& device() {
  static PrinterDevice d;
  return d;
}

}  // namespace

bool OpenPrinterDevice(std::string_view name, std::string* why) {
  ClosePrinterDevice();
  PrinterDevice& d = device();
  d.name = std::string(name);
  if (d.name.empty()) {
    if (why) *why = "No device name";
    return false;
  }
  errno = 0;
  d.file = std::fopen(d.name.c_str(), "w");
  if (!d.file && why) *why = errno != 0 ? std::strerror(errno) : "Cannot open the device";
  return d.file != nullptr;
}

std::string PrinterOpenErrorText(std::string_view name, const std::string& why) {
  std::string text =
      "\x03"
      "Error opening ";
  text += name;
  if (!why.empty()) text += "\r\x03" + why;
  return text;
}

void ClosePrinterDevice() {
  PrinterDevice& d = device();
  if (!d.file) return;
  std::fclose(d.file);
  d.file = nullptr;
}

void ResetPrinterDevice() {
  ClosePrinterDevice();
  device().name.clear();
}

bool PrinterOpen() {
  return device().file != nullptr;
}

std::FILE* PrinterFile() {
  return device().file;
}

const std::string& PrinterDeviceName() {
  return device().name;
}

}  // namespace editor
