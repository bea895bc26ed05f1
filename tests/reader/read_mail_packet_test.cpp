/*
 * Checks that AreaSaveFileName trims outer blanks, turns inner blanks and slashes into
 * underscores, keeps at most eight characters and adds .TXT.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reader/read_area.h"

namespace {

TEST(AreaSaveFileName, MakesAFileNameOfTheEchoTag) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GENERAL", "GENERAL.TXT"},
      {"COMPUTERS_AND_MORE", "COMPUTER.TXT"},
      {"  A B/C  ", "A_B_C.TXT"},
      {"OS/2 NEWS", "OS_2_NEW.TXT"},
      {"", ".TXT"},
  };
  for (const auto& [tag, name] : cases) EXPECT_EQ(AreaSaveFileName(tag), name) << tag;
}

}  // namespace
