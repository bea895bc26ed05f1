/*
 * Small sound and text helpers that keep no state of their own; the bell is silent while no
 * backend is set.
 */
#include <cstdint>
#include <cstring>

#include "platform/text.h"
#include "ui/kit_state.h"

void ui_tone(int divisor, int ticks) {
  (void)divisor, (void)ticks;
  ui_bell();
}

void ui_bell() {
  if (gKit.backend) gKit.backend->Bell();
}

// Null and empty texts are blank. Bytes compare unsigned, so characters from 0x80 up count as
// visible.
bool ui_is_blank(const char* text) {
  if (!text) return true;
  for (const char* p = text; *p; ++p)
    if (static_cast<uint8_t>(*p) > ' ') return false;
  return true;
}

int ui_count_occurrences(const char* text, const char* pattern, bool ignoreCase) {
  if (!text || !pattern || !*pattern) return 0;
  // Only a to z have a case: the texts are CP437, whatever the locale says.
  auto same = [ignoreCase](char a, char b) {
    if (!ignoreCase) return a == b;
    return AsciiUpper(static_cast<uint8_t>(a)) == AsciiUpper(static_cast<uint8_t>(b));
  };
  size_t len = std::strlen(pattern);
  int count = 0;
  for (const char* p = text; *p;) {
    size_t i = 0;
    while (i < len && p[i] && same(p[i], pattern[i])) ++i;
    if (i == len) {
      ++count;
      // Skips the whole match, so matches never overlap: "aa" occurs twice in "aaaa".
      p += len;
    } else {
      ++p;
    }
  }
  return count;
}
