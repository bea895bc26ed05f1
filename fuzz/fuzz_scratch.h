// A scratch directory of its own for one fuzzing run, made on first use and
// removed with what it holds when the run ends. It lies in memory
// (/dev/shm) where the system has that, so that the files an input is
// written to cost no disk.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

inline const std::string& FuzzScratchDir() {
  static const std::string dir = platform::IsDirectory("/dev/shm")
                                     ? platform::MakeUniqueDirectory("/dev/shm/kestrel_fuzz_")
                                     : platform::MakeTempDirectory("kestrel_fuzz_");
  // Registered once the path is complete, so it runs before the path goes.
  static const int removed = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzScratchDir(), ignored);
  });
  (void)removed;
  if (dir.empty()) std::abort();
  return dir;
}

// Writes an input's bytes to a file, replacing it.
inline void FuzzWrite(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// Runs `work` with the scratch directory as the current directory, for
// files the program names relative to it (the local INF copy, the colour
// file), and goes back: the fuzzer's own paths may be relative.
template <typename Work>
void InFuzzScratchDir(Work work) {
  std::string before = platform::CurrentDirectory();
  if (!platform::ChangeDirectory(FuzzScratchDir())) std::abort();
  work();
  if (!platform::ChangeDirectory(before)) std::abort();
}
