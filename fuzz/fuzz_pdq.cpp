// The offline configuration file (PDQ) as a door or an earlier run left it
// in the board's reply folder: the header decodes and encodes back to the
// same bytes, a pending file of any length loads, and what would be written
// back is always one whole header.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/reader_config.h"
#include "fuzz_headless.h"
#include "fuzz_scratch.h"
#include "offline/offline_config.h"
#include "offline/pdq_format.h"
#include "packet/archives.h"
#include "packet/packet_state.h"

namespace {

// The packet session the target hands to the operations it drives.
PacketSession fuzzPacket;
OfflineState fuzzOffline;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBackend();
  if (size >= kPdqHeaderSize) {
    PdqHeader h;
    DecodePdqHeader(data, &h);
    uint8_t again[kPdqHeaderSize];
    EncodePdqHeader(h, again);
    if (std::memcmp(again, data, kPdqHeaderSize) != 0) std::abort();
  }
  gConfig = ConfigState{};
  if (!gConfig.cfg.workDir.set(FuzzScratchDir())) std::abort();
  fuzzPacket = PacketSession{};
  fuzzPacket.boardName = "FUZZ";
  if (!MakeReplyDirectory(fuzzPacket)) std::abort();
  FuzzWrite(BoardReplyFile(fuzzPacket, ".PDQ"), data, size);
  LoadPendingPdq(fuzzOffline, fuzzPacket);
  if (PdqHeaderBytes(fuzzOffline.working).size() != kPdqHeaderSize) std::abort();
  return 0;
}
