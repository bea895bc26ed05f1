#include "reader/area_headers.h"

#include <algorithm>

#include "platform/files.h"

AreaHeaders::AreaHeaders(std::FILE* fti, int64_t start, size_t count)
    : fti_(fti), start_(start), left_(count) {}

bool AreaHeaders::Refill() {
  held_ = at_ = 0;
  if (ended_ || left_ == 0) return false;
  if (!started_) {
    started_ = true;
    if (start_ < 0) {
      ended_ = true;
      return false;
    }
    chunk_.reset(new uint8_t[std::min(left_, kChunkHeaders) * kFtiRecordSize]);
  }
  // One read of the system for each chunk: the file's buffer would cut
  // every read that is no multiple of its size in two.
  const size_t want = std::min(left_, kChunkHeaders);
  const size_t got =
      platform::ReadAt(fti_, start_, chunk_.get(), want * kFtiRecordSize) / kFtiRecordSize;
  if (got < want) ended_ = true;
  start_ += static_cast<int64_t>(got * kFtiRecordSize);
  left_ -= got;
  held_ = got;
  return got > 0;
}
