/*
 * Runs real external programs to check how mail and reply packets are recognised, unpacked, packed
 * and updated. The tests write command lines into gConfig, lay out files in the kit's directories,
 * then call RunArchiver or the packet functions that work on testPacket. Both objects are global:
 * gConfig holds the commands by archive type, testPacket the board name and the type in use. The
 * round trip depends on its order, because unpacking the mail packet sets the archive type with
 * which the replies are packed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "packet_home.h"
#include "platform/process.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;

// The member names of a zip archive, in archive order.
std::vector<std::string> Members(const std::string& zip) {
  // unzip -Z1 prints one bare name per line. Output may arrive in pieces that cut a name in two,
  // so it is gathered whole before it is split. The result of the run is not looked at: a missing
  // archive shows up as a list that does not match.
  std::string output;
  platform::RunOptions options;
  options.onOutput = [&output](const char* bytes, size_t n) { output.append(bytes, n); };
  int dosError = 0;
  platform::RunChild({"unzip", "-Z1", zip}, options, &dosError);
  std::vector<std::string> names;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  return names;
}

class ArchivesTest : public PacketHome {};

TEST_F(ArchivesTest, DetectsTypeFromTheFirstBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    int type;
  };
  // The mark need not be at the start: for lzh it begins at the third byte, and the four bytes of
  // "xx-l" are too few to hold it. After 0x1A the second byte decides: 8 and 9 give the ARC type,
  // while 2 and 0x0A fall to the external type.
  const Case cases[] = {
      {"zip", "PK\3\4xx", kArchiveZip},
      {"zip named arj", "PK", kArchiveZip},
      {"arc crunched", "\x1A\x08xxxx", kArchiveArc},
      {"arc squashed", "\x1A\x09xxxx", kArchiveArc},
      {"arc stored", "\x1A\x02xxxx", kArchiveExternal},
      {"arc other", "\x1A\x0Axxxx", kArchiveExternal},
      {"lzh", "xx-lh5-", kArchiveLzh},
      {"lzh cut short", "xx-l", kArchiveExternal},
      {"pak", "\x16", kArchivePak},
      {"arj", "\x60\xEAxxxx", kArchiveArj},
      {"text", "hello world", kArchiveExternal},
      {"empty", "", kArchiveExternal},
  };
  for (const auto& c : cases) {
    // The file is called P.ARJ whatever it holds, so a zip or lzh result shows that the bytes
    // decide and not the extension.
    WriteFile(down_ + "P.ARJ", c.bytes);
    EXPECT_EQ(DetectArchiveType("P.ARJ", down_), c.type) << c.name;
  }
  // A file that is not there gives -1, unlike an empty one, which gives the external type.
  EXPECT_EQ(DetectArchiveType("MISSING.ZIP", down_), -1);
}

TEST_F(ArchivesTest, PlaceholdersInAnyCaseAreFilledAndQuoted) {
  struct Case {
    const char* command;
    std::string created;
  };
  const Case cases[] = {
      {"touch @IUPPER", work_ + "UPPER"},
      {"touch @ilower", work_ + "lower"},
      {"touch @F.upper", down_ + "PKT.upper"},
      {"touch @f.lower", down_ + "PKT.lower"},
  };
  // The quoting is tested only if the path holds a space: an unquoted path would then reach touch
  // as two words, and the expected file would not appear.
  ASSERT_NE(home_.find(' '), std::string::npos);
  for (const auto& c : cases) {
    gConfig.cfg.unpackCommand[kArchiveExternal].set(c.command);
    EXPECT_EQ(RunArchiver(ArchiveDirection::kUnpack, kArchiveExternal, "PKT", down_, work_, false),
              ArchiverRun::kDone)
        << c.command << Screens();
    EXPECT_TRUE(fs::exists(c.created)) << c.command;
  }
  EXPECT_NE(backend_.RowText(4).find("UnMashing Your Mail"), std::string::npos);
}

TEST_F(ArchivesTest, PackingSkipsBakFilesAndEmptiesTheDirectory) {
  std::string reply = work_ + "REPLY/";
  WriteFile(reply + "TEST.UPI", "index");
  WriteFile(reply + "OLD.BAK", "backup");
  EXPECT_EQ(RunArchiver(ArchiveDirection::kPack, kArchiveZip, "TEST.NEW", up_, reply, false),
            ArchiverRun::kDone)
      << Screens();
  // OLD.BAK is gone from the directory too, although the member list below shows that it was not
  // packed.
  EXPECT_TRUE(FilesIn(reply).empty());
  EXPECT_EQ(Members(up_ + "TEST.NEW"), std::vector<std::string>{"TEST.UPI"});
  // The blank before "Mashing" matters: without it the unpacking title, "UnMashing Your Mail",
  // would match as well.
  EXPECT_NE(backend_.RowText(4).find(" Mashing Your Mail "), std::string::npos);
}

TEST_F(ArchivesTest, FailedUnpackLeavesNothingBehind) {
  // Unpacks one file, then fails.
  gConfig.cfg.unpackCommand[kArchiveExternal].set("cp @F @I");
  WriteFile(down_ + "PKT", "x");
  // This run shows that the copy does land in the work directory, so the empty directory at the
  // end of the test is the result of cleaning up after the failure.
  ASSERT_EQ(RunArchiver(ArchiveDirection::kUnpack, kArchiveExternal, "PKT", down_, work_, false),
            ArchiverRun::kDone);
  EXPECT_FALSE(FilesIn(work_).empty());
  // cp copies PKT, misses its second source and ends with a failure status, so a file has already
  // been written when the run fails.
  gConfig.cfg.unpackCommand[kArchiveExternal].set("cp @F /nonexistent/file @I");
  // The report of the failure waits for a key, so the key has to be queued before the call.
  backend_.PushKeys("Enter");
  EXPECT_EQ(RunArchiver(ArchiveDirection::kUnpack, kArchiveExternal, "PKT", down_, work_, false),
            ArchiverRun::kFailed);
  EXPECT_TRUE(FilesIn(work_).empty());
}

// The reply packet's two ends each name what went wrong, apart from a
// failed archiver and a packet that is not there.
TEST_F(ArchivesTest, ReplyPacketResultsNameWhatIsMissing) {
  testPacket.boardName = "TEST";
  const std::string reply = ReplyDirectory(testPacket);
  struct Case {
    const char* name;
    std::string packCommand;  // for the External type; empty: type -1
    ArchiveResult packed;
    ArchiveResult unpacked;
  };
  const Case cases[] = {
      {"no archive type", "", ArchiveResult::kNoArchive, ArchiveResult::kNoArchive},
      {"a packer that writes nothing", "true @F @I", ArchiveResult::kNoReplyPacket,
       ArchiveResult::kNoArchive},
      {"a failing packer", "false @F @I", ArchiveResult::kArchiverFailed,
       ArchiveResult::kNoArchive},
      {"a packet without the index", "cp @I @F", ArchiveResult::kDone,
       ArchiveResult::kMissingReplyIndex},
  };
  for (const Case& c : cases) {
    // A packet from an earlier round would hide that a packer wrote nothing.
    fs::remove(up_ + "TEST.NEW");
    ASSERT_TRUE(MakeReplyDirectory(testPacket));
    // Offline settings alone: a packet that holds no reply index.
    WriteFile(reply + "TEST.PDQ", "offline settings");
    testPacket.archiveType = c.packCommand.empty() ? -1 : kArchiveExternal;
    gConfig.cfg.packCommand[kArchiveExternal].set(c.packCommand);
    gConfig.cfg.unpackCommand[kArchiveExternal].set("cp @F @I");
    // The runner's report of a failed packer waits for a key.
    if (c.packed == ArchiveResult::kArchiverFailed) backend_.PushKeys("Enter");
    EXPECT_EQ(PackReplies(testPacket, "TEST.NEW"), c.packed) << c.name << Screens();
    // Takes what PackReplies has just left. In the first three cases there is no TEST.NEW, hence
    // kNoArchive. In the last one cp has turned TEST.PDQ, the single reply file, into the packet:
    // it unpacks, but brings no TEST.UPI.
    EXPECT_EQ(UnpackReplyPacket(testPacket, "TEST.NEW"), c.unpacked) << c.name << Screens();
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.name;
  }
}

// Forty equal lines of 45 bytes, 1800 in all, which compress well. The final newline lets a caller
// put the dot that ends a message on a line of its own.
std::string LongText() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "The quick brown fox jumps over the lazy dog.\n";
  return text;
}

struct Family {
  const char* archiver;
  int type;
  const char* unpacker;
};

// PacketHome is a test fixture already, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class RoundTripTest : public PacketHome, public ::testing::WithParamInterface<Family> {};

TEST_P(RoundTripTest, UnpacksPacksAndUpdatesTags) {
  const Family& f = GetParam();
  if (platform::FindOnPath(f.unpacker).empty()) GTEST_SKIP() << f.unpacker << " not installed";
  // The long message joins the two of the small packet, which gives the three FTI records counted
  // below.
  std::string packet = BuildPacketFile(
      std::string(kSmallPacket) + "msg from=\"C\" to=\"D\" subj=\"Long\"\n" + LongText() + ".\n",
      "TEST.MO1", f.archiver);
  testPacket.boardName = "TEST";
  testPacket.packetFile = "TEST.MO1";
  ASSERT_EQ(UnpackMailPacket(testPacket, "TEST.MO1"), ArchiveResult::kDone) << Screens();
  EXPECT_EQ(testPacket.archiveType, f.type);
  std::string fti = platform::ResolveCase(work_ + "TEST.FTI");
  ASSERT_FALSE(fti.empty());
  EXPECT_EQ(fs::file_size(fti), 3 * kFtiRecordSize);

  if (gConfig.cfg.packCommand[f.type].str().empty()) return;  // no packer for this family

  std::string reply = ReplyDirectory(testPacket);
  ASSERT_TRUE(MakeReplyDirectory(testPacket));
  // Long enough for every packer to compress: a stored first member would
  // make the ARC signature unrecognisable.
  WriteFile(reply + "TEST.UPI", ReplyIndexNaming({"TEST1.MSG"}, 8));
  WriteFile(reply + "TEST1.MSG", LongText());
  WriteFile(reply + "OLD.BAK", "backup");
  ASSERT_EQ(PackReplies(testPacket, "TEST.NEW"), ArchiveResult::kDone) << Screens();
  // A successful pack removes the folder, so the files read from it after the next call have come
  // out of the packet.
  EXPECT_FALSE(fs::exists(reply));
  ASSERT_EQ(UnpackReplyPacket(testPacket, "TEST.NEW"), ArchiveResult::kDone) << Screens();
  EXPECT_EQ(ReadFile(platform::ResolveCase(reply + "TEST1.MSG")), LongText());
  EXPECT_TRUE(platform::ResolveCase(reply + "OLD.BAK").empty());

  std::string marked = ReadFile(fti);
  // The attributes lie low byte first, so the upper half of msgRead belongs in the second byte. No
  // record offset is added, which marks the first message, and its other bits are kept.
  marked[kFtiAttributesOffset + 1] |= static_cast<char>(msgRead >> 8);
  WriteFile(fti, marked);
  ASSERT_TRUE(UpdatePacketTags(testPacket, packet, fti)) << Screens();
  // Unpacking again replaces the marked copy in the work directory by the packet's own, so the
  // comparison fails if UpdatePacketTags did not store the mark.
  ASSERT_EQ(UnpackMailPacket(testPacket, "TEST.MO1"), ArchiveResult::kDone);
  EXPECT_EQ(ReadFile(platform::ResolveCase(work_ + "TEST.FTI")), marked);
}

INSTANTIATE_TEST_SUITE_P(Families, RoundTripTest,
                         ::testing::Values(Family{"zip", kArchiveZip, "unzip"},
                                           Family{"arj", kArchiveArj, "arj"},
                                           Family{"arc", kArchiveArc, "arc"},
                                           Family{"lzh", kArchiveLzh, "lhasa"}),
                         [](const auto& test) { return std::string(test.param.archiver); });

}  // namespace
