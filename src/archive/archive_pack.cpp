#include "archive/archive_pack.h"

#include <zlib.h>

#include "platform/binary.h"

namespace {

// Raw deflate: no header or checksum of its own, SQLite's pages carry the
// value whole.
constexpr int kRawWindowBits = -15;
// The fastest level: the higher ones pack a message's text hardly smaller,
// and archiving waits for every one.
constexpr int kLevel = 1;
constexpr int kMemLevel = 8;

// One stream for the whole run, reset for each text: setting up deflate's
// tables costs more than packing a short text.
struct Deflater {
  z_stream z{};
  bool ready = false;
  Deflater() {
    ready =
        deflateInit2(&z, kLevel, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ready) deflateEnd(&z);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
};

struct Inflater {
  z_stream z{};
  bool ready = false;
  Inflater() { ready = inflateInit2(&z, kRawWindowBits) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&z);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
};

}  // namespace

bool PackArchiveText(const std::string& text, std::string* out) {
  out->clear();
  if (text.size() <= kPackedLengthBytes || text.size() > kMaxUnpackedText) return false;
  thread_local Deflater d;
  if (!d.ready || deflateReset(&d.z) != Z_OK) return false;
  // Anything longer than the text itself is not worth keeping.
  out->resize(text.size());
  PutLE32(reinterpret_cast<uint8_t*>(out->data()), static_cast<uint32_t>(text.size()));
  d.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  d.z.avail_in = static_cast<uInt>(text.size());
  d.z.next_out = reinterpret_cast<Bytef*>(out->data() + kPackedLengthBytes);
  d.z.avail_out = static_cast<uInt>(out->size() - kPackedLengthBytes);
  if (deflate(&d.z, Z_FINISH) != Z_STREAM_END) {
    out->clear();
    return false;
  }
  out->resize(kPackedLengthBytes + d.z.total_out);
  return true;
}

bool UnpackArchiveText(const uint8_t* packed, size_t size, std::string* out) {
  out->clear();
  if (size < kPackedLengthBytes) return false;
  const uint32_t length = GetLE32(packed);
  if (length > kMaxUnpackedText) return false;
  thread_local Inflater f;
  if (!f.ready || inflateReset(&f.z) != Z_OK) return false;
  out->resize(length);
  f.z.next_in = const_cast<Bytef*>(packed + kPackedLengthBytes);
  f.z.avail_in = static_cast<uInt>(size - kPackedLengthBytes);
  f.z.next_out = reinterpret_cast<Bytef*>(out->data());
  f.z.avail_out = length;
  const int rc = inflate(&f.z, Z_FINISH);
  // The stream must end exactly at the length it was given, with no bytes
  // after it.
  if (rc != Z_STREAM_END || f.z.total_out != length || f.z.avail_in != 0) {
    out->clear();
    return false;
  }
  return true;
}
