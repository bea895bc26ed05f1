/*
 * Tests the LZH packer both through the lzh functions and as the kstrl-lzh program. Archives are
 * built by hand with level-1 and level-2 headers, or by StoredMember, then changed with AddFiles
 * and read back with ReadMembers, as raw bytes, or with lhasa where it is installed. Lhasa serves
 * as an independent reader, so a mistake shared by the packer and its own reader would still show.
 * Files and archives live in a scratch directory made for each test.
 */
#include "lzh/lzh_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/binary.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Gives the two bytes with the low one first, the order used throughout LZH headers: 0x1234
// becomes 34 12.
std::string LE16(uint16_t v) {
  std::string s(2, '\0');
  PutLE16(reinterpret_cast<uint8_t*>(s.data()), v);
  return s;
}
std::string LE32(uint32_t v) {
  std::string s(4, '\0');
  PutLE32(reinterpret_cast<uint8_t*>(s.data()), v);
  return s;
}

// A stored member under a level-1 header whose directory comes in an
// extended header, as other LZH packers write them.
std::string Level1Member(const std::string& directory, const std::string& name,
                         const std::string& data) {
  // Type 2 holds the directory, with 0xFF standing for the path separator. The two bytes that
  // follow give the size of the next extended header, and zero ends the chain. "SUB" makes 1 + 3 +
  // 1 + 2 = 7 bytes.
  std::string ext = std::string(1, '\x02') + directory + '\xFF';
  ext += LE16(0);
  uint16_t extSize = static_cast<uint16_t>(ext.size());
  PutLE16(reinterpret_cast<uint8_t*>(ext.data()) + ext.size() - 2, 0);
  // At level 1 the packed size counts the extended headers together with the data, while the
  // original size counts the data alone. The first two bytes are filled in below, once the rest is
  // known.
  std::string h = std::string(2, '\0') + "-lh0-" + LE32(ext.size() + data.size()) +
                  LE32(data.size()) + LE16(0) + LE16((44 << 9) | (1 << 5) | 1) + '\x20' + '\x01' +
                  static_cast<char>(name.size()) + name + LE16(lzh::Crc16(data)) + 'M' +
                  LE16(extSize);
  // The size byte leaves out itself and the checksum. "BOARD.FTI" makes a header of 36 bytes, so
  // 34 is stored; the name has to be short enough for the size to fit one byte.
  h[0] = static_cast<char>(h.size() - 2);
  uint8_t sum = 0;
  // The checksum is the sum of the bytes after the first two, modulo 256, so every other field has
  // to be final by now.
  for (size_t i = 2; i < h.size(); ++i) sum = static_cast<uint8_t>(sum + h[i]);
  h[1] = static_cast<char>(sum);
  return h + ext + data;
}

// A stored member under a level-2 header, its name in an extended header.
std::string Level2Member(const std::string& name, const std::string& data) {
  // Type 1 holds the file name; the zero after it ends the chain.
  std::string ext = std::string(1, '\x01') + name + LE16(0);
  // Unlike level 1, the packed size here is the data alone, and the time is in Unix seconds. The
  // size of the extended header stands at offset 24, which the damaged-archive test relies on.
  std::string h = LE16(0) + "-lh0-" + LE32(data.size()) + LE32(data.size()) + LE32(1700000000) +
                  '\x20' + '\x02' + LE16(lzh::Crc16(data)) + 'U' + LE16(ext.size()) + ext;
  // A level-2 header starts with its whole length in two bytes, extended headers included: 26 + 12
  // = 38 for "BOARD.DAT".
  PutLE16(reinterpret_cast<uint8_t*>(h.data()), static_cast<uint16_t>(h.size()));
  return h + data;
}

class LzhArchiveTest : public testing::Test {
 protected:
  // A directory of the test's own, unique under parallel runs of the same
  // test by several builds.
  void SetUp() override { fs::create_directories(dir_ + "in"); }

