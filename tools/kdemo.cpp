// Writes a configuration file for this machine into a directory:
//   kdemo DIRECTORY
// The directory gets KSTRL200.CFG with the defaults a first start would
// build (its WORK/, UPLOAD/ and DOWN/ directories, the archivers found
// along PATH, the editor of the environment).
#include <cstdio>
#include <string>

#include "config/reader_config.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kdemo DIRECTORY\n");
    return 2;
  }
  std::string dir = argv[1];
  platform::MakeDirectory(dir);
  if (!platform::ChangeDirectory(dir)) {
    std::fprintf(stderr, "kdemo: cannot enter %s\n", dir.c_str());
    return 1;
  }
  gConfig.configPath = platform::AbsolutePath(kConfigFileName);
  BuildDefaultConfiguration();
  if (!SaveConfiguration()) {
    std::fprintf(stderr, "kdemo: cannot write %s\n", gConfig.configPath.c_str());
    return 1;
  }
  std::printf("%s\n", gConfig.configPath.c_str());
  return 0;
}
