#include <cctype>
#include <cstring>

#include "ui/kit_state.h"

void ui_tone(int divisor, int ticks) {
  (void)divisor, (void)ticks;
  ui_bell();
}

void ui_bell() {
  if (gKit.backend) gKit.backend->Bell();
}

bool ui_is_blank(const char* text) {
  if (!text) return true;
  for (const char* p = text; *p; ++p)
    if (static_cast<uint8_t>(*p) > ' ') return false;
  return true;
}

int ui_count_occurrences(const char* text, const char* pattern, bool ignoreCase) {
  if (!text || !pattern || !*pattern) return 0;
  auto same = [ignoreCase](char a, char b) {
    if (!ignoreCase) return a == b;
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  };
  size_t len = std::strlen(pattern);
  int count = 0;
  for (const char* p = text; *p;) {
    size_t i = 0;
    while (i < len && p[i] && same(p[i], pattern[i])) ++i;
    if (i == len) {
      ++count;
      p += len;
    } else {
      ++p;
    }
  }
  return count;
}
