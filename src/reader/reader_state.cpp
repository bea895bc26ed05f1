#include "reader/reader_state.h"

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/files.h"

ReaderState gReader;

namespace {

// Packets unpacked by some archivers carry lower-case names.
std::string PacketFilePath(const char* extension) {
  std::string path = gConfig.cfg.workDir.str() + gPacket.boardName + extension;
  std::string found = platform::ResolveCase(path);
  return found.empty() ? path : found;
}

}  // namespace

std::string FtiPath() { return PacketFilePath(".FTI"); }
std::string DatPath() { return PacketFilePath(".DAT"); }
