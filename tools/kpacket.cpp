// Builds a mail packet from a text description (see packet_builder.h):
//   kpacket DESCRIPTION|- OUTPUT_DIRECTORY
// The packet is written as OUTPUT_DIRECTORY/<packet name> and its path
// printed.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "packet/packet_builder.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kpacket DESCRIPTION|- OUTPUT_DIRECTORY\n");
    return 2;
  }
  std::string text;
  std::string source = argv[1];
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
  std::string dir = argv[2];
  if (!dir.empty() && dir.back() != '/') dir += '/';
  platform::MakeDirectory(dir);
  std::string out = dir + (d.packetName.empty() ? DefaultPacketName(d.board) : d.packetName);
  if (!BuildPacket(d, out, &error)) {
    std::fprintf(stderr, "kpacket: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
