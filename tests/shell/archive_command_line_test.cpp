/*
 * Feeds argument lists to ParseCommandLine and compares the request it returns, then the query and
 * packets it leaves in the shell state and the path it leaves in gConfig.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/reader_config.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "support/run_state.h"

namespace {

TEST(CommandLine, SearchAndArchiveTakeTheirWords) {
  struct Case {
    std::vector<const char*> args;
    CommandLineRequest request;
    std::string query;
    std::vector<std::string> packets;
    std::string configPath;
  };
  // --search takes just the next word, even one that looks like a switch: in "--search -m y.cfg"
  // the query is "-m" and y.cfg is the configuration. --archive takes all the words after it as
  // packets. Either one without a word is a bad switch.
  const Case cases[] = {
      {{"--search", "lunch"}, CommandLineRequest::kSearch, "lunch", {}, ""},
      {{"x.cfg", "--search", "from:\"John Q\" lunch"},
       CommandLineRequest::kSearch,
       "from:\"John Q\" lunch",
       {},
       "x.cfg"},
      {{"--search", "-m", "y.cfg"}, CommandLineRequest::kSearch, "-m", {}, "y.cfg"},
      {{"--search"}, CommandLineRequest::kBadSwitch, "", {}, ""},
      {{"--archive", "A.MO1", "b/B.TU1"},
       CommandLineRequest::kArchive,
       "",
       {"A.MO1", "b/B.TU1"},
       ""},
      {{"c.cfg", "--archive", "-m"}, CommandLineRequest::kArchive, "", {"-m"}, "c.cfg"},
      {{"--archive"}, CommandLineRequest::kBadSwitch, "", {}, ""},
      {{"--searching", "x"}, CommandLineRequest::kBadSwitch, "", {}, ""},
  };
  for (const Case& c : cases) {
    // The parser's results land in these two globals, so they start fresh for each case; otherwise
    // an earlier query or path could pass for this one's.
    testShell = ShellState{};
    gConfig = ConfigState{};
    // Parsing gets the usual argv, with the program name first and counted in argc.
    std::vector<char*> argv = {const_cast<char*>("kstrl")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string shown = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(ParseCommandLine(testShell, static_cast<int>(argv.size()), argv.data()), c.request)
        << shown;
    // For a refused command line only the request counts; what was stored by then is left open.
    if (c.request == CommandLineRequest::kBadSwitch) continue;
    EXPECT_EQ(testShell.searchQuery, c.query) << shown;
    EXPECT_EQ(testShell.packetsToArchive, c.packets) << shown;
    EXPECT_EQ(gConfig.configPath, c.configPath) << shown;
  }
}

}  // namespace
