/*
 * Keeps a copy of a board's INF in the current directory and reads its header back for work
 * without a mail packet. UpdateLocalInf needs boardName and archiveType set; it stores the type in
 * a header byte, from which ReadLocalInfHeader restores it later.
 */
#include "packet/local_inf.h"

#include <cstdio>
#include <string>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/files.h"

namespace {

bool StampOf(const std::string& path, int64_t* t) {
  uint16_t date = 0, time = 0;
  if (!platform::FileDosStamp(path, &date, &time)) return false;
  *t = platform::DosStampToTime(date, time);
  return true;
}

}  // namespace

void UpdateLocalInf(PacketSession& packet) {
  const std::string& boardName = packet.boardName;
  std::string work = FieldPath(gConfig.cfg.workDir) + boardName + ".INF";
  std::string resolved = platform::ResolveCase(work);
  if (!resolved.empty()) work = resolved;
  std::string local = boardName + ".INF";

  if (platform::PathExists(local)) {
    int64_t workTime = 0, localTime = 0;
    // Equal stamps keep the local copy, and a stamp that cannot be read leads to a refresh. This
    // return leaves infHeader alone; OpenMailPacket decodes the header itself afterwards.
    if (StampOf(work, &workTime) && StampOf(local, &localTime) && workTime <= localTime) return;
  }

  std::FILE* in = platform::OpenNoFollow(work, "rb");
  if (!in) return;
  std::string out(kInfHeaderSize, '\0');
  if (std::fread(out.data(), 1, kInfHeaderSize, in) != kInfHeaderSize) {
    std::fclose(in);
    return;
  }
  // Set before decoding, so the session's header and the copy carry the same type.
  out[kInfArchiveTypeOffset] = static_cast<char>(packet.archiveType);
  DecodeInfHeader(reinterpret_cast<const uint8_t*>(out.data()), &packet.infHeader);
  char record[kInfAreaSize];
  // An incomplete record at the end is dropped, so the copy ends on a whole one.
  for (size_t n = 0; n < kMaxInfAreas && std::fread(record, 1, sizeof record, in) == sizeof record;
       ++n)
    out.append(record, sizeof record);
  std::fclose(in);
  // Written whole under a temporary name, so a full disk never leaves a
  // cut-off copy that the closed-packet menu would then trust.
  platform::WriteFileAtomic(local, out.data(), out.size());
}

bool ReadLocalInfHeader(PacketSession& packet, const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  uint8_t bytes[kInfHeaderSize];
  bool whole = std::fread(bytes, 1, sizeof bytes, in) == sizeof bytes;
  std::fclose(in);
  // The session is changed only once a whole header has been read.
  if (!whole) return false;
  DecodeInfHeader(bytes, &packet.infHeader);
  packet.archiveType = bytes[kInfArchiveTypeOffset];
  return true;
}
