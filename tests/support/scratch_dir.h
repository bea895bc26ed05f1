// The one way tests make a directory of their own: a fresh one under the
// temporary directory, removed with everything in it afterwards. Its name
// is unique even when several builds run the same test at once.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem = "kestrel_")
      : path_(platform::MakeTempDirectory(stem)) {
    if (path_.empty()) ADD_FAILURE() << "no temporary directory for " << stem;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The directory, ending with '/'.
  const std::string& path() const { return path_; }

  // Creates a file (and its directories) under the directory; its path.
  std::string Write(const std::string& name, const std::string& bytes = "x") const {
    std::filesystem::path p = path_ + name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

class ScratchDirTest : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes = "x") {
    return scratch_.Write(name, bytes);
  }
  std::string Read(const std::string& name) { return scratch_.Read(name); }

  ScratchDir scratch_;
  const std::string& dir = scratch_.path();  // ends with '/'
};
