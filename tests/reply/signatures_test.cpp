/*
 * Checks how signature lines are found in a file, drawn at random, picked from a list, typed by
 * hand and appended to the file. A test writes a real file in its own directory, sets the mode in
 * gConfig, queues keys and then calls the code. What the user would have seen is read back from
 * the screens the backend recorded. Mode, file and testPacket carry over from one call to the next
 * inside a test, so the loops that look at screens clear them at the start of each round.
 */
#include "reply/signatures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "reply_fixture.h"

namespace {

class SignatureTest : public ReplyTest {
 protected:
  std::string SigFile() const { return dir_ + "KSSIGS.TXT"; }
  // Reads the candidates back through the index, so both the scan and the later fetch by position
  // are tested. The lines are copied out before the release, since the index works on a file it
  // holds open.
  std::vector<std::string> Candidates(const std::string& contents) {
    WriteFile(SigFile(), contents);
    SignatureIndex index;
    EXPECT_TRUE(LoadSignatureIndex(SigFile(), &index));
    std::vector<std::string> lines;
    for (size_t i = 0; i < index.positions.size(); ++i)
      lines.push_back(SignatureLineAt(index, i, kSignaturePiece));
    ReleaseSignatureIndex(&index);
    return lines;
  }
  // The keys are queued before the call because the code under test reads them while it runs. None
  // may be left over: a key still pending means a prompt closed early or never opened. An empty
  // script therefore also says that no key is wanted.
  std::string Get(const std::string& keys) {
    EXPECT_TRUE(Keys(keys)) << keys;
    std::string line = GetSignatureLine(testPacket);
    EXPECT_EQ(backend_.PendingKeys(), 0u) << keys;
    return line;
  }
  // Numbering starts at 1, so the candidate at index i reads "Line i+1".
  static std::string Numbered(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\n";
    return text;
  }
};

// A signature file of 2 GB (sparse: nothing but NULs, which are blanks, in
// one line) is read no further than its first megabyte: Save never waits
// for the rest. A candidate after the bound is not one.
TEST_F(SignatureTest, OnlyTheStartOfAHugeFileIsRead) {
  WriteFile(SigFile(), "First\n");
  // The new bytes read as NULs. The LL matters: 2 << 30 does not fit a 32-bit int.
  std::filesystem::resize_file(SigFile(), 2LL << 30);
  {
    // Opening with ios::in as well keeps the contents; ios::out alone would cut the file to
    // nothing.
    std::ofstream out(SigFile(), std::ios::binary | std::ios::in);
    out.seekp((2LL << 30) - 6);
    out << "Last\n";
  }
  SignatureIndex index;
  ASSERT_TRUE(LoadSignatureIndex(SigFile(), &index));
  ASSERT_EQ(index.positions.size(), 1u);
  // The file position tells how far the reading went. One piece beyond the limit is allowed for a
  // read that starts below it and ends past it.
  EXPECT_LE(std::ftell(index.file), kSignatureReadLimit + static_cast<long>(kSignaturePiece));
  ReleaseSignatureIndex(&index);
  gConfig.cfg.signatureFile.set(SigFile());
  // With a single candidate the draw has one possible outcome, whatever the random number is.
  EXPECT_EQ(RandomSignature(&testPacket.lastSignature), 0);
  EXPECT_EQ(testPacket.lastSignature, "First");
}

TEST_F(SignatureTest, WhichLinesAreCandidates) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string contents;
    Lines candidates;
  };
  // The letter changes exactly at the cut, 98 and 52 making 150, so a cut one place off would show
  // a wrong letter in one of the pieces.
  const std::string long150 = std::string(98, 'a') + std::string(52, 'b');
  // The two "Caf" rows expect the same bytes: the UTF-8 pair C3 A9 becomes 82, its code in the PC
  // character set, and a line already holding 82 is left as it is.
  const Case cases[] = {
      {"comments and blank lines",
       "; a comment\n\n   \nOne\n  ;also a comment\nTwo\n",
       {"One", "Two"}},
      {"blanks and control characters at the ends",
       " \t Have fun \r\n\x01 x\x02\n",
       {"Have fun", "x"}},
      {"a long line gives pieces of 98",
       long150 + "\n",
       {std::string(98, 'a'), std::string(52, 'b')}},
      {"a last line without its end", "One\nTwo", {"One", "Two"}},
      {"a line the user's editor wrote in UTF-8", "Caf\xC3\xA9 au lait\n", {"Caf\x82 au lait"}},
      {"a line in the PC character set", "Caf\x82 au lait\n", {"Caf\x82 au lait"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Candidates(c.contents), c.candidates) << c.what;
}

TEST_F(SignatureTest, OnlyTheFirstThousandCount) {
  std::vector<std::string> lines = Candidates(Numbered(1200));
  ASSERT_EQ(lines.size(), kMaxSignatures);
  EXPECT_EQ(lines.back(), "Line 1000");
}

TEST(DrawnSignatureTest, EveryLineCanBeDrawnAndNoneBeyond) {
  struct Case {
    size_t count;
    int r;
    size_t drawn;
  };
  // The rows agree with r * (count - 1) / 32767 rounded down. For three lines, 21845 * 2 / 32767
  // gives 1, 32766 still gives 1, and 32767 gives 2.
  const Case cases[] = {{3, 0, 0},     {3, 10922, 0}, {3, 10923, 0},
                        {3, 21845, 1}, {3, 21846, 1}, {3, 32766, 1},
                        {3, 32767, 2}, {1, 32767, 0}, {1000, 32767, 999}};
  for (const Case& c : cases) EXPECT_EQ(DrawnSignature(c.count, c.r), c.drawn) << c.r;
  std::vector<bool> seen(3);
  for (int r = 0; r <= 32767; ++r) {
    size_t i = DrawnSignature(3, r);
    // Stops the test here, because the next line would write outside the vector.
    ASSERT_LT(i, 3u);
    seen[i] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>(3, true));
}

TEST_F(SignatureTest, NoSignatureMode) {
  // The file has a candidate, so the empty result comes from the mode and not from a lack of
  // lines.
  WriteFile(SigFile(), "Cheers\n");
  gConfig.cfg.signatureMode = kSigNone;
  EXPECT_EQ(Get(""), "");
  EXPECT_TRUE(backend_.screens.empty());
}

TEST_F(SignatureTest, RandomDrawsACandidate) {
  gConfig.cfg.signatureMode = kSigRandom;
  WriteFile(SigFile(), "; comment\n\nOnly line\n");
  EXPECT_EQ(Get(""), "Only line");
  WriteFile(SigFile(), "; nothing to draw\n\n");
  EXPECT_EQ(Get(""), "");
  // 90 characters fit into one piece of the index, so the cut to kSignatureUsed is made on the
  // drawn line.
  WriteFile(SigFile(), std::string(90, 'x') + "\n");
  EXPECT_EQ(Get(""), std::string(kSignatureUsed, 'x'));
}

TEST_F(SignatureTest, AMissingFileIsReportedAndTheLineTyped) {
  // Both modes that need the file fall back to a typed line when it is missing.
  for (int mode : {kSigRandom, kSigPrompt}) {
    backend_.screens.clear();
    gConfig.cfg.signatureMode = mode;
    // A key closes the notice before its time.
    EXPECT_EQ(Get("Space Text:Typed Enter"), "Typed") << mode;
    EXPECT_TRUE(backend_.Showed("Error locating " + SigFile())) << backend_.All();
    EXPECT_TRUE(backend_.Showed("Please enter your Signature")) << backend_.All();
  }
}

TEST_F(SignatureTest, PromptPicksFromTheList) {
  gConfig.cfg.signatureMode = kSigPrompt;
  WriteFile(SigFile(), "First\n;comment\nSecond " + std::string(80, 'y') + "\n");
  // The comment is no list entry, so one Down reaches the second line. Of its 87 characters 70 are
  // used: "Second " is 7, and 63 y follow.
  EXPECT_EQ(Get("Down Enter"), "Second " + std::string(63, 'y'));
  std::string list = backend_.ScreenWith(" Choose a Signature ");
  EXPECT_NE(list.find(" Press F10 for Manual Entry "), std::string::npos) << list;
  // The list shows 69 characters of a line.
  EXPECT_NE(list.find("Second " + std::string(62, 'y') + " "), std::string::npos) << list;
  // One y more than the list has room for; finding it would mean the row was not cut.
  EXPECT_EQ(list.find("Second " + std::string(63, 'y')), std::string::npos) << list;

  // Esc: no line, and the next reply starts without one too.
  EXPECT_EQ(Get("Esc"), "");
  EXPECT_EQ(testPacket.lastSignature, "");
  EXPECT_EQ(Get("F10 Text:Manual F10"), "Manual");
}

TEST_F(SignatureTest, PromptPagesThroughFifteenAtATime) {
  gConfig.cfg.signatureMode = kSigPrompt;
  WriteFile(SigFile(), Numbered(40));
  struct Case {
    const char* keys;
    const char* line;
  };
  const Case cases[] = {
      {"PgDn Enter", "Line 16"},     {"PgDn PgDn Enter", "Line 31"},
      {"End Down Enter", "Line 16"}, {"PgDn Up Enter", "Line 15"},
      {"Ctrl-End Enter", "Line 40"}, {"Ctrl-End Ctrl-Home Enter", "Line 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.keys), c.line) << c.keys;
}

TEST_F(SignatureTest, PromptWithNoCandidateGivesNoLine) {
  gConfig.cfg.signatureMode = kSigPrompt;
  WriteFile(SigFile(), "; only comments\n\n");
  // A file without candidates gives an empty line and no prompt, unlike a missing file, where the
  // user is asked to type one.
  EXPECT_EQ(Get(""), "");
  EXPECT_FALSE(backend_.Showed(" Choose a Signature "));
}

TEST_F(SignatureTest, ManualEntryWithF9AddsTheLineToTheFile) {
  gConfig.cfg.signatureMode = kSigManual;
  WriteFile(SigFile(), "Old\n");
  EXPECT_EQ(Get("Text:Fresh F9"), "Fresh");
  EXPECT_EQ(ReadFile(SigFile()), "Old\nFresh\n");
  EXPECT_TRUE(backend_.Showed(" Adopting Signature ")) << backend_.All();
  EXPECT_EQ(Get("Text:Once Enter"), "Once");
  EXPECT_EQ(Get("Text:Gone Esc"), "");
  // Same contents as after F9: Enter used its line without storing it, and Esc dropped its line.
  EXPECT_EQ(ReadFile(SigFile()), "Old\nFresh\n");
}

TEST_F(SignatureTest, AdoptingAMessagesSignatureLine) {
  Keys("Enter");
  AdoptSignature("... Have a nice day", true);
  // The four characters of the leading "... " are gone and four blanks stand at the end, so the
  // stored text is as long as the one passed in.
  EXPECT_EQ(ReadFile(SigFile()), "Have a nice day    \n");
  std::string box = backend_.ScreenWith(" Adopting Signature ");
  EXPECT_NE(box.find("Have a nice day"), std::string::npos) << box;
  AdoptSignature(std::string(90, 'z'), false);
  EXPECT_EQ(ReadFile(SigFile()), "Have a nice day    \n" + std::string(75, 'z') + "\n");
}

TEST_F(SignatureTest, AFileThatCannotBeAppendedToIsReported) {
  // A fifo would hold the program up until something read it.
  std::filesystem::create_directory(dir_ + "DIR.TXT");
  int dosError = 0;
  // Must succeed, or the last name below would be free and the append would simply create a file
  // there.
  ASSERT_EQ(platform::RunChild({"mkfifo", dir_ + "FIFO.TXT"}, platform::RunOptions{}, &dosError),
            0);
  // A directory that does not exist, a name that is a directory, and a fifo.
  for (const char* name : {"none/KSSIGS.TXT", "DIR.TXT", "FIFO.TXT"}) {
    gConfig.cfg.signatureFile.set(dir_ + name);
    backend_.screens.clear();
    Keys("Enter");
    AdoptSignature("... Bye", true);
    EXPECT_TRUE(backend_.Showed("Error appending to Signature file, aborting.")) << name;
  }
}

TEST_F(SignatureTest, TheFileIsFoundInAnyLetterCase) {
  WriteFile(dir_ + "kssigs.txt", "Lower case\n");
  gConfig.cfg.signatureMode = kSigRandom;
  EXPECT_EQ(Get(""), "Lower case");
  Keys("Enter");
  AdoptSignature("Added", false);
  EXPECT_EQ(ReadFile(dir_ + "kssigs.txt"), "Lower case\nAdded\n");
  // The append went to the file found under the other spelling and made no second one beside it.
  EXPECT_FALSE(std::filesystem::exists(SigFile()));
}

}  // namespace
