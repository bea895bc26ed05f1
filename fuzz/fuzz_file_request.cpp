// The file-request list (REQ) as an earlier run or another reader left it:
// the request form opens over a file of any length and is left with Esc,
// which writes nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/reader_config.h"
#include "fuzz_headless.h"
#include "fuzz_scratch.h"
#include "offline/file_request.h"
#include "offline/offline_config.h"
#include "packet/archives.h"
#include "packet/packet_state.h"
#include "platform/files.h"

namespace {

// The packet session the target hands to the operations it drives.
PacketSession fuzzPacket;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessBackend* backend = FuzzBackend();
  gConfig = ConfigState{};
  if (!gConfig.cfg.workDir.set(FuzzScratchDir())) std::abort();
  fuzzPacket = PacketSession{};
  fuzzPacket.boardName = "FUZZ";
  fuzzPacket.infHeader.maxFileRequests = 10;
  if (!MakeReplyDirectory(fuzzPacket)) std::abort();
  std::string path = BoardReplyFile(fuzzPacket, ".REQ");
  FuzzWrite(path, data, size);
  if (!backend->PushKeys("Esc")) std::abort();
  FileRequest(fuzzPacket);
  std::string after;
  if (!platform::ReadWholeFile(path, &after) ||
      after != std::string(reinterpret_cast<const char*>(data), size))
    std::abort();
  return 0;
}
