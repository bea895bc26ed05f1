// Finding a text in message texts ignoring case: in decoded (UTF-8) texts
// letter for letter by FoldedCase, and in the bytes of a text as the packet
// holds them, whatever its character set, by the ASCII part of the text
// alone, so that a scan over a whole packet decodes only the texts that may
// hold it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// ASCII bytes looked for with a to z in either case, skipping ahead by the
// byte under the end of the window (Horspool's rule).
struct FoldedBytes {
  std::string upper;  // a to z as capitals
  std::array<uint8_t, 256> shift{};
};
FoldedBytes MakeFoldedBytes(std::string_view ascii);
// The first place from `from` on where the bytes stand, or npos.
size_t FindFoldedBytes(std::string_view haystack, const FoldedBytes& bytes, size_t from = 0);

struct TextNeedle {
  std::u32string folded;  // the characters by FoldedCase
  bool ascii = false;     // every character ASCII: found by its bytes
  FoldedBytes bytes;      // the whole text, when ascii
  // The longest piece of the text without a blank, a '?' or a character
  // beyond ASCII: every character set of a packet writes it as these bytes,
  // so a text whose bytes lack it cannot show the needle (a tab shows as
  // blanks, a byte of no character as '?'). Empty when there is none.
  FoldedBytes probe;

  bool empty() const { return folded.empty(); }
};
// The needle of a UTF-8 text; an invalid sequence stands for '?'.
TextNeedle MakeTextNeedle(std::string_view utf8);

struct TextMatch {
  size_t at = std::string_view::npos;  // npos: none
  size_t end = 0;                      // the byte after the match
  bool found() const { return at != std::string_view::npos; }
};
// The first match from byte `from` on in a decoded text (UTF-8; bytes that
// are no valid sequence match nothing). No character of a needle is a line
// end, so no match runs across one.
TextMatch FindTextNeedle(std::string_view text, const TextNeedle& needle, size_t from = 0);
// Whether raw bytes may show the needle once decoded: they hold its probe,
// or it has none.
bool MayHoldNeedle(std::string_view raw, const TextNeedle& needle);

}  // namespace platform
