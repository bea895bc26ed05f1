// INF header and area records, MIX records, and the area list built from
// arbitrary files. Input: two bytes giving the INF length, the INF, then
// the MIX.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "fuzz_scratch.h"
#include "packet/area_list.h"
#include "packet/packet_state.h"

namespace {

// The packet session the target hands to the operations it drives.
PacketSession fuzzPacket;

std::string MixPath() {
  return FuzzScratchDir() + "FUZZ.MIX";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t infSize = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
  const uint8_t* inf = data + 2;
  const uint8_t* mix = inf + infSize;
  size_t mixSize = size - 2 - infSize;

  if (infSize >= kInfHeaderSize) {
    InfHeader h;
    DecodeInfHeader(inf, &h);
    uint8_t again[kInfHeaderSize];
    EncodeInfHeader(h, again);
    if (std::memcmp(again, inf, kInfHeaderSize) != 0) __builtin_trap();
    UnscramblePassword(h.packetPassword.str());
    for (size_t at = kInfHeaderSize; at + kInfAreaSize <= infSize; at += kInfAreaSize) {
      InfArea a;
      DecodeInfArea(inf + at, &a);
    }
  }
  for (size_t at = 0; at + kMixRecordSize <= mixSize; at += kMixRecordSize) {
    MixRecord m;
    DecodeMixRecord(mix + at, &m);
  }

  std::FILE* infFile = std::tmpfile();
  if (!infFile) return 0;
  std::fwrite(inf, 1, infSize, infFile);
  std::fseek(infFile, std::min(infSize, kInfHeaderSize), SEEK_SET);
  std::ofstream(MixPath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(mix), static_cast<std::streamsize>(mixSize));
  fuzzPacket = PacketSession{};
  LoadAreaList(infFile, MixPath(), &fuzzPacket.areaList);
  for (const AreaNode& a : fuzzPacket.areaList)
    if (a.areaNumber.size() > 5 || a.echoTag.size() > 20 || a.title.size() > 49) __builtin_trap();
  FreeAreaList(fuzzPacket);
  return 0;
}
