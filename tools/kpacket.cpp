// Builds a mail packet from a text description (see packet_builder.h):
//   kpacket DESCRIPTION|- OUTPUT_DIRECTORY
// The packet is written as OUTPUT_DIRECTORY/<packet name> and its path
// printed. A packet whose first bytes the reader would not take for its
// archiver's (arc stores a small first member under another signature) is
// reported on standard error.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "config/reader_config.h"
#include "kit/packet_builder.h"
#include "packet/archives.h"
#include "platform/files.h"
#include "tool_arguments.h"

namespace {

int ExpectedType(const std::string& archiver) {
  if (archiver == "arc") return kArchiveArc;
  if (archiver == "lzh") return kArchiveLzh;
  if (archiver == "arj") return kArchiveArj;
  return kArchiveZip;
}

constexpr const char* kUsage =
    "usage: kpacket DESCRIPTION|- OUTPUT_DIRECTORY\n"
    "Builds a mail packet from a text description (a file, or - for standard\n"
    "input) with the real archivers, writes it into OUTPUT_DIRECTORY (made if\n"
    "needed) and prints its path. The description format is in\n"
    "docs/packet-descriptions.md.\n";

}  // namespace

int main(int argc, char** argv) {
  ToolArguments args = ReadToolArguments(argc, argv, kUsage, 2);
  if (args.exitCode >= 0) return args.exitCode;
  std::string text;
  std::string source = args.operands[0];
  if (source == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (!platform::ReadWholeFile(source, &text)) {
    std::fprintf(stderr, "kpacket: cannot read %s\n", source.c_str());
    return 1;
  }
  PacketDescription d;
  std::string error;
  if (!ParsePacketDescription(text, &d, &error)) {
    std::fprintf(stderr, "kpacket: %s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  std::string dir = args.operands[1];
  if (!dir.empty() && dir.back() != '/') dir += '/';
  platform::MakeDirectory(dir);
  std::string out = dir + (d.packetName.empty() ? DefaultPacketName(d.board) : d.packetName);
  if (!BuildPacket(d, out, &error)) {
    std::fprintf(stderr, "kpacket: %s\n", error.c_str());
    return 1;
  }
  if (DetectArchiveType(out, "") != ExpectedType(d.archiver))
    std::fprintf(stderr,
                 "kpacket: warning: %s lacks the signature of %s; the reader will run "
                 "the External command line for it (make its first member larger)\n",
                 out.c_str(), d.archiver.c_str());
  std::printf("%s\n", out.c_str());
  return 0;
}
