/*
 * Round-trip tests of reply packets: WriteReplyFiles turns a ReplyPacketDescription into files in
 * a fresh temporary directory, and the kit's decoders read the two index files back field by
 * field. The message texts lie in files of their own, named in the index records. A second test
 * hands the decoders made-up byte strings and checks which sizes they accept.
 */
#include "kit/reply_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "kit/reply_decoder.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

class ReplyBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps simultaneous runs out of each other's directory. The path ends in a
    // slash because Read joins a file name straight onto it.
    dir_ =
        (fs::temp_directory_path() / ("kestrel_replies_" + std::to_string(std::random_device{}())))
            .string() +
        "/";
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(dir_ + name, &bytes)) << name;
    return bytes;
  }
  std::string dir_;
};

// What the reader's encoders write, the kit's own decoder reads back.
TEST_F(ReplyBuilderTest, TheDecoderReadsWhatTheEncodersWrote) {
  ReplyPacketDescription d;
  d.board = "B";
  BuiltReply reply;
  reply.record.from.set("Demo User");
  reply.record.to.set("John Q Public");
  reply.record.subject.set("Re: Lunch");
  reply.record.fileName.set("12.001");
  reply.record.echoTag.set("GENERAL");
  reply.record.flags = upiPrivate;
  reply.record.written = 0x5F000001;
  reply.text = "Hello\r\n";
  d.replies.push_back(reply);
  BuiltNetmail mail;
  mail.record.fromUserName.set("Demo User");
  mail.record.toUserName.set("Far Away");
  mail.record.subject.set("Hi");
  mail.record.destZone = 2, mail.record.destNet = 250, mail.record.destNode = 12;
  // A negative value, which comes back as -1 only if writer and decoder agree on the sign.
  mail.record.destPoint = -1;
  mail.record.attribute = netPrivate | netCrash;
  mail.record.fileName.set("3.001");
  mail.record.echoTag.set("NETMAIL");
  mail.text = "Far\r\n";
  d.netmails.push_back(mail);

  std::vector<std::string> files;
  std::string error;
  ASSERT_TRUE(WriteReplyFiles(d, dir_, &files, &error)) << error;
  // One text file for each of the two messages, 12.001 and 3.001, plus the indexes B.UPI and
  // B.NET.
  EXPECT_EQ(files.size(), 4u);
  EXPECT_EQ(Read("12.001"), "Hello\r\n");

  std::string version;
  std::vector<DecodedReply> replies;
  ASSERT_TRUE(DecodeReplyIndex(Read("B.UPI"), &version, &replies));
  EXPECT_EQ(version, "Kestrel 2.00");
  ASSERT_EQ(replies.size(), 1u);
  const DecodedReply& r = replies[0];
  EXPECT_EQ(r.from, "Demo User");
  EXPECT_EQ(r.to, "John Q Public");
  EXPECT_EQ(r.subject, "Re: Lunch");
  EXPECT_EQ(r.fileName, "12.001");
  EXPECT_EQ(r.echoTag, "GENERAL");
  // A literal instead of upiPrivate, so that a changed constant fails here; the netmail attribute
  // below works the same way.
  EXPECT_EQ(r.flags, 0x0040);
  EXPECT_EQ(r.written, 0x5F000001u);

  std::vector<DecodedNetmail> netmails;
  ASSERT_TRUE(DecodeNetmailIndex(Read("B.NET"), &netmails));
  ASSERT_EQ(netmails.size(), 1u);
  const DecodedNetmail& n = netmails[0];
  EXPECT_EQ(n.to, "Far Away");
  EXPECT_EQ(n.zone, 2);
  EXPECT_EQ(n.net, 250);
  EXPECT_EQ(n.node, 12);
  EXPECT_EQ(n.point, -1);
  EXPECT_EQ(n.attribute, 0x0003);
  EXPECT_EQ(n.fileName, "3.001");
  EXPECT_EQ(n.echoTag, "NETMAIL");
}

TEST_F(ReplyBuilderTest, TheDecoderRefusesFilesOfTheWrongSize) {
  std::string version;
  std::vector<DecodedReply> replies;
  // A reply index is a 55-byte header followed by whole records: 54 bytes cut the header, 155
  // leave 100 bytes that are no whole number of records, and 55 are a header without replies.
  EXPECT_FALSE(DecodeReplyIndex(std::string(54, '\0'), &version, &replies));
  EXPECT_FALSE(DecodeReplyIndex(std::string(55 + 100, '\0'), &version, &replies));
  EXPECT_TRUE(DecodeReplyIndex(std::string(55, '\0'), &version, &replies));
  EXPECT_TRUE(replies.empty());
  std::vector<DecodedNetmail> netmails;
  // Netmail records have no header before them: 464 bytes are two records of 232, and 233 leave
  // one byte over.
  EXPECT_FALSE(DecodeNetmailIndex(std::string(233, '\0'), &netmails));
  EXPECT_TRUE(DecodeNetmailIndex(std::string(464, '\0'), &netmails));
  EXPECT_EQ(netmails.size(), 2u);
}

}  // namespace
