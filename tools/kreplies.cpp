// Prints the records of a file of a reply packet, one line each, fields
// separated by '|':
//   kreplies FILE
// BOARD.UPI: version | from | to | subject | fileName | echoTag | flags (hex)
// BOARD.NET: from | to | subject | zone:net/node.point | fileName | echoTag |
//            attribute (hex)
// BOARD.PDQ: keyword|N|text, filter|N|text, macro|N|text for the slots in
//            use, then type|N, flags|0xNNNN and area|TAG for each area tag
// BOARD.REQ: one requested file name a line
// Texts are printed as stored (PC character set).
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kit/reply_decoder.h"
#include "platform/files.h"
#include "tool_arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: kreplies FILE.UPI|FILE.NET|FILE.PDQ|FILE.REQ\n"
    "Prints the records of a file of a reply packet, one line each, the fields\n"
    "separated by '|'. A reply: the index's version tag, from, to, subject, text\n"
    "file name, echo tag, flags. A netmail: from, to, subject, zone:net/node.point,\n"
    "text file name, echo tag, attribute word. An offline configuration:\n"
    "keyword|N|text, filter|N|text and macro|N|text for the slots in use, then\n"
    "type|N, flags|0xNNNN and area|TAG for each area. A file request: one name a line.\n";

}  // namespace

int main(int argc, char** argv) {
  ToolArguments args = ReadToolArguments(argc, argv, kUsage, 1);
  if (args.exitCode >= 0) return args.exitCode;
  std::string path = args.operands[0], bytes;
  if (!platform::ReadWholeFile(path, &bytes)) {
    std::fprintf(stderr, "kreplies: cannot read %s\n", path.c_str());
    return 1;
  }
  std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (extension == ".PDQ") {
    DecodedPdq pdq;
    if (!DecodeOfflineConfig(bytes, &pdq)) {
      std::fprintf(stderr, "kreplies: %s is no offline configuration\n", path.c_str());
      return 1;
    }
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"keyword", &pdq.keywords}, {"filter", &pdq.filters}, {"macro", &pdq.macros}};
    for (const auto& [name, list] : lists)
      for (size_t i = 0; i < list->size(); ++i)
        if (!(*list)[i].empty()) std::printf("%s|%zu|%s\n", name, i, (*list)[i].c_str());
    std::printf("type|%u\nflags|0x%04X\n", pdq.passwordType, pdq.doorFlags);
    for (const auto& tag : pdq.areaTags) std::printf("area|%s\n", tag.c_str());
    return 0;
  }
  if (extension == ".REQ") {
    std::vector<std::string> names;
    if (!DecodeFileRequests(bytes, &names)) {
      std::fprintf(stderr, "kreplies: %s is no whole number of requests\n", path.c_str());
      return 1;
    }
    for (const auto& name : names) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (extension == ".NET") {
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
