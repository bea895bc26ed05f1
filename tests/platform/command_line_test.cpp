/*
 * Checks how a command line written by a user becomes the words handed to a program, with no shell
 * in between. A line is first split at blanks outside quotes, then words with wildcards are
 * replaced by matching files. CommandLine joins both steps and lets code insert values that
 * neither step may touch. The tests that need files create them in a scratch directory, and the
 * one that sets HOME restores it.
 */
#include <filesystem>

#include "platform/process.h"
#include "platform/system.h"
#include "support/scratch_dir.h"

namespace {

using Words = std::vector<std::string>;

struct SplitCase {
  const char* line;
  Words words;
};

// Quotes do not end a word, so a"b c"d is the single word "ab cd". Each kind of quote protects the
// other kind inside it, empty quotes give an empty word, an unclosed quote runs to the end of the
// line, and a backslash is an ordinary character.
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
      {"vim -c 'set tw=72'", {"vim", "-c", "set tw=72"}},
      {"a'b \"c'd", {"ab \"cd"}},
      {"it\"'\"s", {"it's"}},
      {"'' x", {"", "x"}},
      {"cmd 'unterminated run", {"cmd", "unterminated run"}},
      {"", {}},
      {" \t ", {}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(platform::SplitCommandLine(c.line), c.words) << c.line;
  }
}

