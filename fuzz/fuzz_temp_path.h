// A file name of its own under the temporary directory for one fuzzing run,
// removed when the run ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

template <const char* Stem>
const std::string& FuzzTempPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / (Stem + std::to_string(std::random_device{}())))
          .string();
  static const int removed = std::atexit([] { std::remove(FuzzTempPath<Stem>().c_str()); });
  (void)removed;
  return path;
}
