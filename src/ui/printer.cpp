/*
 * Sends bytes to the printer with a carriage return put before each line feed.
 */
#include <string>

#include "platform/process.h"
#include "ui/ui.h"

int ui_printer_write(const char* bytes, size_t n) {
  std::string out;
  out.reserve(n + n / 16);
  for (size_t i = 0; i < n; ++i) {
    if (bytes[i] == '\n') out += '\r';
    out += bytes[i];
  }
  return platform::PrintBytes(out) ? 0 : -1;
}
