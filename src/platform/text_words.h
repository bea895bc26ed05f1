// Eight bytes of a text taken at once as one 64-bit word, the text's first
// byte in the lowest bits, for the loops that look at a field of every
// header of an area (sorting, searching). Each test gives a word of flags,
// the top bit of every byte it holds for; the lowest flag marks the first
// such byte of the text, the highest the last.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace text_words {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kTops = 0x8080808080808080u;

inline uint64_t Load(const uint8_t* p) {
  // One load where the machine's order is the words' (the compilers do not
  // always make one of the bytes below).
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  return static_cast<uint64_t>(p[0]) | static_cast<uint64_t>(p[1]) << 8 |
         static_cast<uint64_t>(p[2]) << 16 | static_cast<uint64_t>(p[3]) << 24 |
         static_cast<uint64_t>(p[4]) << 32 | static_cast<uint64_t>(p[5]) << 40 |
         static_cast<uint64_t>(p[6]) << 48 | static_cast<uint64_t>(p[7]) << 56;
}
inline uint64_t Load(const char* p) {
  return Load(reinterpret_cast<const uint8_t*>(p));
}

// NUL bytes. Only the lowest flag is sure: a byte of 1 just above a NUL may
// be flagged too.
constexpr uint64_t Nuls(uint64_t w) {
  return (w - kOnes) & ~w & kTops;
}
// Bytes equal to c (the lowest flag sure, as for Nuls).
constexpr uint64_t BytesOf(uint64_t w, uint8_t c) {
  return Nuls(w ^ (kOnes * c));
}
// Bytes above 0x20: not blank.
constexpr uint64_t NotBlanks(uint64_t w) {
  return (((w & ~kTops) + kOnes * 0x5F) | w) & kTops;
}
// The word with a to z made capitals, every other byte kept.
constexpr uint64_t Upper(uint64_t w) {
  const uint64_t low = w & ~kTops;
  const uint64_t lower =
      (low + kOnes * (0x80 - 'a')) & ~(low + kOnes * (0x80 - 'z' - 1)) & ~w & kTops;
  return w - (lower >> 2);
}
// The place in the word of the byte the lowest flag marks (flags not 0).
constexpr size_t FirstFlagged(uint64_t flags) {
  return static_cast<size_t>(std::countr_zero(flags)) / 8;
}
// One past the place of the byte the highest flag marks (flags not 0).
constexpr size_t PastLastFlagged(uint64_t flags) {
  return 8 - static_cast<size_t>(std::countl_zero(flags)) / 8;
}
// The first n bytes of the word (n up to 8), the rest made NULs.
constexpr uint64_t Prefix(uint64_t w, size_t n) {
  return n >= 8 ? w : w & ((uint64_t{1} << (8 * n)) - 1);
}

}  // namespace text_words
