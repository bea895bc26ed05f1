/*
 * Finds which character set a text is written in, turns it into UTF-8 and measures the result in
 * terminal cells. Detection tries a kludge line first and then the validity of the bytes as UTF-8.
 * The set found leads either to a check of the sequences or to a table of 256 spellings, which is
 * filled on first use and then kept. Measuring walks the decoded text unit by unit, and width and
 * case questions share one UTF-8 locale object, so the locale in force does not affect them. The
 * way out leads back to CP437 or, through iconv, to a set given by name.
 */
#include "platform/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cwchar>
#include <optional>

#include "platform/cp437.h"
#include "platform/text.h"

namespace platform {
namespace {

struct CharsetName {
  const char* name;  // as kludges write it
  Charset charset;
};

// Names boards and networks put into CHRS and CODEPAGE kludges.
constexpr CharsetName kKludgeNames[] = {
    {"UTF-8", Charset::kUtf8},           {"UTF8", Charset::kUtf8},
    {"CP437", Charset::kCp437},          {"IBMPC", Charset::kCp437},
    {"IBM437", Charset::kCp437},         {"437", Charset::kCp437},
    {"CP850", Charset::kCp850},          {"850", Charset::kCp850},
    {"CP852", Charset::kCp852},          {"852", Charset::kCp852},
    {"CP866", Charset::kCp866},          {"866", Charset::kCp866},
    {"+7_FIDO", Charset::kCp866},        {"LATIN-1", Charset::kLatin1},
    {"LATIN1", Charset::kLatin1},        {"ISO-8859-1", Charset::kLatin1},
    {"ISO-8859-5", Charset::kIso8859_5}, {"ISO-8859-15", Charset::kIso8859_15},
    {"LATIN-9", Charset::kIso8859_15},   {"KOI8-R", Charset::kKoi8R},
    {"ASCII", Charset::kAscii},          {"US-ASCII", Charset::kAscii},
};

constexpr std::string_view kKludgeTags[] = {"CHRS:", "CHARSET:", "CODEPAGE:"};

// The iconv name of each set, in the order of the enum.
constexpr const char* kIconvNames[] = {
    "CP437",      "UTF-8",      "CP850",       "CP852",  "CP866",
    "ISO-8859-1", "ISO-8859-5", "ISO-8859-15", "KOI8-R", "ASCII",
};
// The enum value indexes both kIconvNames and the table cache sized by this count, so a new
// Charset needs its name at the same position in the list.
constexpr size_t kCharsetCount = sizeof kIconvNames / sizeof kIconvNames[0];

// iconv_open reports failure with this value, not with a null pointer.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));

bool IsControlByte(unsigned char b) {
  return b < 0x20 || b == 0x7F;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  return true;
}

// The UTF-8 spelling of each byte of a single-byte set.
using ByteTable = std::array<std::string, 256>;

// Converts the bytes one at a time, so a byte the set does not define spoils only its own entry,
// which becomes '?'.
ByteTable BuildByteTable(Charset charset) {
  ByteTable table;
  iconv_t cd = iconv_open("UTF-8", kIconvNames[static_cast<size_t>(charset)]);
  for (int b = 0; b < 256; ++b) {
    std::string& out = table[static_cast<size_t>(b)];
    // Control bytes bypass the conversion: Cp437ToUnicode would give them their screen glyphs, and
    // a line end or the 0x01 of a kludge would be lost.
    if (IsControlByte(static_cast<unsigned char>(b))) {
      out = std::string(1, static_cast<char>(b));
      continue;
    }
    // CP437 takes its spellings from the program's own table and so does not depend on iconv
    // knowing the set.
    if (charset == Charset::kCp437) {
      AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(b)));
      continue;
    }
    char in[1] = {static_cast<char>(b)};
    char spelled[8];
    char* inPtr = in;
    char* outPtr = spelled;
    size_t inLeft = 1, outLeft = sizeof spelled;
    // Success needs the byte consumed as well as no error. For CP866 the byte 0x80 yields D0 90,
    // so outPtr ends two bytes past `spelled`. Without a converter the entry is '?'.
    bool converted = cd != kNoConverter &&
                     iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
                     inLeft == 0;
    // Puts the converter back in its initial state, so that a refused byte cannot affect the next
    // one.
    if (cd != kNoConverter) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out = converted ? std::string(spelled, static_cast<size_t>(outPtr - spelled)) : "?";
  }
  if (cd != kNoConverter) iconv_close(cd);
  return table;
}

