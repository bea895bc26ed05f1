// LZH archives as the reader's own packer writes them. Members already in
// an archive are kept byte for byte, whatever their header level and
// method; members added are stored (method -lh0-) under level-0 headers
// with their bare file names, which every LZH reader understands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lzh {

struct Member {
  std::string name;   // as stored, directory part included ('/' between parts)
  std::string block;  // the whole member: header, extended headers, data
};

// The CRC-16 an LZH header keeps of its member's data (polynomial 0xA001).
uint16_t Crc16(const std::string& data);
// Splits an archive into its members. False, with *error, when the archive
// is damaged or has a header this packer cannot read.
bool ReadMembers(const std::string& archive, std::vector<Member>* members, std::string* error);
// The member block storing data under a level-0 header.
bool StoredMember(const std::string& name, const std::string& data, uint16_t dosDate,
                  uint16_t dosTime, std::string* block, std::string* error);
// The archive of these members, with its end mark.
std::string JoinMembers(const std::vector<Member>& members);
// Adds files to the archive at archivePath (made when there is none). A
// member whose name equals a file's name but for letter case (DOS names
// know no case, and unpackers change it) is replaced in its place and keeps
// its name. The archive is rewritten whole or not at all.
bool AddFiles(const std::string& archivePath, const std::vector<std::string>& files,
              std::string* error);

}  // namespace lzh
