/*
 * Checks how an answered message turns into quoted reply text. The sender's name gives the
 * initials prefix, the old subject gives the new one, and a template with @ macros is filled from
 * the message header. QuoteLines splits and prefixes the body, and QuoteFileText puts the expanded
 * header in front of that result. The functions are called directly with fixed input, so no test
 * depends on another.
 */
#include "reply/quote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDog = "The quick brown fox jumps over the lazy dog.";
// Six characters with its blanks, so a quoted line of 71 text characters is 77 wide.
const std::string P = " JQP> ";

std::string Quote(const std::string& text) {
  return QuoteLines(reinterpret_cast<const uint8_t*>(text.data()),
                    static_cast<int32_t>(text.size()), P);
}

TEST(QuotePrefixTest, InitialsOfTheFirstFourWords) {
  struct Case {
    const char* author;
    const char* prefix;
  };
  // Initials keep their letter case, and runs of blanks count as one gap. The fifth word of "Anne
  // Bea Cara Dee Eve" adds nothing, and an empty name still gives the mark.
  const Case cases[] = {
      {"John Q Public", " JQP> "},  {"SYSOP", " S> "}, {"Anne Bea Cara Dee Eve", " ABCD> "},
      {"  two   blanks ", " tb> "}, {"", " > "},       {"jane doe", " jd> "},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotePrefix(c.author), c.prefix) << c.author;
}

TEST(ReplySubjectTest, ReGoesInFrontOnce) {
  struct Case {
    std::string subject, reply;
  };
  // "Re: " adds 4 characters: a subject of 66 becomes 70 and gets it, one of 67 would become 71
  // and stays as it is. The colon decides whether a subject already is a reply, so a plain "Re"
  // gets the prefix.
  const Case cases[] = {
      {"Lunch", "Re: Lunch"},
      {"re: lunch", "re: lunch"},
      {"RE:lunch", "RE:lunch"},
      {"Re", "Re: Re"},
      {"", "Re: "},
      {std::string(66, 's'), "Re: " + std::string(66, 's')},
      {std::string(67, 's'), std::string(67, 's')},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplySubject(c.subject), c.reply) << c.subject;
}

TEST(QuoteHeaderTest, MacrosInAnyCaseInOnePass) {
  FtiRecord h;
  // The sender's name holds a macro itself. It must come out as typed, since text put in for @F is
  // not expanded again.
  h.from.set("Ann @T");
  h.to.set("Bob");
  h.date.set("01-02-93");
  h.subject.set("Re: Lunch");
  EXPECT_EQ(ExpandQuoteHeader("@F to @t on @D: @s@N@x", h),
            "Ann @T to Bob on 01-02-93: Re: Lunch\n@x");
  EXPECT_EQ(ExpandQuoteHeader("100% @", h), "100% @");
}

TEST(QuoteHeaderTest, ALongExpansionIsCut) {
  FtiRecord h;
  h.subject.set(std::string(71, 's'));
  // Five subjects give up to 355 characters, enough to pass the limit, and the result stops at
  // exactly kMaxQuoteHeader.
  std::string expanded = ExpandQuoteHeader("@S@S@S@S@S", h);
  EXPECT_EQ(expanded, std::string(kMaxQuoteHeader, 's'));
}

TEST(QuoteLinesTest, SplitsAndPrefixesAsTheAnsweredTextRuns) {
  struct Case {
    const char* what;
    std::string text, quote;
  };
  const std::string end = "\r\n\r\n";
  // 4 + 70 + 4 = 78 characters, one more than a prefixed line may have, so wrapping it would show.
  const std::string quoted78 = "JQ> " + std::string(70, 'w') + " end";
  // kDog has 44 characters. With a blank and "The quick brown fox jumps" (25) the line reaches 70,
  // and " over" would make it 75, past the limit of 71, so "over" starts the next line.
  const Case cases[] = {
      {"short lines", "Hello there\rSecond line\r",
       P + "Hello there\r\n" + P + "Second line\r\n" + end},
      {"a first blank is not quoted", " Hello\r", P + "Hello\r\n" + end},
      {"a wrapped paragraph flows on past its line end", kDog + " " + kDog + "\rNext\r",
       P + kDog + " The quick brown fox jumps\r\n" + P + "over the lazy dog. Next\r\n" + end},
      {"an already quoted line is neither prefixed nor wrapped", quoted78 + "\r",
       quoted78 + "\r\n" + end},
      {"a quote mark on the next line does not count", "Hi\r> quoted\r",
       P + "Hi\r\n> quoted\r\n" + end},
      {"a word of 100 letters", std::string(100, 'a'),
       P + std::string(71, 'a') + "\r\n" + P + std::string(29, 'a') + "\r\n" + end},
      {"an empty line after a wrap is joined away", kDog + " " + kDog + "\r\rSecond para\r",
       P + kDog + " The quick brown fox jumps\r\n" + P + "over the lazy dog. \r\n" + P +
           "Second para\r\n" + end},
      {"an empty line between short paragraphs stays, unprefixed", "One\r\rTwo\r",
       P + "One\r\n\r\n" + P + "Two\r\n" + end},
      {"line feeds and soft returns are dropped", "Hel\x8Dlo\nX\r", P + "HelloX\r\n" + end},
      {"blanks after a line end shrink to one", "A\r   B\r", P + "A\r\n" + P + "B\r\n" + end},
      {"a line the split let run wider gets no prefix on top",
       std::string(71, 'a') + "bcdefgJ>" + std::string(100, 'x') + "\r",
       P + std::string(71, 'a') + "\r\n" + "bcdefgJ>" + std::string(74, 'x') + "\r\n" + P +
           std::string(26, 'x') + " \r\n" + end},
      {"one byte", "x", ""},
      {"no text", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.text), c.quote) << c.what;
}

TEST(QuoteLinesTest, NoQuotedLineIsWiderThanItsWidth) {
  std::string text;
  // Words of 1 to 13 letters, with a line end before every seventh, bring the split to many
  // different columns.
  for (int i = 0; i < 60; ++i)
    text += (i % 7 == 0 ? "\r" : "") + std::string(i % 13 + 1, 'x') + " ";
  std::string quote = Quote(text);
  size_t start = 0;
  while (start < quote.size()) {
    size_t end = quote.find("\r\n", start);
    // The last line must end in CR LF too; without this stop, npos would spoil the width and the
    // next start.
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - start, P.size() + 71) << quote.substr(start, end - start);
    start = end + 2;
  }
}

TEST(QuoteFileTextTest, HeaderThenTheQuotedLines) {
  const std::string header = " -=> Quoting John to Demo <=-\n";
  const std::string hello = "Hello\r";
  auto text = reinterpret_cast<const uint8_t*>(hello.data());
  EXPECT_EQ(QuoteFileText(header, text, 6, P),
            " -=> Quoting John to Demo <=-\r\n\r\n" + P + "Hello\r\n\r\n\r\n");
  // A length of 1 counts as no text: the header and its empty line remain, without the closing
  // empty lines.
  EXPECT_EQ(QuoteFileText(header, text, 1, P), " -=> Quoting John to Demo <=-\r\n\r\n");
}

}  // namespace
