/*
 * Formats twice: once to learn the length, once into a string of that size.
 */
#include "platform/text_format.h"

#include <cstdio>

namespace platform {

std::string FormatTextV(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up its va_list, so it gets a copy and args stays fresh for the writing.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string text(static_cast<size_t>(n), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatTextV(format, args);
  va_end(args);
  return text;
}

}  // namespace platform
