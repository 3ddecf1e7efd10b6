// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The scratch directory a fuzz target works in: made once under the
// temporary directory and made the current one; Reset empties it before
// each input. The directory above it holds nothing else, so a file written
// outside the working directory shows up there.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fuzzing {

inline void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

class WorkDirectory {
 public:
  WorkDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rymbar-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
    root_ = pattern;
    work_ = root_ / "work";
    std::filesystem::create_directory(work_);
    std::filesystem::current_path(work_);
  }
  ~WorkDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Empties the working directory and makes it the current one again.
  void Reset() {
    std::filesystem::current_path(work_);
    for (const auto& entry : std::filesystem::directory_iterator(work_)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add);
      std::filesystem::remove_all(entry.path());
    }
  }

  // True when nothing but the working directory stands beside it.
  bool NothingOutside() const {
    for (const auto& entry : std::filesystem::directory_iterator(root_))
      if (entry.path() != work_) return false;
    return true;
  }

  const std::filesystem::path& path() const { return work_; }

 private:
  std::filesystem::path root_, work_;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every regular file below a directory with its content, by relative path.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), directory).string()] = ReadFile(entry.path());
  return files;
}

// The shipped ending tables, read once.
inline const std::string& ShippedTables() {
  static const std::string tables = ReadFile(RYMBAR_SOURCE_DIR "/data/verse.cfg");
  return tables;
}

}  // namespace fuzzing
