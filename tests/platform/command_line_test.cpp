#include <filesystem>

#include "platform/process.h"
#include "support/scratch_dir.h"

namespace {

using Words = std::vector<std::string>;

struct SplitCase {
  const char* line;
  Words words;
};

TEST(SplitCommandLineTest, SplitsAtBlanksAndJoinsQuotedRuns) {
  const SplitCase cases[] = {
      {"pkunzip -o BOARD.MO1 /work/", {"pkunzip", "-o", "BOARD.MO1", "/work/"}},
      {"  lead\tand\ttabs  \n", {"lead", "and", "tabs"}},
      {"a\nb", {"a", "b"}},
      {"zip \"/home/a b/BOARD.NEW\" x", {"zip", "/home/a b/BOARD.NEW", "x"}},
      {"lhasa xqfiw=\"/home/a b/WORK/\" f", {"lhasa", "xqfiw=/home/a b/WORK/", "f"}},
      {"a\"b c\"d", {"ab cd"}},
      {"cmd \"\" end", {"cmd", "", "end"}},
      {"cmd \"unterminated run", {"cmd", "unterminated run"}},
      {"back\\slash", {"back\\slash"}},
      {"", {}},
      {" \t ", {}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(platform::SplitCommandLine(c.line), c.words) << c.line;
  }
}

TEST(SplitCommandLineTest, KeepsTwentyWordsAtMost) {
  std::string line;
  for (int i = 1; i <= 25; ++i) line += "w" + std::to_string(i) + " ";
  Words words = platform::SplitCommandLine(line);
  ASSERT_EQ(words.size(), 20u);
  EXPECT_EQ(words.front(), "w1");
  EXPECT_EQ(words.back(), "w20");
  EXPECT_EQ(platform::SplitCommandLine("a b c", 2), (Words{"a", "b"}));
}

TEST(QuoteIfNeededTest, QuotesPathsWithBlanks) {
  EXPECT_EQ(platform::QuoteIfNeeded("/home/a/REPLY/"), "/home/a/REPLY/");
  EXPECT_EQ(platform::QuoteIfNeeded("/home/a b/REPLY/"), "\"/home/a b/REPLY/\"");
  EXPECT_EQ(platform::SplitCommandLine("zip " + platform::QuoteIfNeeded("/a b/X.NEW")),
            (Words{"zip", "/a b/X.NEW"}));
}

using ExpandWildcardsTest = ScratchDirTest;

TEST_F(ExpandWildcardsTest, ReplacesPatternsBySortedMatches) {
  Write("A.REP");
  Write("b.rep");
  Write("C.TXT");
  Write("NODOT");
  std::filesystem::create_directory(dir + "SUB.REP");
  Words expanded = platform::ExpandWildcards(
      {"*.REP", "-j", dir + "*.REP", dir + "*.NONE", "plain", dir + "?.TXT"});
  EXPECT_EQ(expanded, (Words{"*.REP", "-j", dir + "A.REP", dir + "b.rep", dir + "*.NONE", "plain",
                             dir + "C.TXT"}));
  EXPECT_EQ(platform::ExpandWildcards({"zip", dir + "*.*"}),
            (Words{"zip", dir + "A.REP", dir + "C.TXT", dir + "NODOT", dir + "b.rep"}));
}

TEST_F(ExpandWildcardsTest, ExpansionIsNotCutAtTwentyWords) {
  for (int i = 0; i < 25; ++i) Write("R" + std::to_string(100 + i) + ".MSG");
  Words expanded = platform::ExpandWildcards({"zip", "-q", dir + "*.MSG"});
  ASSERT_EQ(expanded.size(), 27u);
  EXPECT_EQ(expanded[2], dir + "R100.MSG");
  EXPECT_EQ(expanded[26], dir + "R124.MSG");
}

}  // namespace
