// The reply manager over index files and a text of any bytes (a reply
// packet made elsewhere joins the board's folder as it is): the list is
// built and shown, the first entry's prompt taken, its text viewed, and
// everything left with Esc. Input: the UPI's length (two bytes), the UPI,
// the NET's length, the NET, then the text 1.001 that seed records name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/reader_config.h"
#include "fuzz_headless.h"
#include "fuzz_scratch.h"
#include "packet/archives.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "reply/reply_manager.h"

namespace {

// The packet session the target hands to the operations it drives.
PacketSession fuzzPacket;

// The next part of the input: a length of two bytes, then that many bytes
// (or what is left).
std::string TakePart(const uint8_t*& data, size_t& size) {
  if (size < 2) {
    size = 0;
    return "";
  }
  size_t n = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
  std::string part(reinterpret_cast<const char*>(data + 2), n);
  data += 2 + n;
  size -= 2 + n;
  return part;
}

void Put(const std::string& path, const std::string& bytes) {
  platform::DeleteFile(path);
  if (!bytes.empty()) FuzzWrite(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessBackend* backend = FuzzBackend();
  std::string upi = TakePart(data, size);
  std::string net = TakePart(data, size);
  std::string text(reinterpret_cast<const char*>(data), size);

  gConfig = ConfigState{};
  if (!gConfig.cfg.workDir.set(FuzzScratchDir())) std::abort();
  gConfig.cfg.screenLines = 25;
  fuzzPacket = PacketSession{};
  fuzzPacket.boardName = "FUZZ";
  if (!MakeReplyDirectory(fuzzPacket)) std::abort();
  std::string folder = ReplyDirectory(fuzzPacket);
  Put(folder + "FUZZ.UPI", upi);
  Put(folder + "FUZZ.NET", net);
  Put(folder + "1.001", text);
  // Enter on the first entry, V to view it; the waits after the script
  // get Esc, which leaves the viewer, the prompt and the list.
  if (!backend->PushKeys("Enter V")) std::abort();
  ReplyManager(fuzzPacket);
  while (ui_window_count() > 0) ui_close_window();
  return 0;
}
