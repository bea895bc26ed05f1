// A scratch directory of its own for one fuzzing run, made on first use and
// removed with what it holds when the run ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

inline const std::string& FuzzScratchDir() {
  static const std::string dir = platform::MakeTempDirectory("kestrel_fuzz_");
  // Registered once the path is complete, so it runs before the path goes.
  static const int removed = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzScratchDir(), ignored);
  });
  (void)removed;
  if (dir.empty()) std::abort();
  return dir;
}
