// The configuration record and the colour file of any bytes: the record
// decodes and encodes back byte for byte, and the colour file sets the
// colours it holds and keeps the others. Input: the 1506-byte record, then
// the colour file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/reader_config.h"
#include "fuzz_scratch.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kConfigSize) return 0;
  ReaderConfig cfg;
  DecodeReaderConfig(data, &cfg);
  uint8_t again[kConfigSize];
  EncodeReaderConfig(cfg, again);
  if (std::memcmp(again, data, kConfigSize) != 0) std::abort();

  const uint8_t* colours = data + kConfigSize;
  size_t n = size - kConfigSize;
  FuzzWrite(FuzzScratchDir() + kColourFileName, colours, n);
  SetVersionColours(2);
  auto before = gConfig.colours.bytes;
  InFuzzScratchDir(ReadColourFile);
  for (size_t i = 0; i < before.size(); ++i) {
    uint8_t expected = i < n ? colours[i] : before[i];
    if (gConfig.colours.bytes[i] != expected) std::abort();
  }
  return 0;
}
