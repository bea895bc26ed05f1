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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessBackend* backend = FuzzBackend();
  gConfig = ConfigState{};
  if (!gConfig.cfg.workDir.set(FuzzScratchDir())) std::abort();
  gPacket = PacketSession{};
  gPacket.boardName = "FUZZ";
  gPacket.infHeader.maxFileRequests = 10;
  if (!MakeReplyDirectory(gPacket)) std::abort();
  std::string path = BoardReplyFile(gPacket, ".REQ");
  FuzzWrite(path, data, size);
  if (!backend->PushKeys("Esc")) std::abort();
  FileRequest();
  std::string after;
  if (!platform::ReadWholeFile(path, &after) ||
      after != std::string(reinterpret_cast<const char*>(data), size))
    std::abort();
  return 0;
}
