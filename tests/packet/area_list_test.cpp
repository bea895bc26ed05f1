/*
 * Builds INF and MIX files byte by byte and checks which areas LoadAreaList makes of them. The
 * helpers encode single records and string them together; the tests write the results to a scratch
 * directory, move the INF past its header and load into the global testPacket. The parameter cases
 * compare area numbers only, and a separate test checks the other fields and a missing MIX file.
 */
#include "packet/area_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "packet/packet_state.h"
#include "support/run_state.h"
#include "support/scratch_dir.h"

namespace {

std::string AreaBytes(const std::string& number, const std::string& title, uint16_t flags = 0x28) {
  InfArea a;
  a.areaNumber.set(number);
  a.echoTag.set("TAG" + number);
  a.title.set(title);
  a.areaFlags = flags;
  a.networkType = 1;
  uint8_t b[kInfAreaSize];
  EncodeInfArea(a, b);
  // The length is given because the encoded record can hold NUL bytes, at which a plain C string
  // would end.
  return std::string(reinterpret_cast<char*>(b), sizeof b);
}

std::string MixBytes(const std::string& number, uint16_t total, uint16_t personal,
                     uint32_t offset) {
  MixRecord m;
  m.areaNumber.set(number);
  m.totalMessages = total;
  m.personalMessages = personal;
  m.ftiOffset = offset;
  uint8_t b[kMixRecordSize];
  EncodeMixRecord(m, b);
  return std::string(reinterpret_cast<char*>(b), sizeof b);
}

std::string Infs(const std::vector<std::string>& numbers) {
  // The header is left as zeros, since the tests seek past it before they load.
  std::string s(kInfHeaderSize, '\0');
  for (const auto& n : numbers) s += AreaBytes(n, "Title " + n);
  return s;
}

std::string Mixes(const std::vector<std::string>& numbers) {
  std::string s;
  uint32_t offset = 0;
  for (const auto& n : numbers) {
    s += MixBytes(n, 5, 1, offset);
    // Offsets grow by 930 from area to area: 0, 930, 1860.
    offset += 5 * 186;
  }
  return s;
}

struct LoadCase {
  const char* name;
  std::string inf;
  std::string mix;
  std::vector<std::string> expected;  // area numbers in the list
};

class LoadAreaListTest : public ::testing::TestWithParam<LoadCase> {
 protected:
  void SetUp() override { ResetRunState(); }
  std::string Write(const char* name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before a caller opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Must stay ahead of dir_: members are initialised in the order of their declaration, and dir_
  // takes its path from this one.
  ScratchDir scratch_{"kestrel_area_list_"};
  std::filesystem::path dir_ = scratch_.path();
};

// The MIX decides which areas are listed, and the INF is searched forwards only. With INF 1 2 3 4
// and MIX 1 3 2 4, area 3 is found after 1, but 2 is then sought behind 3; the search runs to the
// end, and 4 is lost as well. An unknown first area uses up the whole INF in the same way and
// leaves the list empty.
TEST_P(LoadAreaListTest, BuildsTheListTheDoorMeant) {
  const LoadCase& c = GetParam();
  std::FILE* inf = std::fopen(Write("B.INF", c.inf).c_str(), "rb");
  ASSERT_NE(inf, nullptr);
  std::fseek(inf, kInfHeaderSize, SEEK_SET);
  // The load succeeds in all of these cases, even for an empty or cut file: a short file means a
  // shorter list, not an error.
  ASSERT_TRUE(LoadAreaList(inf, Write("B.MIX", c.mix), &testPacket.areaList));
  std::vector<std::string> got;
  for (const auto& a : testPacket.areaList) got.push_back(a.areaNumber);
  EXPECT_EQ(got, c.expected);
}

std::string Unterminated(const std::string& inf) {
  // The last area's number fills all six bytes.
  std::string s = inf;
  // The number is the first field of a record, so this writes at the start of the last one. The
  // INF must therefore end in a whole area record.
  std::memcpy(&s[s.size() - kInfAreaSize], "ABCDEF", 6);
  return s;
}

// Numbers match in any case, and the list takes the spelling of the MIX. A record cut short is
// dropped: 20 bytes of MIX hold one record of 14 and a part of the next. Where the number fills
// all six bytes without a NUL, five characters are kept, so ABCDEF becomes ABCDE on both sides and
// still matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadAreaListTest,
    ::testing::Values(
        LoadCase{"subset",
                 Infs({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
                 Mixes({"0", "3", "7"}),
                 {"0", "3", "7"}},
        LoadCase{"case", Infs({"A1", "b2"}), Mixes({"a1", "B2"}), {"a1", "B2"}},
        LoadCase{"outOfOrder", Infs({"1", "2", "3", "4"}), Mixes({"1", "3", "2", "4"}), {"1", "3"}},
        LoadCase{"unknownArea", Infs({"1", "2"}), Mixes({"9", "1"}), {}},
        LoadCase{"emptyMix", Infs({"1", "2"}), "", {}},
        LoadCase{"headerOnlyInf", Infs({}), Mixes({"1", "2"}), {}},
        LoadCase{"truncatedMix", Infs({"1", "2"}), Mixes({"1", "2"}).substr(0, 20), {"1"}},
        LoadCase{"truncatedInf",
                 Infs({"1", "2"}).substr(0, kInfHeaderSize + 100),
                 Mixes({"1", "2"}),
                 {"1"}},
        LoadCase{"noTerminator",
                 Unterminated(Infs({"1", "2"})),
                 Mixes({"1"}) + std::string("ABCDEF\5\0\1\0\0\0\0\0", 14),
                 {"1", "ABCDE"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LoadAreaListFieldsTest, NodeTakesInfTextsAndMixCounts) {
  ResetRunState();
  ScratchDir scratch("kestrel_area_fields_");
  std::filesystem::path dir = scratch.path();
  std::string infPath = (dir / "B.INF").string(), mixPath = (dir / "B.MIX").string();
  std::ofstream(infPath, std::ios::binary)
      << std::string(kInfHeaderSize, '\0') + AreaBytes("7", "Seven", 0x0031);
  // 65535 is the largest total that fits its 16 bits, and the four different bytes of the offset
  // would show a wrong byte order.
  std::ofstream(mixPath, std::ios::binary) << MixBytes("7", 65535, 12, 0x01020304);
  std::FILE* inf = std::fopen(infPath.c_str(), "rb");
  std::fseek(inf, kInfHeaderSize, SEEK_SET);
  ASSERT_TRUE(LoadAreaList(inf, mixPath, &testPacket.areaList));
  ASSERT_EQ(testPacket.areaList.size(), 1u);
  const AreaNode& a = testPacket.areaList[0];
  EXPECT_EQ(a.echoTag, "TAG7");
  EXPECT_EQ(a.title, "Seven");
  EXPECT_EQ(a.areaFlags, 0x0031);
  EXPECT_EQ(a.networkType, 1);
  EXPECT_EQ(a.totalMessages, 65535);
  EXPECT_EQ(a.personalMessages, 12);
  EXPECT_EQ(a.ftiOffset, 0x01020304u);

  FreeAreaList(testPacket);
  EXPECT_TRUE(testPacket.areaList.empty());
  // The INF is opened afresh, so the missing MIX is the one reason left for the load to fail. An
  // empty MIX, by contrast, loads as an empty list.
  inf = std::fopen(infPath.c_str(), "rb");
  EXPECT_FALSE(LoadAreaList(inf, (dir / "NONE.MIX").string(), &testPacket.areaList));
}

}  // namespace
