#include <cstdio>

#include "config/reader_config.h"
#include "platform/files.h"

namespace {

constexpr std::array<Attr, kColourCount> kVersion1Colours = {
    0x09, 0x71, 0x03, 0x0E, 0x4F, 0x09, 0x1B, 0x0A, 0x1B, 0x07, 0x03, 0x0A, 0x04, 0x0F, 0x0D};
constexpr std::array<Attr, kColourCount> kVersion2Colours = {
    0x09, 0x31, 0x17, 0x1F, 0x4F, 0x09, 0x1B, 0x0A, 0x1B, 0x07, 0x1B, 0x17, 0x1F, 0x1B, 0x1D};

}  // namespace

void SetVersionColours(int version) {
  gConfig.colours.bytes = version == 2 ? kVersion2Colours : kVersion1Colours;
}

bool WriteColourFile() {
  return platform::WriteFileAtomic(platform::LinkedFile(kColourFileName),
                                   gConfig.colours.bytes.data(), kColourCount);
}

// The colours stay as they are for every byte the file does not hold.
void ReadColourFile() {
  // A fifo or device of that name would hold the start-up up for ever.
  std::FILE* f = platform::OpenRegularFile(kColourFileName, "rb");
  if (!f) return;
  std::array<Attr, kColourCount> bytes = gConfig.colours.bytes;
  size_t n = std::fread(bytes.data(), 1, kColourCount, f);
  std::fclose(f);
  for (size_t i = 0; i < n; ++i) gConfig.colours.bytes[i] = bytes[i];
}
