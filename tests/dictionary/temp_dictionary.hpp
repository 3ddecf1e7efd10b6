#pragma once
// Each test runs in a fresh directory of its own that holds an empty
// "SLOVA", as the program's start-up leaves it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dictionary/word_record.hpp"

namespace dictionary {

class TempDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "rymbar-dict-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::current_path(root_);
    std::filesystem::create_directory(kDictionaryDirectory);
  }

  void TearDown() override {
    std::filesystem::current_path(original_);
    std::filesystem::permissions(root_ / kDictionaryDirectory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(root_);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  std::filesystem::path original_, root_;
};

}  // namespace dictionary