  std::string Input(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "in/" + name;
    WriteFile(path, bytes);
    return path;
  }
  // Output and exit code of a program.
  int Run(const std::vector<std::string>& words, std::string* output) {
    output->clear();
    platform::RunOptions options;
    // Collects the output as it arrives. RunChild gets the words as a list, so no shell expands or
    // splits them.
    options.onOutput = [output](const char* bytes, size_t n) { output->append(bytes, n); };
    int dosError = 0;
    return platform::RunChild(words, options, &dosError);
  }
  // Lists the members in archive order, with the directory in front of the name, as in
  // "SUB/BOARD.FTI".
  std::vector<std::string> Names(const std::string& archive) {
    std::vector<lzh::Member> members;
    std::string error;
    EXPECT_TRUE(lzh::ReadMembers(ReadFile(archive), &members, &error)) << error;
    std::vector<std::string> names;
    for (const auto& m : members) names.push_back(m.name);
    return names;
  }

  ScratchDir scratch_{"kestrel_lzh_"};
  // Has to stay below scratch_: members are initialised in the order they are declared, and this
  // one reads the path from it.
  std::string dir_ = scratch_.path();
};

TEST_F(LzhArchiveTest, LhasaListsAndExtractsWhatThePackerWrote) {
  if (platform::FindOnPath("lhasa").empty()) GTEST_SKIP() << "lhasa not installed";
  std::string big;
  // Multiples of 7 run through all 256 byte values before they repeat, so zeros, newlines and high
  // bytes have to survive the round trip too.
  for (int i = 0; i < 5000; ++i) big += static_cast<char>(i * 7);
  std::string archive = dir_ + "BOARD.NEW";
  std::string output;
  ASSERT_EQ(Run({KESTREL_BINARY_DIR "/kstrl-lzh", "a", archive, Input("BOARD.UPI", "index"),
                 Input("BOARD1.MSG", big), Input("EMPTY.REQ", "")},
                &output),
            0)
      << output;
  // A successful run prints nothing.
  EXPECT_EQ(output, "");
  ASSERT_EQ(Run({"lhasa", "l", archive}, &output), 0);
  for (const char* name : {"board.upi", "board1.msg", "empty.req"})
    EXPECT_NE(output.find(name), std::string::npos) << output;
  ASSERT_EQ(Run({"lhasa", "t", archive}, &output), 0) << output;
  fs::create_directories(dir_ + "out");
  ASSERT_EQ(Run({"lhasa", "xqfiw=" + dir_ + "out/", archive}, &output), 0) << output;
  EXPECT_EQ(ReadFile(dir_ + "out/board.upi"), "index");
  EXPECT_EQ(ReadFile(dir_ + "out/board1.msg"), big);
  EXPECT_EQ(ReadFile(dir_ + "out/empty.req"), "");
}

// The read marks go back into a packet another packer made: its other
// members stay as they were, byte for byte, and the header file keeps its
// place and its name.
TEST_F(LzhArchiveTest, ReplacesAMemberWhateverTheCaseAndKeepsTheOthers) {
  // Two members share a file name and differ only in their directory, so replacing by file name
  // alone would hit the wrong one or both.
  std::string l1 = Level1Member("SUB", "BOARD.FTI", "a header file in a directory");
  std::string l2 = Level2Member("BOARD.DAT", "message texts");
  std::string l0;
  std::string error;
  ASSERT_TRUE(lzh::StoredMember("BOARD.FTI", "old headers", 0x5821, 0, &l0, &error));
  std::string archive = dir_ + "BOARD.MO1";
  // The zero byte is the end mark of an archive; new members have to go in before it.
  WriteFile(archive, l2 + l0 + l1 + '\0');
  EXPECT_EQ(Names(archive), (std::vector<std::string>{"BOARD.DAT", "BOARD.FTI", "SUB/BOARD.FTI"}));

  // "board.fti" replaces the member in the root, which keeps its capitals and its second place;
  // NEW.TXT matches nothing and goes to the end.
  ASSERT_TRUE(
      lzh::AddFiles(archive, {Input("board.fti", "new headers"), Input("NEW.TXT", "n")}, &error))
      << error;
  EXPECT_EQ(Names(archive),
            (std::vector<std::string>{"BOARD.DAT", "BOARD.FTI", "SUB/BOARD.FTI", "NEW.TXT"}));
  std::string bytes = ReadFile(archive);
  EXPECT_EQ(bytes.substr(0, l2.size()), l2);
  // This member lies behind the replaced one and may move if the size changes, so it is searched
  // for rather than compared at a fixed offset.
  EXPECT_NE(bytes.find(l1), std::string::npos);
  EXPECT_NE(bytes.find("new headers"), std::string::npos);
  EXPECT_EQ(bytes.find("old headers"), std::string::npos);

  // A plain return rather than a skip, since the checks above have already run and count without
  // lhasa.
  if (platform::FindOnPath("lhasa").empty()) return;
  std::string output;
  fs::create_directories(dir_ + "out");
  // With its paths: the member in SUB/ has the same file name. lhasa gives
  // DOS names in lower case.
  ASSERT_EQ(Run({"lhasa", "xqfw=" + dir_ + "out/", archive}, &output), 0) << output;
  EXPECT_EQ(ReadFile(platform::ResolveCase(dir_ + "out/BOARD.DAT")), "message texts");
  EXPECT_EQ(ReadFile(platform::ResolveCase(dir_ + "out/BOARD.FTI")), "new headers");
  EXPECT_EQ(ReadFile(platform::ResolveCase(dir_ + "out/sub/BOARD.FTI")),
            "a header file in a directory");
}

