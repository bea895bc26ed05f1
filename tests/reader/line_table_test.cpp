/*
 * Checks how a message text is cut into shown lines of at most 80 columns, and how a line gets its
 * kind and colour. SetText loads a text into the global testArea and builds its line table; Lines,
 * ClassifyLine and LineColour then work from that table. A test therefore has to load its text
 * before it asks for lines, and loading the next text discards the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/reader_config.h"
#include "reader/line_breaks.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "support/run_state.h"

namespace {

// Loads a text as LoadMessageText leaves it: the text and one byte after.
void SetText(const std::string& text, char after = '\0') {
  // A fresh session keeps the text and table of the previous case out of this one.
  testArea = AreaSession{};
  testArea.message.text.assign(text.begin(), text.end());
  testArea.message.text.push_back(static_cast<uint8_t>(after));
  while (testArea.message.text.size() < 4) testArea.message.text.push_back(0);
  // The length counts the text alone, so the byte after it and the NULs that pad the buffer to
  // four bytes lie beyond the end.
  testArea.message.header.textLength = static_cast<int32_t>(text.size());
  BuildLineTable(testArea.message);
}

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int k = 0; k < testArea.message.lineCount(); ++k)
    lines.push_back(ShownLine(testArea.message, k));
  return lines;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct LineCase {
  const char* name;
  std::string text;
  // Lines as shown, without line ends and hidden bytes; an empty list also demands an empty table.
  std::vector<std::string> lines;
};

TEST(LineTable, BreaksTextsIntoShownLines) {
  const std::string x100(100, 'x');
  // A wrap falls on the last blank within the 80 columns, and that blank is dropped. Ten times
  // "abcdefgh " has blanks at columns 71 and 80, counted from 0; the ninth word fills columns 72
  // to 79, but its blank lies outside, so the line ends at 71 and the word moves down. An LF takes
  // no column and is no place to wrap: "two\none" counts as the one word "twoone".
  const std::vector<LineCase> cases = {
      {"empty", "", {}},
      {"one byte", "a", {}},
      {"two bytes", "ab", {"ab"}},
      {"CR", "ab\rcd", {"ab", "cd"}},
      {"CR LF", "ab\r\ncd", {"ab", "cd"}},
      {"CR soft CR",
       "ab\r\x8d"
       "cd",
       {"ab", "cd"}},
      {"LF alone runs on", "ab\ncd\nef", {"abcdef"}},
      {"soft CR alone runs on",
       "ab\x8d"
       "cd",
       {"abcd"}},
      {"0xFF not shown",
       "a\xff"
       "b",
       {"ab"}},
      {"first blank dropped", " first", {"first"}},
      {"blanks after a hard end shown", "a\r  b", {"a", "  b"}},
      {"CR LF at the end", "ab\r\n", {"ab"}},
      {"two CRs", "\r\r", {"", ""}},
      {"100 letters", x100, {std::string(80, 'x'), std::string(20, 'x')}},
      {"200 letters",
       std::string(200, 'y'),
       {std::string(80, 'y'), std::string(80, 'y'), std::string(40, 'y')}},
      {"word wraps at the last blank",
       Repeat("abcdefgh ", 10),
       {Repeat("abcdefgh ", 7) + "abcdefgh", "abcdefgh abcdefgh "}},
      {"long word after a short one",
       "ab " + x100,
       {"ab", std::string(80, 'x'), std::string(20, 'x')}},
      {"80 letters, then a hidden byte", Repeat("word\n", 20), {Repeat("word", 20), ""}},
      {"LF paragraph with blanks",
       Repeat("one two\n", 12),
       {Repeat("one two", 10) + "one", "twoone two"}},
  };
  for (const LineCase& c : cases) {
    SetText(c.text);
    EXPECT_EQ(Lines(), c.lines) << c.name;
    if (!c.lines.empty()) {
      // The table holds the line starts and a closing end offset, so even a single line needs two
      // entries.
      ASSERT_GE(testArea.message.lineTable.size(), 2u) << c.name;
      EXPECT_EQ(testArea.message.lineTable.front(), 0) << c.name;
    } else {
      EXPECT_TRUE(testArea.message.lineTable.empty()) << c.name;
    }
  }
}

TEST(LineTable, BreaksDecodedTextsByColumns) {
  const std::string o = "\xC3\xB6";         // two bytes, one column
  const std::string e = "\xD1\x8D";         // its second byte is the soft CR's
  const std::string wide = "\xE4\xB8\xAD";  // three bytes, two columns
  // The limit counts columns, not bytes. Nineteen groups of three letters and a blank take 76
  // columns, three more letters make 79, and the blank in the 80th is where the line wraps,
  // leaving five groups. After 79 letters a wide character would need columns 80 and 81, so it
  // moves down whole.
  const std::vector<LineCase> cases = {
      {"80 columns of two-byte letters", Repeat(o, 100), {Repeat(o, 80), Repeat(o, 20)}},
      {"word wrap counts columns",
       Repeat(o + o + o + " ", 25),
       {Repeat(o + o + o + " ", 19) + o + o + o, Repeat(o + o + o + " ", 5)}},
      {"a wide character that does not fit starts the next line",
       std::string(79, 'x') + wide + "y",
       {std::string(79, 'x'), wide + "y"}},
      {"wide characters fill 40 to a line", Repeat(wide, 50), {Repeat(wide, 40), Repeat(wide, 10)}},
      {"a continuation byte 0x8D is no soft CR", e + e + "\r" + e, {e + e, e}},
      {"a kludge line shows its mark", "\x01MSGID: 1\rtext", {"@MSGID: 1", "text"}},
  };
  for (const LineCase& c : cases) {
    SetText(c.text);
    EXPECT_EQ(Lines(), c.lines) << c.name;
  }
}

TEST(LineTable, HardLineEndStartsTheNextLine) {
  SetText("ab\r\ncd");
  ASSERT_EQ(testArea.message.lineCount(), 2);
  // The lines read the pair exchanged, so that the CR begins the second
  // line; the text itself stays as it was read.
  EXPECT_EQ(LineByte(testArea.message, testArea.message.lineTable[1]), 0x0D);
  // In the text the CR is byte 2 and the LF byte 3; read exchanged, the LF closes the first line
  // and the second starts at byte 3.
  EXPECT_EQ(LineByte(testArea.message, 2), 0x0A);
  const std::vector<uint8_t>& t = testArea.message.text;
  EXPECT_EQ(std::string(t.begin(), t.begin() + 6), "ab\r\ncd");
}

TEST(LineTable, TextAsReadExchangesEveryPair) {
  struct Case {
    std::string text, asRead;  // with the byte after the text
  };
  // The explicit sizes keep the closing NUL, which a plain literal would lose. The last byte of
  // each string is the one after the text, hence the length of size minus one below.
  const Case cases[] = {
      {std::string("ab\r\ncd\0", 7), std::string("ab\n\rcd\0", 7)},
      {std::string("\r\x8d\r\r\n", 5), std::string("\x8d\r\r\n\r", 5)},
      {std::string("ab\r\n", 4), std::string("ab\n\r", 4)},  // the pair reaches the byte after
      {std::string("a\n\rb", 4), std::string("a\n\rb", 4)},
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.text.data());
    std::vector<uint8_t> read = TextAsRead(bytes, static_cast<int32_t>(c.text.size()) - 1);
    EXPECT_EQ(std::string(read.begin(), read.end()), c.asRead) << c.text;
  }
}

TEST(LineTable, PairAcrossTheEndStaysInsideTheBuffer) {
  SetText("ab\r", '\n');
  EXPECT_EQ(Lines(), std::vector<std::string>{"ab"});
  // The CR is the last byte of the text and its LF is the byte after. The table still ends at 3,
  // the text's length, and the buffer does not grow.
  EXPECT_EQ(testArea.message.lineTable, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(testArea.message.text.size(), 4u);
}

TEST(LineTable, NoShownLineIsLongerThan80) {
  std::string text;
  // A blank at every seventh byte gives places to wrap; the runs of q and z have none and must be
  // cut at 80.
  for (int i = 0; i < 400; ++i) text += static_cast<char>(i % 7 == 0 ? ' ' : 'a' + i % 26);
  text += std::string(170, 'q') + "\r\n" + Repeat("\x8d\n\xff", 50) + std::string(90, 'z');
  SetText(text);
  ASSERT_GT(testArea.message.lineCount(), 3);
  for (const std::string& line : Lines()) EXPECT_LE(line.size(), 80u) << line;
}

TEST(LineTable, LengthNeverExceedsTheBuffer) {
  testArea = AreaSession{};
  testArea.message.text = {'a', 'b', 'c', 0};
  // Set by hand, as SetText would store the true length. Of the four bytes the last is the one
  // after the text, so 1000 is cut to 3.
  testArea.message.header.textLength = 1000;
  BuildLineTable(testArea.message);
  EXPECT_EQ(testArea.message.textLength, 3);
  EXPECT_EQ(Lines(), std::vector<std::string>{"abc"});
}

TEST(LineTable, FreeReleasesTextAndLines) {
  SetText("ab\rcd");
  FreeLineTable(testArea.message);
  EXPECT_EQ(testArea.message.lineCount(), 0);
  EXPECT_TRUE(testArea.message.text.empty());
}

struct ColourCase {
  const char* name;
  std::string text;
  int line;
  LineKind kind;
};

TEST(LineColour, ClassifiesByTheFirstCharacters) {
  // A quote mark wins over a tear or origin, and counts at index 4 ("  AB>") but not at 6
  // ("123456>"). Tears and signatures need a hard line end before them; quotes do not. After CR LF
  // the line begins with the exchanged CR, which must not hide the origin.
  const std::vector<ColourCase> cases = {
      {"plain", "Hello there", 0, LineKind::kText},
      {"tear after hard end", "Hi\r--- tear", 1, LineKind::kTear},
      {"tilde tear", "Hi\r~~~ tear", 1, LineKind::kTear},
      {"tear as first line", "--- first", 0, LineKind::kText},
      {"origin", "Hi\r * Origin: Board (1:2/3)", 1, LineKind::kOrigin},
      {"origin after CR LF", "Hi\r\n * Origin: Board", 1, LineKind::kOrigin},
      {"quoted origin", "Hi\rAB> * Origin: Board", 1, LineKind::kQuote},
      {"quoted tear", "Hi\r--->", 1, LineKind::kQuote},
      {"quote prefix", "Hi\r  AB> said", 1, LineKind::kQuote},
      {"quote too far in", "Hi\r123456> x", 1, LineKind::kText},
      {"first line quote", " > quoted", 0, LineKind::kQuote},
      {"signature", "Hi\r... my sig", 1, LineKind::kSignature},
      {"dots without blank", "Hi\r...x", 1, LineKind::kText},
      {"signature not after hard end", "... sig", 0, LineKind::kText},
      {"short line", "Hi\r--", 1, LineKind::kText},
  };
  gConfig = ConfigState{};
  auto& c = gConfig.colours.bytes;
  c[kTextColour] = 1, c[kQuoteColour] = 2, c[kSignatureColour] = 3, c[kTearColour] = 4,
  c[kOriginColour] = 5;
  // Indexed by the value of LineKind, so the order has to follow that enum: text, quote,
  // signature, tear, origin.
  const Attr colourOf[] = {1, 2, 3, 4, 5};
  for (const ColourCase& k : cases) {
    SetText(k.text);
    ASSERT_GT(testArea.message.lineCount(), k.line) << k.name;
    EXPECT_EQ(ClassifyLine(testArea.message, k.line), k.kind) << k.name;
    EXPECT_EQ(LineColour(testArea.message, k.line), colourOf[static_cast<int>(k.kind)]) << k.name;
  }
}

}  // namespace
