// Little-endian fields and fixed-size NUL-terminated texts of the binary
// records (configuration, INF, MIX, FTI, reply files).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/text_words.h"

inline uint16_t GetLE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t GetLE32s(const uint8_t* p) {
  return static_cast<int32_t>(GetLE32(p));
}
inline int16_t GetLE16s(const uint8_t* p) {
  return static_cast<int16_t>(GetLE16(p));
}
inline void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// The length of the text in a field of `size` bytes: up to its first NUL,
// or the whole field. Eight bytes at a time, since sorting and searching an
// area measure fields of every header.
inline size_t FixedTextLength(const char* field, size_t size) {
  size_t n = 0;
  for (; n + 8 <= size; n += 8) {
    if (const uint64_t nuls = text_words::Nuls(text_words::Load(field + n)))
      return n + text_words::FirstFlagged(nuls);
  }
  while (n < size && field[n] != 0) ++n;
  return n;
}

// A text field of N bytes, its NUL included. Every byte is kept as read, so a
// record decoded and encoded again is unchanged, bytes after the NUL too.
template <size_t N>
struct FixedText {
  std::array<char, N> bytes{};

  // The text up to the first NUL (all N bytes if there is none).
  std::string str() const {
    const char* end = static_cast<const char*>(std::memchr(bytes.data(), 0, N));
    return std::string(bytes.data(), end ? static_cast<size_t>(end - bytes.data()) : N);
  }
  // Stores at most N - 1 characters and zero-fills the rest. Returns false
  // when the text had to be cut.
  bool set(const std::string& text) {
    bytes.fill(0);
    size_t n = std::min(text.size(), N - 1);
    std::memcpy(bytes.data(), text.data(), n);
    return n == text.size();
  }
  // Stores the text and its NUL over the first bytes, leaving the ones after
  // them as they were. False, with nothing stored, when it does not fit.
  bool put(const std::string& text) {
    if (text.size() > N - 1 || text.find('\0') != std::string::npos) return false;
    std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
    return true;
  }
  // A writable C string for forms: always NUL-terminated within N.
  char* data() {
    bytes[N - 1] = 0;
    return bytes.data();
  }
  const char* c_str() {
    bytes[N - 1] = 0;
    return bytes.data();
  }
  static constexpr size_t capacity() { return N - 1; }
  void decode(const uint8_t* p) { std::memcpy(bytes.data(), p, N); }
  void encode(uint8_t* p) const { std::memcpy(p, bytes.data(), N); }
  bool operator==(const FixedText&) const = default;
};

template <size_t N>
struct RawBytes {
  std::array<uint8_t, N> bytes{};
  void decode(const uint8_t* p) { std::memcpy(bytes.data(), p, N); }
  void encode(uint8_t* p) const { std::memcpy(p, bytes.data(), N); }
  bool operator==(const RawBytes&) const = default;
};
