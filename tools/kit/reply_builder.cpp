/*
 * Turns a reply description into index and text files, then into one archive. Each index grows in
 * memory from fixed-size encoded records, while the text a record names goes straight to disk. The
 * paths written gather in one list, which the packing step takes as its input.
 */
#include "kit/reply_builder.h"

#include <cstdio>

#include "kit/packet_builder.h"
#include "platform/files.h"

namespace {

// Lists a path only once its file is written, so after a failure the list still names what reached
// the disk.
bool Write(const std::string& path, const std::string& bytes, std::vector<std::string>* files,
           std::string* error) {
  if (!platform::WriteFileAtomic(path, bytes.data(), bytes.size())) {
    *error = "cannot write " + path;
    return false;
  }
  files->push_back(path);
  return true;
}

}  // namespace

bool WriteReplyFiles(const ReplyPacketDescription& d, const std::string& dir,
                     std::vector<std::string>* files, std::string* error) {
  std::string upi(kUpiHeaderSize, '\0');
  EncodeUpiHeader(NewUpiHeader(), reinterpret_cast<uint8_t*>(upi.data()));
  for (const BuiltReply& r : d.replies) {
    std::string bytes(kUpiRecordSize, '\0');
    EncodeUpiRecord(r.record, reinterpret_cast<uint8_t*>(bytes.data()));
    upi += bytes;
    if (!Write(dir + r.record.fileName.str(), r.text, files, error)) return false;
  }
  if (!Write(dir + d.board + ".UPI", upi, files, error)) return false;
  if (d.netmails.empty()) return true;
  // Records alone, with no header: two netmails make exactly 2 * kNetRecordSize bytes.
  std::string net;
  for (const BuiltNetmail& n : d.netmails) {
    std::string bytes(kNetRecordSize, '\0');
    EncodeNetRecord(n.record, reinterpret_cast<uint8_t*>(bytes.data()));
    net += bytes;
    if (!Write(dir + n.record.fileName.str(), n.text, files, error)) return false;
  }
  return Write(dir + d.board + ".NET", net, files, error);
}

bool BuildReplyPacket(const ReplyPacketDescription& d, const std::string& archiver,
                      const std::string& outPath, std::string* error) {
  std::string dir = outPath + ".parts/";
  platform::MakeDirectory(platform::WithoutTrailingSeparator(dir));
  std::vector<std::string> files;
  // A failed write skips the packing, so the error stays that of the first step to fail; the
  // cleanup below runs either way.
  bool ok =
      WriteReplyFiles(d, dir, &files, error) && PackPacketFiles(archiver, files, outPath, error);
  platform::DeleteMatching(dir, "*.*");
  platform::RemoveDirectory(platform::WithoutTrailingSeparator(dir));
  return ok;
}
