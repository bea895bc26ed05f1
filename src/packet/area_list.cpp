#include "packet/area_list.h"

#include <cstdio>

#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"

// The door writes MIX records in INF order, so the INF is only ever read
// forward: an area missing from the INF (or out of order) runs it to its
// end and drops every later MIX record too.
bool LoadAreaList(std::FILE* inf, const std::string& mixPath, std::vector<AreaNode>* areas) {
  areas->clear();
  std::FILE* mix = platform::OpenNoFollow(mixPath, "rb");
  if (!mix) {
    if (inf) std::fclose(inf);
    return false;
  }
  uint8_t mixBytes[kMixRecordSize];
  uint8_t areaBytes[kInfAreaSize];
  while (areas->size() < kMaxInfAreas &&
         std::fread(mixBytes, 1, sizeof mixBytes, mix) == sizeof mixBytes) {
    MixRecord m;
    DecodeMixRecord(mixBytes, &m);
    std::string number = FieldText(m.areaNumber);
    while (inf && std::fread(areaBytes, 1, sizeof areaBytes, inf) == sizeof areaBytes) {
      InfArea a;
      DecodeInfArea(areaBytes, &a);
      if (!EqualsNoCase(FieldText(a.areaNumber), number)) continue;
      AreaNode node;
      node.echoTag = FieldText(a.echoTag);
      node.title = FieldText(a.title);
      node.areaFlags = a.areaFlags;
      node.networkType = a.networkType;
      node.areaNumber = number;
      node.totalMessages = m.totalMessages;
      node.personalMessages = m.personalMessages;
      node.ftiOffset = m.ftiOffset;
      areas->push_back(std::move(node));
      break;
    }
  }
  std::fclose(mix);
  if (inf) std::fclose(inf);
  return true;
}

void FreeAreaList(PacketSession& packet) {
  packet.areaList.clear();
  packet.areaList.shrink_to_fit();
  packet.currentArea = nullptr;
}
