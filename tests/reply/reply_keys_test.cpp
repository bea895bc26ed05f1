// R, E, Ins and Alt-A while an area is read, with the reply layer's hooks.
#include "reply/reply_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packet/fti_format.h"
#include "reader/gather.h"
#include "reader/read_area.h"
#include "reader/reader_hooks.h"
#include "reply/reply_formats.h"
#include "reply_fixture.h"

namespace {

// Runs the real reading loop over a small area on disk. SetUp writes the message index and the
// text file, Read plays a key script through the reader, and the tests then look at the files left
// behind.
class ReplyKeysTest : public ReplyTest {
 protected:
  void SetUp() override {
    ReplyTest::SetUp();
    testArea.hooks = ReplyHooks();
    gConfig.cfg.savePointersMode = kAskAlways;
    gConfig.cfg.quoteMode = kAskNever;
    SetEditor("printf 'Answer\\n' >> \"$1\"\n");
    // Two messages, the first signed.
    std::string fti, dat;
    const char* texts[] = {"Hello\r... Have a nice day\r", "Second\r"};
    for (int i = 0; i < 2; ++i) {
      FtiRecord h;
      h.msgNum = static_cast<uint16_t>(i + 1);
      h.from.set("John Q Public");
      h.to.set("Demo User");
      h.subject.set("Lunch");
      // The offset has to be taken before the text is appended: the first message starts at 0, the
      // second at 26, the length of the first text.
      h.textOffset = static_cast<int32_t>(dat.size());
      h.textLength = static_cast<int32_t>(std::string(texts[i]).size());
      dat += texts[i];
      std::string record(kFtiRecordSize, '\0');
      EncodeFtiRecord(h, reinterpret_cast<uint8_t*>(record.data()));
      fti += record;
    }
    WriteFile(dir_ + "WORK/TEST.FTI", fti);
    WriteFile(dir_ + "WORK/TEST.DAT", dat);
    area_.totalMessages = 2;
    area_.ftiOffset = 0;
  }
  void Read(const std::string& keys) {
    // Messages must be gathered before the area is read, and the keys queued beforehand, because
    // ReadArea returns only when the script has led it out.
    ASSERT_EQ(GatherMessages(testArea), 0);
    ASSERT_TRUE(Keys(keys)) << keys;
    ReadArea(testArea);
  }
  uint16_t StoredAttributes(int n) {
    std::string fti = ReadFile(dir_ + "WORK/TEST.FTI");
    size_t at = n * kFtiRecordSize + kFtiAttributesOffset;
    // The word is stored low byte first. The casts to uint8_t keep a byte of 0x80 or more from
    // being sign-extended into the other half.
    return static_cast<uint16_t>(static_cast<uint8_t>(fti[at]) |
                                 (static_cast<uint8_t>(fti[at + 1]) << 8));
  }
};

TEST_F(ReplyKeysTest, ASavedReplyMarksTheMessageReplied) {
  struct Case {
    const char* keys;
    bool replied;
    const char* text;
  };
  // The replying case has to stay last: the message index is not rewritten between cases, so its
  // mark would show up in later ones.
  const Case cases[] = {
      {"e Down Down Text:New F10 S Esc", false, "Answer\r\n"},
      {"r F10 K y Esc", false, nullptr},
      {"r F10 S Esc", true, "Answer\r\n"},
  };
  for (const Case& c : cases) {
    // Without this the next saved text would be numbered after the previous one and not be 12.001.
    std::filesystem::remove_all(dir_ + "WORK/REPLY");
    Read(c.keys);
    EXPECT_EQ((StoredAttributes(0) & msgReplied) != 0, c.replied) << c.keys << backend_.All();
    EXPECT_EQ(StoredAttributes(1) & msgReplied, 0) << c.keys;
    EXPECT_EQ(std::filesystem::exists(ReplyDir() + "12.001"), c.text != nullptr) << c.keys;
    if (c.text) {
      EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), c.text) << c.keys;
    }
  }
}

// Netmail is not marked replied: the door has no reply to link it to.
TEST_F(ReplyKeysTest, InANetmailAreaTheKeysWriteNetmail) {
  area_.areaFlags = 0x38;
  // One reply and one new message in the same visit give two netmail records; the other index is
  // still created, with its header alone.
  Read("r F10 S e Down Down Text:1:2/3 Down Text:New F10 S Esc");
  EXPECT_EQ(ReadFile(ReplyDir() + "TEST.NET").size(), 2 * kNetRecordSize) << backend_.All();
  EXPECT_EQ(ReadFile(Upi()).size(), kUpiHeaderSize);
  EXPECT_EQ(StoredAttributes(0) & msgReplied, 0);
}

TEST_F(ReplyKeysTest, AltAAdoptsTheSignatureLineShown) {
  Read("Alt-A Enter Esc");
  // The leading "... " is dropped and four blanks follow the text, so the stored line is as long
  // as the 19 characters shown.
  EXPECT_EQ(ReadFile(dir_ + "KSSIGS.TXT"), "Have a nice day    \n");
}

}  // namespace
