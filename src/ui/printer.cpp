/*
 * Passes the bytes, zeros included, to the platform's printer; -1 reports failure.
 */
#include <string>

#include "platform/process.h"
#include "ui/ui.h"

int ui_printer_write(const char* bytes, size_t n) {
  return platform::PrintBytes(std::string(bytes, n)) ? 0 : -1;
}
