// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A fresh empty working directory for one test; the previous one is
// restored and the temporary one removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <string>

class TempDirectory {
 public:
  TempDirectory() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "rymbar-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~TempDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_, path_;
};
