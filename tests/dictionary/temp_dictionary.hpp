// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Each test runs in a fresh directory of its own that holds an empty
// "SLOVA", as the program's start-up leaves it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dictionary/word_record.hpp"
#include "support/temp_directory.hpp"

namespace dictionary {

class TempDictionary : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(kDictionaryDirectory); }

  // Tests may take the write permission away; the directory must still go.
  void TearDown() override {
    std::filesystem::permissions(kDictionaryDirectory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  TempDirectory dir_;
};

}  // namespace dictionary
