/*
 * Runs raw message bytes through DecodeMessageBody and compares the text and the charset it
 * reports with a table. A second test gives IsControlLine single lines, the kind left out unless
 * withControlLines is set. The expected text is UTF-8, except that a soft CR stays the raw byte
 * 0x8D.
 */
#include "packet/message_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Charset;

struct BodyCase {
  const char* name;
  // Built from a plain literal, so a NUL byte in a new row would cut it short.
  std::string raw;
  bool withControlLines;
  Charset charset;
  std::string text;
};

TEST(MessageBody, PreparesTextsForReading) {
  // Where the text has CRs, a line runs through its CR and the LF after it opens the next line:
  // hiding the CHRS line in the first row leaves its LF before the text. Tab stops are eight
  // columns apart, counted in screen width: a two-column character is followed by six spaces, and
  // so is "ab" with a soft CR, which takes no column.
  const std::vector<BodyCase> cases = {
      {"UTF-8 by kludge, kludge hidden",
       "\x01"
       "CHRS: UTF-8 4\r\nGr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC\r\n",
       false, Charset::kUtf8,
       "\nGr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC\r\n"},
      {"kludges kept on request", "\x01MSGID: 1\rtext", true, Charset::kCp437,
       "\x01MSGID: 1\rtext"},
      {"CP866 by kludge",
       "\x01"
       "CHRS: CP866 2\r\x8F\xE0\xA8\xA2\xA5\xE2",
       false, Charset::kCp866, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"LATIN-1 by kludge",
       "\x01"
       "CHRS: LATIN-1 2\r\xC7"
       "a va",
       false, Charset::kLatin1,
       "\xC3\x87"
       "a va"},
      {"kludges and SEEN-BY among the lines",
       " Hello\r\n\x01MSGID: 2:1/2 3\r\n--- \r\nSEEN-BY: 1/2 3\r\n\x01PATH: 1/2\r\n", false,
       Charset::kCp437, " Hello\r\n--- \r\n"},
      {"SEEN-BY kept on request", "a\rSEEN-BY: 1/2\r", true, Charset::kCp437, "a\rSEEN-BY: 1/2\r"},
      {"a line merely holding 0x01 stays", "a \x01 b\r", false, Charset::kCp437, "a \x01 b\r"},
      {"no kludge, valid UTF-8", "K\xC3\xB6ln\r", false, Charset::kUtf8, "K\xC3\xB6ln\r"},
      {"no kludge, CP437 box, soft CR kept", "\xC9\xCD\xBB\x8D\xFF", false, Charset::kCp437,
       "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\x8D\xFF"},
      {"LF-only lines end at LF", "first line\nsecond line\n", false, Charset::kCp437,
       "first line\rsecond line\r"},
      {"LF-only kludge hidden", "\x01MSGID: 1\nhello\n", false, Charset::kCp437, "hello\r"},
      {"LF kept where the text has CR", "a\nb\rc", false, Charset::kCp437, "a\nb\rc"},
      {"tab to the next stop", "a\tb\rabcdefgh\tc\r\tx", false, Charset::kCp437,
       "a       b\rabcdefgh        c\r        x"},
      {"tab after wide characters", "\xE4\xB8\xAD\t|", false, Charset::kUtf8,
       "\xE4\xB8\xAD      |"},
      {"tab after a soft CR", "ab\x8D\tc", false, Charset::kCp437, "ab\x8D      c"},
  };
  for (const BodyCase& c : cases) {
    MessageBody body = DecodeMessageBody(c.raw, c.withControlLines);
    EXPECT_EQ(body.charset, c.charset) << c.name;
    EXPECT_EQ(body.text, c.text) << c.name;
  }
}

TEST(MessageBody, TellsControlLines) {
  EXPECT_TRUE(IsControlLine("\x01MSGID: 1"));
  // The LF left from the CRLF before a line does not hide the 0x01.
  EXPECT_TRUE(IsControlLine("\n\x01PATH: 1/2"));
  EXPECT_TRUE(IsControlLine("SEEN-BY: 1/2"));
  EXPECT_FALSE(IsControlLine(" SEEN-BY: 1/2"));
  EXPECT_FALSE(IsControlLine("hello \x01"));
  EXPECT_FALSE(IsControlLine("\n"));
  EXPECT_FALSE(IsControlLine(""));
}

}  // namespace
