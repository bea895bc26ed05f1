// Writes a configuration file for this machine into a directory:
//   kdemo DIRECTORY
// The directory gets KSTRL200.CFG with the defaults a first start would
// build (its WORK/, UPLOAD/ and DOWN/ directories, the archivers found
// along PATH, the editor of the environment).
#include <cstdio>
#include <string>

#include "config/reader_config.h"
#include "platform/files.h"
#include "tool_arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: kdemo DIRECTORY\n"
    "Writes DIRECTORY/KSTRL200.CFG, the configuration a first start of kstrl would\n"
    "build there: its DOWN/, UPLOAD/ and WORK/ directories, the archivers found\n"
    "along PATH and the editor of VISUAL or EDITOR. The directory is made if needed;\n"
    "the path of the file written is printed.\n";

}  // namespace

int main(int argc, char** argv) {
  ToolArguments args = ReadToolArguments(argc, argv, kUsage, 1);
  if (args.exitCode >= 0) return args.exitCode;
  std::string dir = args.operands[0];
  platform::MakeDirectory(dir);
  if (!platform::ChangeDirectory(dir)) {
    std::fprintf(stderr, "kdemo: cannot enter %s\n", dir.c_str());
    return 1;
  }
  gConfig.configPath = platform::AbsolutePath(kConfigFileName);
  for (const std::string& field : BuildDefaultConfiguration())
    std::fprintf(stderr, "kdemo: the default %s is too long to store; it is left empty\n",
                 field.c_str());
  if (!SaveConfiguration()) {
    std::fprintf(stderr, "kdemo: cannot write %s\n", gConfig.configPath.c_str());
    return 1;
  }
  std::printf("%s\n", gConfig.configPath.c_str());
  return 0;
}
