#include "settings/printer.h"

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

void OpenPrinterDevice(std::string_view name) {
  ClosePrinterDevice();
  PrinterDevice& d = device();
  d.name = std::string(name);
  if (d.name.empty()) return;
  d.file = std::fopen(d.name.c_str(), "w");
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

bool PrinterOpen() { return device().file != nullptr; }

std::FILE* PrinterFile() { return device().file; }

const std::string& PrinterDeviceName() { return device().name; }

}  // namespace editor
