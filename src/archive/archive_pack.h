// The texts the archive keeps, packed: a message's text is most of the
// database, and deflated it takes half the room or less.
#pragma once

#include <cstdint>
#include <string>

// A packed text: its length in four little-endian bytes, then the text
// deflated (raw, no zlib header). Texts that do not get smaller are kept as
// they are; the database tells the two apart by the value's type (a BLOB is
// packed, a TEXT is not).
constexpr size_t kPackedLengthBytes = 4;
// Longer texts are never unpacked: a packed value claiming more is damaged.
constexpr uint32_t kMaxUnpackedText = 64 * 1024 * 1024;

// `text` packed into *out; false when it is not worth packing (*out is then
// empty).
bool PackArchiveText(const std::string& text, std::string* out);
// The text of a packed value; false when it is damaged.
bool UnpackArchiveText(const uint8_t* packed, size_t size, std::string* out);
