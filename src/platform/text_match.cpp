/*
 * Searches text without regard to letter case, using a needle prepared once and reused.
 * MakeTextNeedle folds the needle and picks the way to search: an all-ASCII needle goes through a
 * byte search with a skip table, and any other is compared character by character. MayHoldNeedle
 * is a quick test on raw bytes that looks only for the needle's longest plain ASCII run; a true
 * answer still needs the full search.
 */
#include "platform/text_match.h"

#include <algorithm>

#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr std::array<uint8_t, 256> kUpper = [] {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = AsciiUpper(static_cast<uint8_t>(b));
  return table;
}();

bool ProbeCharacter(char32_t cp) {
  // "?" is left out because MakeTextNeedle also puts it in place of input it cannot decode.
  return cp > ' ' && cp < 0x7F && cp != '?';
}

}  // namespace

FoldedBytes MakeFoldedBytes(std::string_view ascii) {
  FoldedBytes bytes;
  bytes.upper.assign(ascii);
  for (char& c : bytes.upper) c = AsciiUpper(c);
  const size_t m = bytes.upper.size();
  // Shifts are stored in one byte, so they are capped at 255; a shorter shift costs time but
  // cannot jump over a match.
  const auto far = static_cast<uint8_t>(std::min<size_t>(m, 255));
  bytes.shift.fill(far);
  // The last byte gets no entry of its own, so each shift is at least 1. For "ABCAB" the table
  // holds A = 1, B = 3, C = 2 and 5 for other bytes; a later occurrence overwrites an earlier one.
  for (size_t j = 0; j + 1 < m; ++j) {
    const auto b = static_cast<uint8_t>(bytes.upper[j]);
    const auto s = static_cast<uint8_t>(std::min<size_t>(m - 1 - j, 255));
    bytes.shift[b] = s;
    // The search looks up the haystack byte unfolded, so the lower-case letter needs the same
    // shift.
    if (b >= 'A' && b <= 'Z') bytes.shift[b | 0x20] = s;
  }
  return bytes;
}

size_t FindFoldedBytes(std::string_view haystack, const FoldedBytes& bytes, size_t from) {
  const size_t m = bytes.upper.size();
  const size_t n = haystack.size();
  // Testing n < m first keeps the unsigned n - m from wrapping around.
  if (m == 0 || n < m || from > n - m) return std::string_view::npos;
  const auto* h = reinterpret_cast<const uint8_t*>(haystack.data());
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.upper.data());
  const uint8_t last = p[m - 1];
  for (size_t i = from; i <= n - m;) {
    const uint8_t c = h[i + m - 1];
    if (kUpper[c] == last) {
      size_t k = 0;
      while (k + 1 < m && kUpper[h[i + k]] == p[k]) ++k;
      if (k + 1 == m) return i;
    }
    // The shift depends only on the byte under the needle's last position, whether or not that
    // byte matched.
    i += bytes.shift[c];
  }
  return std::string_view::npos;
}

TextNeedle MakeTextNeedle(std::string_view utf8) {
  TextNeedle needle;
  std::string probe, piece;
  bool ascii = true;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = '?';
    if (!ReadUtf8(utf8, &i, &cp)) cp = '?';
    needle.folded.push_back(FoldedCase(cp));
    ascii = ascii && cp < 0x80;
    if (ProbeCharacter(cp)) {
      piece += static_cast<char>(cp);
      // The first of the longest runs is kept: "naïve café" has the runs "na", "ve" and "caf", so
      // the probe is "caf".
      if (piece.size() > probe.size()) probe = piece;
    } else {
      piece.clear();
    }
  }
  needle.ascii = ascii && !needle.folded.empty();
  if (needle.ascii) {
    std::string bytes;
    for (char32_t cp : needle.folded) bytes += static_cast<char>(cp);
    needle.bytes = MakeFoldedBytes(bytes);
  }
  needle.probe = MakeFoldedBytes(probe);
  return needle;
}

TextMatch FindTextNeedle(std::string_view text, const TextNeedle& needle, size_t from) {
  if (needle.empty()) return {};
  if (needle.ascii) {
    // ASCII bytes in UTF-8 are ASCII characters, and no other character
    // folds to one.
    const size_t at = FindFoldedBytes(text, needle.bytes, from);
    if (at == std::string_view::npos) return {};
    return {at, at + needle.bytes.upper.size()};
  }
  for (size_t i = from; i < text.size();) {
    const TextUnit first = NextTextUnit(text, i);
    size_t j = i;
    bool held = true;
    for (char32_t want : needle.folded) {
      // The text ran out while everything so far matched, so a later start would have even fewer
      // characters left.
      if (j >= text.size()) return {};
      const TextUnit unit = NextTextUnit(text, j);
      if (unit.raw || FoldedCase(unit.cp) != want) {
        held = false;
        break;
      }
      j += static_cast<size_t>(unit.length);
    }
    if (held) return {i, j};
    i += static_cast<size_t>(first.length);
  }
  return {};
}

bool MayHoldNeedle(std::string_view raw, const TextNeedle& needle) {
  // A needle without any probe character cannot be ruled out, so the answer is then true.
  return needle.probe.upper.empty() || FindFoldedBytes(raw, needle.probe) != std::string_view::npos;
}

}  // namespace platform
