/*
 * Runs the archive commands end to end: packets are built from short board scripts, archived, and
 * then searched. The checks compare captured output and return codes. Each test starts from a
 * configuration saved by the fixture, whose path is handed to both commands.
 */
#include "archive/archive_command.h"

#include <gtest/gtest.h>

#include "kit/packet_builder.h"
#include "packet/packet_home.h"

namespace {

// Two messages on one board, only one of them from John, so a sender query and a board query give
// different results.
constexpr const char* kBoardOne = R"(board ONE
area 1 GENERAL "General"
msg from="John Q Public" to="All" subj="Lunch plans" date="02 Mar 26  12:00:00" num=4
Shall we have lunch?
.
msg from="Ann" to="All" subj="Other" date="03 Mar 26  12:00:00" num=5
Nothing.
.
)";
constexpr const char* kBoardTwo = R"(board TWO
area 3 CHAT "Chat"
msg from="John Q Public" to="All" subj="Lunch again" date="05 Mar 26  12:00:00" num=9
Lunch, once more.
.
)";

class ArchiveCommandTest : public PacketHome {
 protected:
  // The base set-up has to run first. The assertion ends the set-up early if the configuration
  // cannot be saved, since the commands are given its path.
  void SetUp() override {
    PacketHome::SetUp();
    ASSERT_TRUE(SaveConfiguration());
    config_ = gConfig.configPath;
  }
  // Returns what was printed and hands the result code back through the pointer, so a test can
  // check both.
  std::string Search(const std::string& query, int* code) {
    testing::internal::CaptureStdout();
    *code = RunArchiveSearch(config_, query);
    return testing::internal::GetCapturedStdout();
  }
  std::string config_;
};

TEST_F(ArchiveCommandTest, PacketsGoInAndTheSearchPrintsTheirHits) {
  std::string one = BuildPacketFile(kBoardOne, "ONE.MO1");
  std::string two = BuildPacketFile(kBoardTwo, "TWO.TU1", "arj");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunArchivePackets(config_, {one, two}), 0);
  std::string report = testing::internal::GetCapturedStdout();
  EXPECT_NE(report.find("ONE.MO1: 2 messages archived, 0 already there"), std::string::npos)
      << report;
  EXPECT_NE(report.find("TWO.TU1: 1 messages archived, 0 already there"), std::string::npos)
      << report;

  int code = -1;
  // Hits come newest first, across boards: 5 March precedes 2 March although board ONE was
  // archived first.
  EXPECT_EQ(Search("from:\"John Q\" lunch", &code),
            "2026-03-05 12:00\tTWO\t3\t9\tJohn Q Public\tLunch again\n"
            "2026-03-02 12:00\tONE\t1\t4\tJohn Q Public\tLunch plans\n");
  EXPECT_EQ(code, 0);
  // The board name matches in lower case too.
  EXPECT_EQ(Search("board:one", &code),
            "2026-03-03 12:00\tONE\t1\t5\tAnn\tOther\n"
            "2026-03-02 12:00\tONE\t1\t4\tJohn Q Public\tLunch plans\n");
  // No hits gives code 1, while a query whose date cannot be understood gives 2; both print
  // nothing to standard output.
  EXPECT_EQ(Search("zebra", &code), "");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Search("after:soon", &code), "");
  EXPECT_EQ(code, 2);

  // The same packet again adds nothing.
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunArchivePackets(config_, {one}), 0);
  report = testing::internal::GetCapturedStdout();
  EXPECT_NE(report.find("ONE.MO1: 0 messages archived, 2 already there"), std::string::npos)
      << report;
}

TEST_F(ArchiveCommandTest, APacketThatCannotBeReadIsNamedAndTheOthersGoIn) {
  std::string one = BuildPacketFile(kBoardOne, "ONE.MO1");
  WriteFile(down_ + "JUNK.MO1", "not an archive at all");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The good packet comes last, so its being archived shows that the two failures before it did
  // not end the run. The result is still 1.
  EXPECT_EQ(RunArchivePackets(config_, {down_ + "JUNK.MO1", down_ + "MISSING.MO1", one}), 1);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("JUNK.MO1: "), std::string::npos) << err;
  EXPECT_NE(err.find("MISSING.MO1: "), std::string::npos) << err;
  EXPECT_NE(out.find("ONE.MO1: 2 messages archived"), std::string::npos) << out;
}

TEST_F(ArchiveCommandTest, WithoutAnArchiveTheSearchSaysSo) {
  // Starts at -1, a value no check expects, so a code that was never set would show up. Nothing is
  // archived first, and the message is expected on standard error only.
  int code = -1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Search("lunch", &code), "");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("nothing has been archived yet"), std::string::npos) << err;
}

}  // namespace
