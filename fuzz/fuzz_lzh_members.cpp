// The LZH packer reads the archive it adds to, a mail packet that came
// from outside: arbitrary bytes must be refused or split into members that
// join back into the same archive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lzh/lzh_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string archive(reinterpret_cast<const char*>(data), size);
  std::vector<lzh::Member> members;
  std::string error;
  if (!lzh::ReadMembers(archive, &members, &error)) return 0;
  size_t total = 0;
  for (const lzh::Member& m : members) {
    if (m.block.empty()) std::abort();
    total += m.block.size();
  }
  if (total > archive.size()) std::abort();
  std::string joined = lzh::JoinMembers(members);
  if (joined.compare(0, total, archive, 0, total) != 0) std::abort();
  std::vector<lzh::Member> again;
  if (!lzh::ReadMembers(joined, &again, &error) || again.size() != members.size()) std::abort();
  for (size_t i = 0; i < members.size(); ++i)
    if (again[i].name != members[i].name || again[i].block != members[i].block) std::abort();
  return 0;
}