TEST_F(LzhArchiveTest, DamagedArchiveIsRefusedAndLeftAlone) {
  std::string good;
  std::string error;
  ASSERT_TRUE(lzh::StoredMember("A.TXT", "some text", 0x5821, 0, &good, &error));
  std::string level3 = good;
  // Offset 20 holds the header level at every level of the format.
  level3[20] = 3;
  std::string longer = good;
  // The packed size starts at offset 7, after two bytes and the five of the method. It now claims
  // 1000 bytes where 9 follow.
  PutLE32(reinterpret_cast<uint8_t*>(longer.data()) + 7, 1000);
  std::string badSize = good;
  // A header size of 240 reaches beyond the end of this short archive.
  badSize[0] = static_cast<char>(0xF0);
  std::string level2 = Level2Member("B.TXT", "x");
  level2[24] = 2;  // an extended header too short to hold its type
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, 10)},  {"runs past the end", longer},
      {"header size", badSize},           {"level 3", level3},
      {"broken extended header", level2},
  };
  for (const Case& c : cases) {
    std::string archive = dir_ + "BAD.LZH";
    WriteFile(archive, c.bytes);
    // The library call comes first and must leave the file as it was, so the program run after it
    // meets the same damage. There a refusal is exit code 1 and a message that starts with the
    // program's name.
    EXPECT_FALSE(lzh::AddFiles(archive, {Input("NEW.TXT", "n")}, &error)) << c.what;
    EXPECT_EQ(ReadFile(archive), c.bytes) << c.what;
    std::string output;
    EXPECT_EQ(Run({KESTREL_BINARY_DIR "/kstrl-lzh", "a", archive, dir_ + "in/NEW.TXT"}, &output), 1)
        << c.what;
    EXPECT_NE(output.find("kstrl-lzh: "), std::string::npos) << output;
    EXPECT_EQ(ReadFile(archive), c.bytes) << c.what;
  }
  // The input directory must not be empty: a refused run leaves its source files in place.
  EXPECT_EQ(fs::directory_iterator(dir_ + "in") == fs::directory_iterator(), false);
}

// Exit code 2 stands for a wrong command line, such as an unknown command or no files to add; 1 is
// for work that failed.
TEST_F(LzhArchiveTest, CommandLineMistakes) {
  std::string output;
  EXPECT_EQ(Run({KESTREL_BINARY_DIR "/kstrl-lzh", "x", dir_ + "A.LZH", dir_ + "in"}, &output), 2);
  EXPECT_NE(output.find("usage: kstrl-lzh a ARCHIVE FILE..."), std::string::npos);
  EXPECT_EQ(Run({KESTREL_BINARY_DIR "/kstrl-lzh", "a", dir_ + "A.LZH"}, &output), 2);
  // A pattern that matched nothing reaches the packer unexpanded.
  EXPECT_EQ(Run({KESTREL_BINARY_DIR "/kstrl-lzh", "a", dir_ + "A.LZH", dir_ + "in/*.*"}, &output),
            1);
  // None of the three failed runs may leave an archive behind, not even an empty one.
  EXPECT_FALSE(fs::exists(dir_ + "A.LZH"));
}

}  // namespace
