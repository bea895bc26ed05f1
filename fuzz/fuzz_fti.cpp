// Header decoding and gathering (file order and sorted) on arbitrary FTI
// bytes: every node must point at a whole record inside the area.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/reader_config.h"
#include "fuzz_headless.h"
#include "fuzz_scratch.h"
#include "packet/packet_state.h"
#include "reader/gather.h"
#include "reader/reader_state.h"

namespace {

// The packet session the target hands to the operations it drives.
PacketSession fuzzPacket;
AreaSession fuzzArea;
AreaNode fuzzAreaNode;

const std::string& WorkDir() {
  return FuzzScratchDir();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBackend();
  if (size < 4) return 0;
  // The first bytes choose the area: its header count and its first record.
  uint16_t total = GetLE16(data);
  uint16_t firstRecord = GetLE16(data + 2) % 8;
  data += 4;
  size -= 4;

  for (size_t at = 0; at + kFtiRecordSize <= size; at += kFtiRecordSize) {
    FtiRecord r;
    DecodeFtiRecord(data + at, &r);
    uint8_t again[kFtiRecordSize];
    EncodeFtiRecord(r, again);
    for (size_t i = 0; i < kFtiRecordSize; ++i)
      if (again[i] != data[at + i]) std::abort();
    FormatAttributes(r.attributes);
    SubjectSortKey(r.subject.str());
  }

  gConfig = ConfigState{};
  // A directory cut to its field would be another one.
  if (!gConfig.cfg.workDir.set(WorkDir())) {
    std::fprintf(stderr, "fuzz_fti: %s is too long for the work directory field\n",
                 WorkDir().c_str());
    std::abort();
  }
  fuzzPacket = PacketSession{};
  fuzzPacket.boardName = "FUZZ";
  fuzzAreaNode.totalMessages = total;
  fuzzAreaNode.ftiOffset = firstRecord * kFtiRecordSize;
  fuzzPacket.currentArea = &fuzzAreaNode;
  std::FILE* f = std::fopen((WorkDir() + "FUZZ.FTI").c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  for (int sorted = 0; sorted < 2; ++sorted) {
    fuzzArea = AreaSession{};
    fuzzArea.packet = &fuzzPacket;
    fuzzArea.area = fuzzPacket.currentArea;
    if ((sorted ? GatherSorted(fuzzArea) : GatherMessages(fuzzArea)) != 0) std::abort();
    size_t n = fuzzArea.messages.size();
    if (n > total) std::abort();
    for (size_t i = 0; i < n; ++i) {
      const MessageNode& node = fuzzArea.messages[i];
      if (node.position != i + 1) std::abort();
      if (node.headerOffset < static_cast<int32_t>(fuzzAreaNode.ftiOffset) ||
          node.headerOffset + kFtiRecordSize > size)
        std::abort();
    }
    if (n > 0) {
      FindMessage(fuzzArea, fuzzArea.messages[n / 2].msgNum);
      SelectMessageAt(fuzzArea, static_cast<int>(n));
    }
  }
  return 0;
}
