/*
 * Compares, searches, pads and dates short texts without consulting the locale for letter case.
 * Both date functions share kDosMonths, which counts months from 1.
 */
#include "platform/text.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/system.h"

namespace {

// Indexed by the DOS month, 1 to 12; month 0 has no name.
constexpr const char* kDosMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string UpperCased(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

int FindTextNoCase(const char* text, const char* pattern) {
  size_t n = std::strlen(text), m = std::strlen(pattern);
  if (m > n) return -1;
  // An empty pattern matches at once, giving 0 even for an empty text.
  for (size_t start = 0; start + m <= n; ++start) {
    size_t i = 0;
    while (i < m && AsciiUpper(text[start + i]) == AsciiUpper(pattern[i])) ++i;
    if (i == m) return static_cast<int>(start);
  }
  return -1;
}

std::string Fitted(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string DosDateText(uint16_t dosDate) {
  // Day in bits 0 to 4, month in 5 to 8, years since 1980 above: 0x1734 gives 20, 9 and 11, so
  // "Sep 20, 1991".
  int day = dosDate & 0x1F;
  int month = (dosDate >> 5) & 0x0F;
  int year = (dosDate >> 9) + 1980;
  char text[32];
  // Four bits can hold 13 to 15, which would index past the table.
  std::snprintf(text, sizeof text, "%s %2d, %d", month <= 12 ? kDosMonths[month] : "", day, year);
  return text;
}

std::string DateStamp(int64_t t) {
  std::tm tm{};
  if (!platform::LocalTime(t, &tm)) return "";
  char text[32];
  // tm_mon counts from 0, hence the + 1; tm_year counts from 1900, so 1991 shows as 91.
  std::snprintf(text, sizeof text, "%.2d %s %.2d  %.2d:%.2d:%.2d", tm.tm_mday,
                kDosMonths[tm.tm_mon % 12 + 1], tm.tm_year % 100, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}