// An editor line: arguments split as a shell would, a program named from
// the home directory, and no shell between.
TEST(ProgramLineTest, ArgumentsAndTheHomeDirectory) {
  // The flag tells an unset HOME from an empty one, so the end of the test can remove the variable
  // instead of leaving it set to nothing.
  bool wasSet = false;
  const std::string oldHome = platform::GetEnv("HOME", &wasSet);
  platform::SetEnv("HOME", "/home/anne");
  struct Case {
    const char* line;
    Words words;
  };
  // The tilde is replaced only at the start of the program word, and only when it stands alone or
  // before a slash. "~anne/ed", a tilde in an argument, $HOME and backquotes all pass through as
  // written.
  const Case cases[] = {
      {"vim -c 'set tw=72'", {"vim", "-c", "set tw=72"}},
      {"~/bin/ed -x", {"/home/anne/bin/ed", "-x"}},
      {"  ~ arg", {"/home/anne", "arg"}},
      {"~anne/ed", {"~anne/ed"}},
      {"ed ~/notes", {"ed", "~/notes"}},
      {"ed 'a;b' $HOME `x`", {"ed", "a;b", "$HOME", "`x`"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ProgramLine(c.line).Words(), c.words) << c.line;
  if (wasSet) {
    platform::SetEnv("HOME", oldHome);
  } else {
    platform::UnsetEnv("HOME");
  }
}

// Words past the limit are dropped without an error: 25 words go in and w21 to w25 are lost. The
// second argument replaces the default limit of 20.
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
  // This directory fits *.REP by name but must not appear among the matches, which are files only.
  std::filesystem::create_directory(dir + "SUB.REP");
  // The first "*.REP" has no directory and is looked up in the current one; the test relies on
  // nothing matching there. A pattern without a match stays as it is. Letter case is ignored in
  // matching, so b.rep is found too.
  Words expanded = platform::ExpandWildcards(
      {"*.REP", "-j", dir + "*.REP", dir + "*.NONE", "plain", dir + "?.TXT"});
  EXPECT_EQ(expanded, (Words{"*.REP", "-j", dir + "A.REP", dir + "b.rep", dir + "*.NONE", "plain",
                             dir + "C.TXT"}));
  // As in DOS, *.* also takes a name without a dot. Matches sort by byte value, which puts
  // capitals before b.rep.
  EXPECT_EQ(platform::ExpandWildcards({"zip", dir + "*.*"}),
            (Words{"zip", dir + "A.REP", dir + "C.TXT", dir + "NODOT", dir + "b.rep"}));
}

TEST_F(ExpandWildcardsTest, ExpansionIsNotCutAtTwentyWords) {
  // Starting at 100 keeps all numbers three digits long, so the order by name is also the order by
  // number.
  for (int i = 0; i < 25; ++i) Write("R" + std::to_string(100 + i) + ".MSG");
  Words expanded = platform::ExpandWildcards({"zip", "-q", dir + "*.MSG"});
  ASSERT_EQ(expanded.size(), 27u);
  EXPECT_EQ(expanded[2], dir + "R100.MSG");
  EXPECT_EQ(expanded[26], dir + "R124.MSG");
}

using CommandLineTest = ScratchDirTest;

// Values put into a line stay single words that are never expanded; only
// the wildcards of the user's own text are.
TEST_F(CommandLineTest, LiteralValuesAreWordsOfTheirOwn) {
  // Some names really contain ? and *. Read as a pattern, "?1.WE1" would also match 01.WE1, and
  // "B*.WE1" would also match BOARD.WE1, so a literal that got expanded gives a different word
  // list.
  for (const char* name : {"01.WE1", "BOARD.WE1", "?1.WE1", "B*.WE1", "x*y/A.REP", "x*y/B.REP"})
    Write(name);
  struct Case {
    const char* what;
    platform::CommandLine line;
    Words words;
  };
  using platform::CommandLine;
  // One word may mix both kinds of text: after the literal "x*y/" the user's *.* expands, but the
  // star in the directory name is not treated as a pattern. Quotes and blanks inside a literal do
  // not split it either.
  const Case cases[] = {
      {"question mark",
       CommandLine("unzip -o ").Literal(dir + "?1.WE1").Text(" -d ").Literal(dir),
       {"unzip", "-o", dir + "?1.WE1", "-d", dir}},
      {"star", CommandLine("unzip ").Literal(dir + "B*.WE1"), {"unzip", dir + "B*.WE1"}},
      {"tab and newline",
       CommandLine("zip ").Literal("/d/a\tb\nc.WE1").Text(" x"),
       {"zip", "/d/a\tb\nc.WE1", "x"}},
      {"blank and quote", CommandLine("zip ").Literal("/d/a \"b.WE1"), {"zip", "/d/a \"b.WE1"}},
      {"joined to the user's text",
       CommandLine("lhasa xqfiw=").Literal("/a b/W*/").Text(" f"),
       {"lhasa", "xqfiw=/a b/W*/", "f"}},
      {"the user's wildcard after a literal directory",
       CommandLine("zip -j ").Literal(dir + "x*y/").Text("*.*"),
       {"zip", "-j", dir + "x*y/A.REP", dir + "x*y/B.REP"}},
      {"inside the user's quotes",
       CommandLine("cmd \"").Literal("v w").Text("\" end"),
       {"cmd", "v w", "end"}},
      {"empty value", CommandLine("cmd ").Literal("").Text(" end"), {"cmd", "", "end"}},
      {"the user's text still expands",
       CommandLine("ls " + dir + "?1.WE1"),
       {"ls", dir + "01.WE1", dir + "?1.WE1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line.Words(), c.words) << c.what;
}

// The shown line has no quotes around "/a b/X.NEW", so it is for reading; splitting it again would
// break that path in two.
TEST(CommandLineShownTest, ShowsTheLineAsWritten) {
  platform::CommandLine line("zip -j ");
  line.Literal("/a b/X.NEW").Text(" ").Literal("/w/R/").Text("*.*");
  EXPECT_EQ(line.Shown(), "zip -j /a b/X.NEW /w/R/*.*");
}

// The program's name uses the first of the twenty places, so the last value kept is v19.
TEST(CommandLineCutTest, LiteralWordsCountTowardsTheTwenty) {
  platform::CommandLine line("cmd");
  for (int i = 1; i <= 25; ++i) line.Text(" ").Literal("v" + std::to_string(i));
  Words words = line.Words();
  ASSERT_EQ(words.size(), 20u);
  EXPECT_EQ(words.back(), "v19");
}

}  // namespace
