// The reader's LZH packer:  kstrl-lzh a ARCHIVE FILE...
// Adds the files to the archive under their bare names, replacing members
// of the same name; no Debian archiver writes LZH archives that way.
#include <cstdio>
#include <string>
#include <vector>

#include "lzh/lzh_archive.h"

namespace {

constexpr const char* kUsage =
    "usage: kstrl-lzh a ARCHIVE FILE...\n"
    "Adds the files to the LZH archive (made when there is none) under their bare\n"
    "names, stored; a member of the same name, letter case aside, is replaced.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command != "a" || argc < 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<std::string> files(argv + 3, argv + argc);
  std::string error;
  if (!lzh::AddFiles(argv[2], files, &error)) {
    std::fprintf(stderr, "kstrl-lzh: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
