#include "platform/binary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Bytes that look like a NUL to a careless word test (0x80 and above, 0x01
// right after a NUL) never end a text, and the first NUL always does.
TEST(FixedTextLength, EndsAtTheFirstNul) {
  struct Case {
    std::string field;
    size_t length;
  };
  const Case cases[] = {
      {std::string(36, 'x'), 36},
      {std::string("\0xxxxxxx", 8) + std::string(28, 'x'), 0},
      {std::string(7, 'x') + std::string(29, '\0'), 7},
      {std::string(8, 'x') + std::string(28, '\0'), 8},
      {std::string(9, 'x') + std::string(27, '\0'), 9},
      {std::string(35, 'x') + std::string(1, '\0'), 35},
      {std::string(20, '\x80') + std::string("\x81\x01\0\x01", 4) + std::string(12, '\xFF'), 22},
      {std::string("ab\0\x01\x01\0cd", 8) + std::string(28, 'x'), 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.field.size(), 36u);
    EXPECT_EQ(FixedTextLength(c.field.data(), c.field.size()), c.length) << c.length;
    EXPECT_EQ(FixedTextLength(c.field.data(), 5), std::min<size_t>(c.length, 5)) << c.length;
  }
}

// put stores the text and its NUL only, and never cuts.
TEST(FixedTextTest, PutKeepsTheBytesAfterAndRefusesWhatDoesNotFit) {
  FixedText<8> field;
  field.bytes = {'a', 'b', 'c', 'd', 'e', 0, 'x', 'y'};
  EXPECT_TRUE(field.put("QR"));
  EXPECT_EQ(field.str(), "QR");
  EXPECT_EQ(field.bytes[3], 'd');
  EXPECT_EQ(field.bytes[7], 'y');
  EXPECT_TRUE(field.put("1234567"));
  EXPECT_EQ(field.bytes[7], 0);
  EXPECT_FALSE(field.put("12345678"));
  EXPECT_EQ(field.str(), "1234567");
  EXPECT_FALSE(field.put(std::string("a\0b", 3)));
}

}  // namespace