// Built once per set when a text first needs it: a table lookup per byte
// keeps decoding as cheap as copying.
const ByteTable& ByteTableOf(Charset charset) {
  // An empty optional marks a set not built yet. A filled entry is not replaced, so the reference
  // returned stays good.
  static std::array<std::optional<ByteTable>, kCharsetCount> tables;
  std::optional<ByteTable>& table = tables[static_cast<size_t>(charset)];
  if (!table) table = BuildByteTable(charset);
  return *table;
}

std::string DecodeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t from = i;
    char32_t cp = 0;
    if (ReadUtf8(text, &i, &cp))
      out.append(text.substr(from, i - from));
    else
      out += '?';
  }
  return out;
}

// The choice is made once and kept, a null result included, so callers must cope with a system
// that has neither locale.
locale_t Utf8Locale() {
  static locale_t utf8 = [] {
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!loc) loc = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
  }();
  return utf8;
}

}  // namespace

bool CharsetFromKludgeValue(std::string_view value, Charset* out) {
  size_t start = value.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  value.remove_prefix(start);
  std::string_view word = value.substr(0, value.find_first_of(" \t\r\n"));
  for (const CharsetName& entry : kKludgeNames) {
    // The sizes are compared first because StartsWithNoCase alone would let "8500" pass for "850".
    if (word.size() == std::string_view(entry.name).size() && StartsWithNoCase(word, entry.name)) {
      *out = entry.charset;
      return true;
    }
  }
  return false;
}

// `at` stands at the start of a line on each round, so a 0x01 in the middle of a line is not taken
// for a kludge.
bool FindCharsetKludge(std::string_view text, Charset* out) {
  for (size_t at = 0; at < text.size();) {
    if (text[at] == 0x01) {
      std::string_view line = text.substr(at + 1);
      line = line.substr(0, line.find_first_of("\r\n"));
      for (std::string_view tag : kKludgeTags) {
        // A kludge naming an unknown set does not end the search; a later line may still name a
        // known one.
        if (StartsWithNoCase(line, tag) && CharsetFromKludgeValue(line.substr(tag.size()), out))
          return true;
      }
    }
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) break;
    // Skips a whole run of line ends, so CR LF pairs and empty lines need no case of their own.
    at = text.find_first_not_of("\r\n", end);
    if (at == std::string_view::npos) break;
  }
  return false;
}

bool IsMultiByteUtf8(std::string_view text) {
  bool multiByte = false;
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    if (!ReadUtf8(text, &i, &cp)) return false;
    multiByte = true;
  }
  return multiByte;
}

// A kludge outranks the bytes: a text declared CP850 is decoded as CP850 even when it happens to
// be valid UTF-8.
Charset DetectTextCharset(std::string_view text) {
  Charset charset = Charset::kCp437;
  if (FindCharsetKludge(text, &charset)) return charset;
  return DetectFieldCharset(text);
}

Charset DetectFieldCharset(std::string_view field) {
  return IsMultiByteUtf8(field) ? Charset::kUtf8 : Charset::kCp437;
}

std::string DecodeToUtf8(std::string_view text, Charset charset, bool keepCp437Marks) {
  if (charset == Charset::kUtf8) return DecodeUtf8(text);
  const ByteTable& table = ByteTableOf(charset);
  // The two kept bytes cannot start a UTF-8 sequence, and what precedes them is made of whole
  // sequences, so NextTextUnit later returns them as raw units.
  bool marks = keepCp437Marks && charset == Charset::kCp437;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else if (marks && (b == 0x8D || b == 0xFF))
      out += c;
    else
      out += table[b];
  }
  return out;
}

std::string DecodeFieldToUtf8(std::string_view field) {
  return DecodeToUtf8(field, DetectFieldCharset(field));
}

int CharWidth(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return -1;
  // The combining marks begin at 0x300; below that no locale is needed.
  if (cp < 0x300) return 1;
  locale_t utf8 = Utf8Locale();
  if (!utf8) return 1;
  // wcwidth takes no locale argument, so the calling thread's locale is switched for this one call
  // and put back.
  locale_t previous = uselocale(utf8);
  int width = wcwidth(static_cast<wchar_t>(cp));
  uselocale(previous);
  return width;
}

