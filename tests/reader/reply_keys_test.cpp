// The reader's reply keys reach the layer above through its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area_fixture.h"
#include "reader/reader_hooks.h"

namespace {

// The hooks are plain functions without access to the fixture, so they note their calls in a
// global that SetUp resets.
struct Calls {
  std::vector<std::string> made;
  // What ComposeHook returns: whether the message was saved.
  bool saved = true;
};
Calls gCalls;

bool ComposeHook(bool isReply) {
  gCalls.made.push_back(isReply ? "reply" : "new");
  return gCalls.saved;
}
void NetmailHook(bool isReply) {
  gCalls.made.push_back(isReply ? "netmail reply" : "new netmail");
}
void AdoptHook(const std::string& capture) {
  gCalls.made.push_back("adopt " + capture);
}

class ReplyKeysTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    gCalls = Calls{};
    gReaderHooks = {ComposeHook, NetmailHook, AdoptHook};
    // Set after the base class's SetUp, like the hooks, so that these values are in force when
    // Read runs.
    gConfig.cfg.savePointersMode = kAskAlways;
    std::vector<TestMessage> msgs(2);
    msgs[0].text = "Hello\r... Signed by me\r";
    msgs[1].num = 2;
    WriteArea(msgs);
  }
  void TearDown() override {
    // Hooks are global, so they are emptied here lest a later test call them.
    gReaderHooks = {};
    AreaTest::TearDown();
  }
  // The attribute word the FTI holds for message n of the area (0-based).
  uint16_t StoredAttributes(int n) {
    std::vector<uint8_t> fti = ReadBytes(PathOf("TEST.FTI"));
    // Records follow one another from the area's offset, so message n lies n record sizes further
    // on.
    size_t at = gPacket.currentArea->ftiOffset + n * kFtiRecordSize + kFtiAttributesOffset;
    // The word is stored low byte first.
    return static_cast<uint16_t>(fti[at] | (fti[at + 1] << 8));
  }
};

TEST_F(ReplyKeysTest, KeysAndTheHooksTheyCall) {
  struct Case {
    const char* keys;
    uint16_t areaFlags;
    std::vector<std::string> made;
  };
  // The flags 0x38 and 0x28 differ in the bit 0x10, and with it the same keys reach NetmailHook
  // instead of ComposeHook.
  const Case cases[] = {
      {"r", 0x28, {"reply"}},
      {"R", 0x28, {"reply"}},
      {"e E Ins", 0x28, {"new", "new", "new"}},
      {"r e", 0x38, {"netmail reply", "new netmail"}},
      {"Alt-A", 0x28, {"adopt ... Signed by me"}},
  };
  for (const Case& c : cases) {
    gCalls.made.clear();
    gPacket.currentArea->areaFlags = c.areaFlags;
    Read(std::string(c.keys) + " Esc");
    EXPECT_EQ(gCalls.made, c.made) << c.keys;
  }
}

TEST_F(ReplyKeysTest, ASavedReplyMarksTheMessageReplied) {
  gCalls.saved = false;
  // Three steps: a reply not saved leaves no mark, a saved new message leaves none either, and
  // only the saved reply marks message 0. Message 1 stays as it was.
  Read("r e Esc");
  EXPECT_EQ(StoredAttributes(0) & msgReplied, 0);
  gCalls.saved = true;
  Read("e Esc");
  EXPECT_EQ(StoredAttributes(0) & msgReplied, 0);
  Read("r Esc");
  EXPECT_EQ(StoredAttributes(0) & msgReplied, msgReplied);
  EXPECT_EQ(StoredAttributes(1) & msgReplied, 0);
}

TEST_F(ReplyKeysTest, KeysWithoutHooksDoNothing) {
  gReaderHooks = {};
  // With empty hooks the reader must pass over these keys and still take Esc.
  Read("r e Ins Alt-A Esc");
  EXPECT_TRUE(gCalls.made.empty());
  EXPECT_EQ(StoredAttributes(0) & msgReplied, 0);
}

}  // namespace
