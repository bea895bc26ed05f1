// Quoting a text in any character set: the quote is CP437, as the reply
// is, and a text quotes as its CP437 twin does.
#include <gtest/gtest.h>

#include <string>

#include "config/reader_config.h"
#include "reader/message_text.h"
#include "reply/compose_reply.h"
#include "reply/quote.h"
#include "support/files.h"
#include "support/run_state.h"
#include "support/scratch_dir.h"

namespace {

// Builds a message from raw bytes, with zero bytes after the text that textLength leaves out: 10
// bytes of text get a buffer of 11, an empty text one of 4. The line table comes last because it
// must describe the decoded text. The check is an EXPECT since a fatal assertion needs a function
// returning void.
MessageText Decoded(const std::string& raw) {
  MessageText m;
  m.text.assign(raw.begin(), raw.end());
  m.text.resize(std::max<size_t>(raw.size() + 1, 4), 0);
  m.textLength = static_cast<int32_t>(raw.size());
  m.header.textLength = m.textLength;
  EXPECT_TRUE(DecodeMessageText(m, false));
  BuildLineTable(m);
  return m;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(QuoteCharsetTest, ATextQuotesAsItsCp437TwinDoes) {
  ResetRunState();
  gConfig.cfg.quoteHeader.set("@F wrote:");
  // The six repeats make 144 characters, which are 174 bytes in UTF-8. The quote has to be
  // wrapped, and a width counted in UTF-8 bytes would break it at other words.
  const std::string utf8Words =
      Repeat("J\xC3\xB6rg M\xC3\xBCller gr\xC3\xBC\xC3\x9Ft K\xC3\xB6ln. ", 6);
  const std::string cp437Words = Repeat("J\x94rg M\x81ller gr\x81\xE1t K\x94ln. ", 6);
  // The literal is split after \x01 because the C of CHRS would be read as another hex digit.
  const std::string utf8 =
      "\x01"
      "CHRS: UTF-8 4\r\n" +
      utf8Words + "\r\n\x01PATH: 1/2\r\n";
  const std::string cp437 = cp437Words + "\r\n";
  const std::string latin1 =
      "\x01"
      "CHRS: LATIN-1 2\r" +
      Repeat("J\xF6rg M\xFCller gr\xFC\xDFt K\xF6ln. ", 6) + "\r";
  ScratchDir dir("kestrel_quote_charset_");
  FtiRecord header;
  header.from.set("J\x94rg M\x81ller");
  std::string twin;
  // The CP437 text must come first: its quote becomes the twin that the others are compared with.
  // The UTF-8 text also has a PATH control line, which must not appear in the quote.
  for (const std::string& raw : {cp437, utf8, latin1}) {
    MessageText m = Decoded(raw);
    std::string path = dir.path() + "Q";
    ASSERT_TRUE(WriteQuoteFile(path, m, header));
    std::string quoted = ReadFile(path);
    if (twin.empty()) twin = quoted;
    EXPECT_EQ(quoted, twin);
  }
  EXPECT_EQ(twin.substr(0, 20), "J\x94rg M\x81ller wrote:\r\n");
  EXPECT_NE(twin.find(" JM> J\x94rg M\x81ller gr\x81\xE1t K\x94ln."), std::string::npos) << twin;
}

TEST(QuoteCharsetTest, TheAnsweredHeaderIsCp437) {
  MessageText m = Decoded(
      "\x01"
      "CHRS: UTF-8 4\rHallo\r");
  m.header.from.set("J\xC3\xB6rg");
  m.header.subject.set(
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC");
  FtiRecord answered = AnsweredHeader(&m);
  EXPECT_EQ(answered.from.str(), "J\x94rg");
  EXPECT_EQ(answered.subject.str(),
            "Re: Gr\x81\xE1"
            "e ?");
}

}  // namespace
