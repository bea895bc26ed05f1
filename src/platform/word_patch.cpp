#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/binary.h"
#include "platform/files.h"

namespace platform {

namespace {

constexpr size_t kFewWords = 16;
// The mapping starts on such a boundary, so that the system can map the
// file's pages in large runs at each fault, and is let go of in smaller steps.
constexpr int64_t kMapAlign = 2 << 20;
constexpr int64_t kUnmapStep = 512 << 10;

}  // namespace

WordPatcher::WordPatcher(std::FILE* file, size_t expected) {
  ok_ = std::fflush(file) == 0;
  fd_ = fileno(file);
  struct stat st;
  if (!ok_ || fstat(fd_, &st) != 0) {
    ok_ = false;
    fd_ = -1;
    return;
  }
  size_ = static_cast<int64_t>(st.st_size);
  mapping_ = expected > kFewWords;
}

WordPatcher::~WordPatcher() {
  Finish();
}

void WordPatcher::Store(int64_t offset, uint16_t value) {
  if (fd_ < 0 || offset < 0 || offset > size_ - 2) {
    ok_ = false;
    return;
  }
  if (Mapped(offset))
    PutLE16(base_ + (offset - mapStart_), value);
  else
    WriteOne(offset, value);
}

bool WordPatcher::Finish() {
  Unmap(size_);
  return ok_;
}

// Makes sure the word's part of the file is mapped; false when the word is
// to be written instead (no mapping to be had, or a word behind the part
// still mapped).
bool WordPatcher::Mapped(int64_t offset) {
  if (!mapping_) return false;
  if (!base_) {
    mapStart_ = liveStart_ = offset / kMapAlign * kMapAlign;
    void* map = mmap(nullptr, static_cast<size_t>(size_ - mapStart_), PROT_READ | PROT_WRITE,
                     MAP_SHARED, fd_, static_cast<off_t>(mapStart_));
    if (map == MAP_FAILED) {
      mapping_ = false;
      return false;
    }
    base_ = static_cast<uint8_t*>(map);
  }
  if (offset < liveStart_) return false;
  Unmap(offset / kUnmapStep * kUnmapStep);
  return true;
}

// Lets go of the mapping up to the file offset `to` (a step boundary or
// the end of the file).
void WordPatcher::Unmap(int64_t to) {
  if (!base_ || to <= liveStart_) return;
  if (to >= size_) {
    munmap(base_, static_cast<size_t>(size_ - mapStart_));
    base_ = nullptr;
  } else {
    madvise(base_ + (liveStart_ - mapStart_), static_cast<size_t>(to - liveStart_), MADV_DONTNEED);
  }
  liveStart_ = to;
}

void WordPatcher::WriteOne(int64_t offset, uint16_t value) {
  uint8_t bytes[2];
  PutLE16(bytes, value);
  ssize_t n;
  do {
    n = pwrite(fd_, bytes, sizeof bytes, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof bytes)) ok_ = false;
}

}  // namespace platform
