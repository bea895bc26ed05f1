// Character sets of message texts: which set a text is written in, its
// conversion to UTF-8 (through iconv), the screen width of a character, and
// UTF-8 made into the locale's character set for files the user reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class Charset : uint8_t {
  kCp437,
  kUtf8,
  kCp850,
  kCp852,
  kCp866,
  kLatin1,
  kIso8859_5,
  kIso8859_15,
  kKoi8R,
  kAscii,
};

// The set a CHRS or CODEPAGE kludge's value names: its first word, in any
// letter case ("UTF-8 4", "IBMPC 2", "latin-1 2", "866"). False for a set
// this reader does not know.
bool CharsetFromKludgeValue(std::string_view value, Charset* out);
// The set of the first CHRS or CODEPAGE kludge line (a line starting with
// 0x01) of a text that names a known set; false when there is none.
bool FindCharsetKludge(std::string_view text, Charset* out);
// True when the whole text is valid UTF-8 and holds a multi-byte sequence.
bool IsMultiByteUtf8(std::string_view text);
// A message text's set: its kludge's, else UTF-8 by IsMultiByteUtf8, else
// CP437.
Charset DetectTextCharset(std::string_view text);
// A header field on its own: UTF-8 by IsMultiByteUtf8, else CP437.
Charset DetectFieldCharset(std::string_view field);

// The text in UTF-8. Control characters (below 0x20 and 0x7F) stay as they
// are in every set, and a byte or sequence that is no character of the set
// becomes '?', so the result is always valid UTF-8 -- except that with
// `keepCp437Marks` a CP437 text keeps its bytes 0x8D (the soft line end)
// and 0xFF as they are, for the line rules that know them.
std::string DecodeToUtf8(std::string_view text, Charset charset, bool keepCp437Marks = false);
// A header field in UTF-8 by its own set (DetectFieldCharset).
std::string DecodeFieldToUtf8(std::string_view field);

// Columns a character takes on a terminal: 1 or 2, 0 for one that takes
// none (a combining mark, a format character) and -1 for one the terminal
// cannot show (unassigned, a control character), as the C library rates
// it in a UTF-8 locale whatever the locale in force.
int CharWidth(char32_t cp);

// A character in the one case that finding a text compares: its capital
// as the C library's UTF-8 locale knows it, for every letter of the sets
// above. A letter beyond ASCII whose capital is ASCII (the long s, the
// dotless i) stays as it is, so that an ASCII text is found by its bytes.
char32_t FoldedCase(char32_t cp);

// Cells the screen gives a character: 2 for a wide one, 1 for any other
// (one the terminal cannot show takes its cell as '?').
int CellWidth(char32_t cp);

// Columns a UTF-8 text takes in cells.
int TextColumns(std::string_view utf8);
// A UTF-8 text cut to whole characters within `columns` cells and padded with
// blanks to exactly that many.
std::string FittedColumns(std::string_view utf8, int columns);

// One character of a decoded text at a byte offset: its code point and its
// length in bytes. A byte that starts no valid sequence (such as the marks
// a CP437 text keeps) is a unit of one byte with `raw` set and the byte as
// `cp`.
struct TextUnit {
  char32_t cp = 0;
  int length = 1;
  bool raw = false;
};
TextUnit NextTextUnit(std::string_view text, size_t at);

// A decoded text in CP437 again, for the formats that hold CP437: a
// character without a CP437 form becomes '?'; control characters and the
// bytes DecodeToUtf8 kept stay as they are.
std::string DecodedToCp437(std::string_view text);

// The name of the locale's character set, as iconv knows it.
std::string LocaleCharsetName();
// UTF-8 text in the locale's character set; characters that set has no
// form for become '?'.
std::string Utf8ToLocale(std::string_view utf8);
// UTF-8 text in the named set (an iconv name); characters it has no form for
// become '?'. An unknown set leaves the text as it is.
std::string Utf8ToCharset(std::string_view utf8, const std::string& charsetName);

}  // namespace platform
