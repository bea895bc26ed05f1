// Prints the records of a reply index (BOARD.UPI) or a netmail index
// (BOARD.NET), one line each, fields separated by '|':
//   kreplies FILE
// reply:   version | from | to | subject | fileName | echoTag | flags (hex)
// netmail: from | to | subject | zone:net/node.point | fileName | echoTag |
//          attribute (hex)
// Texts are printed as stored (PC character set).
#include <cstdio>
#include <string>

#include "kit/reply_decoder.h"
#include "platform/files.h"
#include "tool_arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: kreplies FILE.UPI|FILE.NET\n"
    "Prints the records of a reply index or a netmail index, one line each, the\n"
    "fields separated by '|'. A reply: the index's version tag, from, to, subject,\n"
    "text file name, echo tag, flags. A netmail: from, to, subject, zone:net/node.point,\n"
    "text file name, echo tag, attribute word.\n";

}  // namespace

int main(int argc, char** argv) {
  ToolArguments args = ReadToolArguments(argc, argv, kUsage, 1);
  if (args.exitCode >= 0) return args.exitCode;
  std::string path = args.operands[0], bytes;
  if (!platform::ReadWholeFile(path, &bytes)) {
    std::fprintf(stderr, "kreplies: cannot read %s\n", path.c_str());
    return 1;
  }
  bool netmail = path.size() >= 4 &&
                 (path.substr(path.size() - 4) == ".NET" || path.substr(path.size() - 4) == ".net");
  if (netmail) {
    std::vector<DecodedNetmail> netmails;
    if (!DecodeNetmailIndex(bytes, &netmails)) {
      std::fprintf(stderr, "kreplies: %s is no whole number of records\n", path.c_str());
      return 1;
    }
    for (const auto& n : netmails)
      std::printf("%s|%s|%s|%d:%d/%d.%d|%s|%s|0x%04X\n", n.from.c_str(), n.to.c_str(),
                  n.subject.c_str(), n.zone, n.net, n.node, n.point, n.fileName.c_str(),
                  n.echoTag.c_str(), n.attribute);
    return 0;
  }
  std::string version;
  std::vector<DecodedReply> replies;
  if (!DecodeReplyIndex(bytes, &version, &replies)) {
    std::fprintf(stderr, "kreplies: %s is no reply index\n", path.c_str());
    return 1;
  }
  for (const auto& r : replies)
    std::printf("%s|%s|%s|%s|%s|%s|0x%04X\n", version.c_str(), r.from.c_str(), r.to.c_str(),
                r.subject.c_str(), r.fileName.c_str(), r.echoTag.c_str(), r.flags);
  return 0;
}
