// A fresh directory per test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The directory is named after the suite and the test, so different tests do not share one. A
// derived fixture must call this SetUp before it uses dir, Write or Read.
class ScratchDirTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "kestrel_" + std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have '/' in their names, which would make nested directories.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root_ = std::filesystem::temp_directory_path() / name;
    // Clears what an aborted earlier run may have left.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    dir = root_.string() + "/";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Creates a file (and its directories) under the scratch directory.
  std::string Write(const std::string& name, const std::string& bytes = "x") {
    std::filesystem::path p = root_ / name;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string Read(const std::string& name) {
    // A missing file reads as an empty string.
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir;  // ends with '/'

 private:
  std::filesystem::path root_;
};
