// A board's INF as the local copy beside the configuration holds it, and
// as a packet brings it: the copy made of any INF holds its header and its
// whole area records (no more than the bound), and the readers of the copy
// (the closed-packet menu's header, the offline area list) take only whole
// records of it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/reader_config.h"
#include "fuzz_headless.h"
#include "fuzz_scratch.h"
#include "offline/offline_config.h"
#include "packet/archives.h"
#include "packet/local_inf.h"
#include "packet/packet_state.h"
#include "platform/files.h"

namespace {

// The packet session the target hands to the operations it drives.
PacketSession fuzzPacket;
OfflineState fuzzOffline;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBackend();
  static const std::string work = FuzzScratchDir() + "WORK/";
  static const bool made = platform::MakeDirectory(platform::WithoutTrailingSeparator(work));
  (void)made;
  gConfig = ConfigState{};
  if (!gConfig.cfg.workDir.set(work)) std::abort();
  fuzzPacket = PacketSession{};
  fuzzPacket.boardName = "FUZZ";
  FuzzWrite(work + "FUZZ.INF", data, size);
  // The local copy is written into the current directory, as beside the
  // configuration.
  const std::string local = FuzzScratchDir() + "FUZZ.INF";
  platform::DeleteFile(local);
  InFuzzScratchDir([] { UpdateLocalInf(fuzzPacket); });

  int64_t copied = platform::FileSizeOf(local);
  if (size < kInfHeaderSize) {
    if (copied >= 0) std::abort();
    return 0;
  }
  size_t records = (size - kInfHeaderSize) / kInfAreaSize;
  if (records > kMaxInfAreas) records = kMaxInfAreas;
  if (copied != static_cast<int64_t>(kInfHeaderSize + records * kInfAreaSize)) std::abort();

  if (!ReadLocalInfHeader(fuzzPacket, local)) std::abort();
  fuzzPacket.infPath = local;
  if (!LoadAreaChoices(fuzzOffline, fuzzPacket)) std::abort();
  if (fuzzOffline.areaChoices.size() != records) std::abort();
  for (const AreaChoice& choice : fuzzOffline.areaChoices) {
    InfArea area;
    if (!ReadAreaChoice(fuzzOffline, choice, &area)) std::abort();
  }
  ReleaseAreaChoices(fuzzOffline);
  return 0;
}
