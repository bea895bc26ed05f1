// The command line every tool of tools/ reads the same way: --help prints
// the usage on standard output and ends well; an unknown option or the
// wrong number of operands prints it on standard error and ends with 2.
// A lone "-" is an operand (standard input), and after "--" every word is.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The operands, or the exit code to end with at once.
struct ToolArguments {
  std::vector<std::string> operands;
  int exitCode = -1;  // -1: go on
};

inline ToolArguments ReadToolArguments(int argc, char** argv, const char* usage, size_t operands) {
  ToolArguments out;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
      out.operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help" || word == "-h") {
      std::fputs(usage, stdout);
      out.exitCode = 0;
      return out;
    } else {
      std::fprintf(stderr, "%s: unknown option %s\n%s", argv[0], word.c_str(), usage);
      out.exitCode = 2;
      return out;
    }
  }
  if (out.operands.size() != operands) {
    std::fputs(usage, stderr);
    out.exitCode = 2;
  }
  return out;
}
