/*
 * Refills the chunk that Next() hands out header by header.
 */
#include "reader/area_headers.h"

#include <algorithm>

AreaHeaders::AreaHeaders(std::FILE* fti, int64_t start, size_t count)
    : fti_(fti), start_(start), left_(count) {}

bool AreaHeaders::Refill() {
  held_ = at_ = 0;
  if (ended_ || left_ == 0) return false;
  if (!started_) {
    started_ = true;
    // Only the first refill seeks; later ones read on from the file's position, so nothing else
    // may move it meanwhile.
    if (start_ < 0 || std::fseek(fti_, static_cast<long>(start_), SEEK_SET) != 0) {
      ended_ = true;
      return false;
    }
    chunk_.reset(new uint8_t[std::min(left_, kChunkHeaders) * kFtiRecordSize]);
  }
  const size_t want = std::min(left_, kChunkHeaders);
  const size_t got = std::fread(chunk_.get(), 1, want * kFtiRecordSize, fti_) / kFtiRecordSize;
  // A short read is final: its whole headers are still handed out.
  if (got < want) ended_ = true;
  left_ -= got;
  held_ = got;
  return got > 0;
}
