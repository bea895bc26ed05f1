// The reader's LZH packer:  kstrl-lzh a ARCHIVE FILE...
// Adds the files to the archive under their bare names, replacing members
// of the same name; no Debian archiver writes LZH archives that way.
#include <cstdio>
#include <string>
#include <vector>

#include "lzh/lzh_archive.h"

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[1]) != "a") {
    std::fprintf(stderr, "usage: kstrl-lzh a ARCHIVE FILE...\n");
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
