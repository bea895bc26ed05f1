// The headers of one area read from the FTI file in file order, a bounded
// chunk at a time, for the walks that look at every header of an area
// (gathering, a search's matches).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "packet/fti_format.h"

class AreaHeaders {
 public:
  // The `count` headers that begin at byte `start` of the open FTI file,
  // read past its buffer and without moving its position.
  AreaHeaders(std::FILE* fti, int64_t start, size_t count);

  // The next header's bytes (kFtiRecordSize of them, good until the next
  // call), or nullptr after the area's last header or at the end of the
  // file, whichever comes first; a header cut short by the end of the file
  // is not returned.
  const uint8_t* Next() {
    if (at_ == held_ && !Refill()) return nullptr;
    return chunk_.get() + (at_++) * kFtiRecordSize;
  }

 private:
  static constexpr size_t kChunkHeaders = 704;  // 128 KiB

  bool Refill();

  std::FILE* fti_;
  int64_t start_;  // of the headers not read yet
  size_t left_;    // headers of the area not read yet
  size_t held_ = 0, at_ = 0;
  bool started_ = false, ended_ = false;
  std::unique_ptr<uint8_t[]> chunk_;
};
