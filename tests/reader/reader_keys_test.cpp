// The reader's keys that reach over areas and the short keys of terminal
// readers: Tab to the next unread message, Q to leave, ? for the keys.
#include <string>
#include <vector>

#include "packet/packet_home.h"
#include "reader/read_area.h"

namespace {

using ReaderKeysTest = PacketHome;

constexpr const char* kThreeAreas = R"(board TEST
area 1 ONE "Area one"
msg from="A" to="B" subj="One-a" attr=1024
First.
.
msg from="A" to="B" subj="One-b"
Second.
.
msg from="A" to="B" subj="One-c" attr=1024
Third.
.
area 2 TWO "Area two"
msg from="A" to="B" subj="Two-a" attr=1024
Read before.
.
area 3 THREE "Area three"
msg from="A" to="B" subj="Three-a" attr=1024
Read before.
.
msg from="A" to="B" subj="Three-b"
Unread.
.
)";

// The subjects the reader showed, one for each wait with a message on
// screen that differs from the one before.
std::vector<std::string> SubjectsShown(const RecordingBackend& backend) {
  const std::vector<std::string> subjects = {"One-a", "One-b",   "One-c",
                                             "Two-a", "Three-a", "Three-b"};
  std::vector<std::string> shown;
  for (const std::string& screen : backend.screens)
    for (const std::string& s : subjects)
      if (screen.find("Subj: " + s) != std::string::npos && (shown.empty() || shown.back() != s))
        shown.push_back(s);
  return shown;
}

TEST_F(ReaderKeysTest, TabWalksTheUnreadMessagesOverTheAreas) {
  BuildPacketFile(kThreeAreas, "TEST.MO1");
  ASSERT_TRUE(OpenMailPacket(testPacket)) << Screens();
  backend_.screens.clear();
  // Into area one; Tab to One-b, to Three-b of area three; no more; Q out
  // of the reader, Esc out of the area list.
  ASSERT_TRUE(backend_.PushKeys("Enter Tab Tab Tab Q Esc Esc"));
  ReadMailPacket(testArea);
  EXPECT_EQ(SubjectsShown(backend_), (std::vector<std::string>{"One-a", "One-b", "Three-b"}))
      << Screens();
  EXPECT_TRUE(backend_.Showed("No unread messages left.")) << Screens();
}

TEST_F(ReaderKeysTest, QuestionMarkShowsTheKeysAndQLeaves) {
  BuildPacketFile(kThreeAreas, "TEST.MO1");
  ASSERT_TRUE(OpenMailPacket(testPacket)) << Screens();
  backend_.screens.clear();
  ASSERT_TRUE(backend_.PushKeys("Enter ? Esc q Esc"));
  ReadMailPacket(testArea);
  EXPECT_TRUE(backend_.Showed("Kestrel Message Command Keys")) << Screens();
  EXPECT_TRUE(backend_.Showed("<Tab> - Next Unread Message")) << Screens();
  EXPECT_EQ(SubjectsShown(backend_), std::vector<std::string>{"One-a"}) << Screens();
}

}  // namespace
