// Reply and netmail index files of any length: only whole records are
// read, numbered, rewritten or removed, and what is kept stays byte for
// byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_scratch.h"
#include "reply/reply_formats.h"
#include "reply/reply_index.h"

namespace {

std::string ReadBack(const std::string& path) {
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

void Write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const IndexLayout& layout = (data[0] & 1) ? kNetLayout : kUpiLayout;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  static const std::string path = FuzzScratchDir() + "INDEX";
  Write(path, bytes);

  size_t whole =
      bytes.size() < layout.headerSize ? 0 : (bytes.size() - layout.headerSize) / layout.recordSize;
  std::vector<int64_t> positions = RecordPositions(path, layout);
  if (positions.size() != whole) std::abort();
  for (size_t i = 0; i < positions.size(); ++i)
    if (positions[i] != static_cast<int64_t>(layout.headerSize + i * layout.recordSize))
      std::abort();

  int number = NextReplyNumber(path, layout, "1");
  if (number < 1 || number > 1000) std::abort();
  if (positions.empty()) return 0;

  // The first record written back as it is: the file does not change.
  std::string first;
  if (!ReadIndexRecord(path, layout, positions[0], &first)) std::abort();
  if (!RewriteIndexRecord(path, layout, positions[0], first)) std::abort();
  if (ReadBack(path) != bytes) std::abort();

  // Killing its name keeps the header and every other whole record.
  std::string name = RecordFileName(first, layout);
  int left = -1;
  if (KillIndexRecords(path, layout, name, &left) != KillResult::kKilled) std::abort();
  std::string after = ReadBack(path);
  if (after.size() != layout.headerSize + left * layout.recordSize) std::abort();
  if (after.compare(0, layout.headerSize, bytes, 0, layout.headerSize) != 0) std::abort();
  if (left >= static_cast<int>(whole)) std::abort();
  return 0;
}
