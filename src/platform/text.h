// Texts as the packet formats and the screens compare and write them:
// ASCII-only letter case (CP437 letters above 0x7F keep theirs), fixed
// widths, and the DOS date texts.
#pragma once

#include <cstdint>
#include <string>

// Upper-cases ASCII letters only; inline, since sorting and searching an
// area fold every byte of its headers.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr uint8_t AsciiUpper(uint8_t c) {
  return static_cast<uint8_t>(AsciiUpper(static_cast<char>(c)));
}
std::string UpperCased(std::string text);
bool EqualsNoCase(const std::string& a, const std::string& b);
// Offset of the first occurrence of pattern in text, letters compared
// without regard to case; -1 when there is none.
int FindTextNoCase(const char* text, const char* pattern);
// The text cut or padded with blanks to exactly `width` characters.
std::string Fitted(std::string text, size_t width);

// "Sep 20, 1991" of a DOS date (a month outside 1 to 12 has no name).
std::string DosDateText(uint16_t dosDate);
// "20 Sep 91  12:00:00" of a moment, local time.
std::string DateStamp(int64_t t);