char32_t FoldedCase(char32_t cp) {
  if (cp < 0x80) return AsciiUpper(static_cast<uint8_t>(cp));
  locale_t utf8 = Utf8Locale();
  if (!utf8) return cp;
  const auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), utf8));
  // The long s, U+017F, has the capital 'S' (0x53) and is therefore returned unchanged, while
  // U+00E9 becomes U+00C9.
  return upper < 0x80 ? cp : upper;
}

int CellWidth(char32_t cp) {
  // Wide characters start at 0x1100, so the test spares the locale call for those below. Widths 0
  // and -1 both count as one cell here.
  return cp >= 0x1100 && CharWidth(cp) == 2 ? 2 : 1;
}

int TextColumns(std::string_view utf8) {
  int columns = 0;
  for (size_t i = 0; i < utf8.size();) {
    TextUnit unit = NextTextUnit(utf8, i);
    columns += unit.raw ? 1 : CellWidth(unit.cp);
    i += static_cast<size_t>(unit.length);
  }
  return columns;
}

std::string FittedColumns(std::string_view utf8, int columns) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < utf8.size();) {
    TextUnit unit = NextTextUnit(utf8, i);
    int width = unit.raw ? 1 : CellWidth(unit.cp);
    // A wide character that would cross the edge is left out and its place padded: in 5 columns,
    // three wide characters become two and one blank.
    if (used + width > columns) break;
    out.append(utf8.substr(i, static_cast<size_t>(unit.length)));
    used += width;
    i += static_cast<size_t>(unit.length);
  }
  out.append(static_cast<size_t>(std::max(columns - used, 0)), ' ');
  return out;
}

// `at` must lie inside the text. The length is at least 1 even for a broken sequence, which is
// what ends the loops that add it to their offset.
TextUnit NextTextUnit(std::string_view text, size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return TextUnit{lead, 1, false};
  size_t next = at;
  char32_t cp = 0;
  if (!ReadUtf8(text, &next, &cp)) return TextUnit{lead, 1, true};
  return TextUnit{cp, static_cast<int>(next - at), false};
}

std::string DecodedToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    TextUnit unit = NextTextUnit(text, i);
    // A raw unit is written back as its own byte, so 0x8D and 0xFF kept by DecodeToUtf8 survive
    // the way back.
    int b = unit.raw ? static_cast<int>(unit.cp) : UnicodeToCp437(unit.cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    i += static_cast<size_t>(unit.length);
  }
  return out;
}

std::string LocaleCharsetName() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && *codeset ? codeset : "ASCII";
}

std::string Utf8ToLocale(std::string_view utf8) {
  std::string name = LocaleCharsetName();
  // Even with nothing to convert, the text passes through DecodeUtf8, so broken sequences become
  // '?' here too.
  if (EqualsNoCase(name, "UTF-8") || EqualsNoCase(name, "utf8")) return DecodeUtf8(utf8);
  return Utf8ToCharset(utf8, name);
}

std::string Utf8ToCharset(std::string_view utf8, const std::string& charsetName) {
  iconv_t cd = iconv_open(charsetName.c_str(), "UTF-8");
  if (cd == kNoConverter) return std::string(utf8);
  std::string out;
  // The extra 16 bytes leave room for at least one converted character per round, however short
  // the text.
  std::string buffer(utf8.size() + 16, '\0');
  size_t i = 0;
  while (i < utf8.size()) {
    // iconv takes a non-const input pointer but does not write through it.
    char* inPtr = const_cast<char*>(utf8.data() + i);
    size_t inLeft = utf8.size() - i;
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // iconv may stop midway; what it wrote before that is kept, and `i` moves to the first byte it
    // did not consume.
    out.append(buffer.data(), static_cast<size_t>(outPtr - buffer.data()));
    i = static_cast<size_t>(inPtr - utf8.data());
    if (result != static_cast<size_t>(-1)) break;
    // The buffer was full and has just been emptied into `out`, so the conversion simply goes on.
    if (errno == E2BIG) continue;
    // A character the set has no form for, or a broken sequence: one '?'.
    char32_t cp = 0;
    // Moves past the whole character if it is valid, or past one byte if it is broken, so the loop
    // advances either way.
    ReadUtf8(utf8, &i, &cp);
    out += '?';
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace platform
