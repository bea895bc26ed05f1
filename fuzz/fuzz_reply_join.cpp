// The join of a leftover reply packet's files with the replies waiting in
// the board's folder, for files of any names and bytes on both sides: a
// join that is done leaves every file of the packet in the folder under
// its upper-case name with its bytes, and one that is refused changes
// nothing in the folder. Input: records of a side byte (bit 0: the packet,
// else the folder), a name length, the name, a length of two bytes and the
// bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "fuzz_scratch.h"
#include "packet/archives.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

using Files = std::map<std::string, std::string>;

Files Read(const std::string& dir) {
  Files files;
  for (const auto& e : platform::SearchDirectory(dir + "*.*")) {
    std::string bytes;
    if (!platform::ReadWholeFile(dir + e.name, &bytes)) std::abort();
    files[e.name] = bytes;
  }
  return files;
}

// A name a packet member can have once unpacked: letters, digits, '.',
// '_' and '-', never "." or "..".
bool Usable(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string packet = FuzzScratchDir() + "UNPACK/";
  static const std::string folder = FuzzScratchDir() + "FOLDER/";
  for (const std::string& dir : {packet, folder}) {
    platform::RemoveTree(platform::WithoutTrailingSeparator(dir));
    if (!platform::MakeDirectory(platform::WithoutTrailingSeparator(dir))) std::abort();
  }
  size_t at = 0;
  while (at + 2 <= size) {
    bool intoPacket = data[at] & 1;
    size_t nameLength = data[at + 1] % 13;
    at += 2;
    if (at + nameLength + 2 > size) break;
    std::string name(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    size_t length = std::min<size_t>(size - at - 2, data[at] | (data[at + 1] << 8));
    at += 2;
    if (Usable(name)) {
      std::string dir = intoPacket ? packet : folder;
      // A folder's names are the upper-case ones the join gives.
      if (!intoPacket) name = UpperCased(name);
      FuzzWrite(dir + name, data + at, length);
    }
    at += length;
  }
  Files given = Read(packet), waiting = Read(folder);
  ArchiveResult result = JoinReplyFiles(packet, folder);
  Files after = Read(folder);
  if (result == ArchiveResult::kDone) {
    for (const auto& [name, bytes] : given) {
      auto it = after.find(UpperCased(name));
      if (it == after.end() || it->second != bytes) std::abort();
    }
    for (const auto& [name, bytes] : waiting) {
      auto it = after.find(name);
      if (it == after.end() || it->second != bytes) std::abort();
    }
  } else if (result == ArchiveResult::kRepliesClash || result == ArchiveResult::kNamesTwice) {
    if (after != waiting) std::abort();
  } else {
    std::abort();
  }
  return 0;
}
