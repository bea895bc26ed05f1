/*
 * Checks that FormatText returns the whole text, even beyond 5000 characters, and an empty string
 * for empty output.
 */
#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatTextTest, GrowsToTheWholeText) {
  const std::string longName(5000, 'x');
  EXPECT_EQ(platform::FormatText("[%s] %5d|%-3s|", longName.c_str(), 42, "a"),
            "[" + longName + "]    42|a  |");
  EXPECT_EQ(platform::FormatText("%s", ""), "");
}

}  // namespace
