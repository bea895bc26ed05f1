/*
 * Adds files, uncompressed, to an LZH archive that is handled as a whole in memory. AddFiles has
 * ReadMembers split the existing archive into raw blocks, turns each file into a block with
 * StoredMember, and writes what JoinMembers puts together. Old members keep their bytes unchanged,
 * so their data is never unpacked. Failures return false with a message in *error, and the archive
 * is written only after every file has been taken in.
 */
#include "lzh/lzh_archive.h"

#include "platform/binary.h"
#include "platform/files.h"
#include "platform/text.h"

namespace lzh {

namespace {

constexpr size_t kLevel01Fixed = 22;  // bytes before the name of a level-0/1 header
constexpr size_t kLevel2Fixed = 26;   // bytes before the extended headers of level 2
constexpr uint8_t kFileNameHeader = 0x01;
constexpr uint8_t kDirectoryHeader = 0x02;
constexpr uint8_t kPathSeparator = 0xFF;

const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

// Names use '/' between directories, whatever the archiver wrote.
std::string NormalName(std::string name) {
  for (char& c : name) {
    if (c == '\\' || static_cast<uint8_t>(c) == kPathSeparator) c = '/';
  }
  return name;
}

// The extended headers from `at` on; each begins with its type and ends
// with the size of the next one. Picks up the name and directory parts.
bool ReadExtendedHeaders(const std::string& a, size_t at, size_t end, size_t next,
                         std::string* name, std::string* directory) {
  while (next != 0) {
    // The smallest header is 3 bytes: one for the type and two for the next size. With next = 8,
    // the data is the 5 bytes from at + 1.
    if (next < 3 || at + next > end) return false;
    uint8_t type = static_cast<uint8_t>(a[at]);
    std::string data = a.substr(at + 1, next - 3);
    // A name found here replaces the one from the fixed header, and the last of several wins.
    // Other types are skipped.
    if (type == kFileNameHeader) *name = data;
    if (type == kDirectoryHeader) *directory = data;
    at += next;
    // `at` is already past this header, so the next size lies in the two bytes before it.
    next = GetLE16(Bytes(a) + at - 2);
  }
  return true;
}

// The member starting at `at`; false when it does not fit the archive.
bool ReadMember(const std::string& a, size_t at, Member* m, size_t* length, std::string* error) {
  const uint8_t* p = Bytes(a) + at;
  // Needs `at` to be within the archive, or the unsigned subtraction would wrap; the loop in
  // ReadMembers sees to that.
  size_t left = a.size() - at;
  if (left < kLevel01Fixed) {
    *error = "damaged archive: a header is cut short";
    return false;
  }
  uint8_t level = p[20];
  uint32_t packed = GetLE32(p + 7);
  std::string name, directory;
  if (level == 0 || level == 1) {
    // The size byte leaves out itself and the checksum byte. An 8-character name needs 22 + 8 + 2
    // = 32 bytes, the last two for the CRC, so p[0] is at least 30.
    size_t headerSize = static_cast<size_t>(p[0]) + 2;
    size_t nameLength = p[21];
    if (headerSize < kLevel01Fixed + nameLength + 2 || headerSize > left) {
      *error = "damaged archive: a header of the wrong size";
      return false;
    }
    name = a.substr(at + kLevel01Fixed, nameLength);
    *length = headerSize + packed;
    if (*length > left) {
      *error = "damaged archive: a member runs past its end";
      return false;
    }
    // Level 1 counts its extended headers in the packed size.
    if (level == 1 && !ReadExtendedHeaders(a, at + headerSize, at + *length,
                                           GetLE16(p + headerSize - 2), &name, &directory)) {
      *error = "damaged archive: a broken extended header";
      return false;
    }
  } else if (level == 2) {
    size_t headerSize = GetLE16(p);
    // The size tests come first because p + 24 may be read only once 26 bytes are known to be
    // there.
    if (headerSize < kLevel2Fixed || headerSize > left ||
        !ReadExtendedHeaders(a, at + kLevel2Fixed, at + headerSize, GetLE16(p + 24), &name,
                             &directory)) {
      *error = "damaged archive: a broken level-2 header";
      return false;
    }
    *length = headerSize + packed;
    if (*length > left) {
      *error = "damaged archive: a member runs past its end";
      return false;
    }
  } else {
    *error = "a header of level " + std::to_string(level) + " cannot be read";
    return false;
  }
  std::string dir = NormalName(directory);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  m->name = dir + NormalName(name);
  m->block = a.substr(at, *length);
  return true;
}

}  // namespace

uint16_t Crc16(const std::string& data) {
  // Bits go in lowest first, from a start value of 0: empty data gives 0, and the single byte 0x01
  // gives 0xC0C1.
  uint16_t crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

bool ReadMembers(const std::string& archive, std::vector<Member>* members, std::string* error) {
  members->clear();
  size_t at = 0;
  // A zero byte ends the archive; some archivers just stop.
  while (at < archive.size() && archive[at] != 0) {
    Member m;
    size_t length = 0;
    // Members read before the damaged one stay in the list.
    if (!ReadMember(archive, at, &m, &length, error)) return false;
    members->push_back(std::move(m));
    // An accepted header has at least 24 bytes, so each round moves forward and the loop ends.
    at += length;
  }
  return true;
}

bool StoredMember(const std::string& name, const std::string& data, uint16_t dosDate,
                  uint16_t dosTime, std::string* block, std::string* error) {
  // The limit is 255 - 22 = 233 characters: the size byte holds 22 plus the name length, which is
  // then exactly 255.
  if (name.empty() || name.size() > 255 - kLevel01Fixed) {
    *error = "name too long for an LZH header: " + name;
    return false;
  }
  if (data.size() > 0xFFFFFFFFu) {
    *error = "file too large for an LZH archive: " + name;
    return false;
  }
  std::string h(kLevel01Fixed + name.size() + 2, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(h.data());
  p[0] = static_cast<uint8_t>(h.size() - 2);
  // This method means stored without compression, so both size fields below hold the same number.
  std::memcpy(p + 2, "-lh0-", 5);
  PutLE32(p + 7, static_cast<uint32_t>(data.size()));
  PutLE32(p + 11, static_cast<uint32_t>(data.size()));
  PutLE16(p + 15, dosTime);
  PutLE16(p + 17, dosDate);
  p[19] = 0x20;  // archive bit
  p[20] = 0;     // level
  p[21] = static_cast<uint8_t>(name.size());
  std::memcpy(p + kLevel01Fixed, name.data(), name.size());
  PutLE16(p + kLevel01Fixed + name.size(), Crc16(data));
  // Summed last, modulo 256, because it covers every header byte after the first two; a field set
  // later would make it wrong.
  uint8_t sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum = static_cast<uint8_t>(sum + p[i]);
  p[1] = sum;
  *block = h + data;
  return true;
}

std::string JoinMembers(const std::vector<Member>& members) {
  std::string archive;
  for (const Member& m : members) archive += m.block;
  // The closing zero byte is where ReadMembers stops. With no members the archive is that one
  // byte.
  return archive + '\0';
}

bool AddFiles(const std::string& archivePath, const std::vector<std::string>& files,
              std::string* error) {
  std::vector<Member> members;
  if (platform::PathExists(archivePath)) {
    std::string archive;
    if (!platform::ReadWholeFile(archivePath, &archive)) {
      *error = "cannot read " + archivePath;
      return false;
    }
    if (!ReadMembers(archive, &members, error)) return false;
  }
  for (const std::string& path : files) {
    std::string data;
    if (!platform::IsRegularFile(path) || !platform::ReadWholeFile(path, &data)) {
      *error = "cannot read " + path;
      return false;
    }
    Member added{platform::FileNamePart(path), ""};
    Member* same = nullptr;
    for (Member& m : members) {
      // The list includes files added in this call, so of two paths with the same file name the
      // later one replaces the earlier.
      if (EqualsNoCase(m.name, added.name)) same = &m;
    }
    // The replacement keeps the spelling already in the archive: adding readme.txt over README.TXT
    // leaves the name README.TXT.
    if (same) added.name = same->name;
    uint16_t date = 0, time = 0;
    platform::FileDosStamp(path, &date, &time);
    if (!StoredMember(added.name, data, date, time, &added.block, error)) return false;
    if (same) {
      *same = std::move(added);
    } else {
      members.push_back(std::move(added));
    }
  }
  std::string archive = JoinMembers(members);
  if (!platform::WriteFileAtomic(archivePath, archive.data(), archive.size())) {
    *error = "cannot write " + archivePath;
    return false;
  }
  return true;
}

}  // namespace lzh
