// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A file that several processes change at once (two windows adding words
// to one dictionary): each change is made under an exclusive lock of the
// file, taken before its content is read, so no change is made on a stale
// view, lands in the middle of another or is lost.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class LockedFile {
 public:
  LockedFile() = default;
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  ~LockedFile() { Close(); }

  // Opens the regular file `path` for reading and writing, creating it
  // when missing, and waits for its lock. Once this returns true the name
  // leads to the locked file: one that another process replaced or
  // removed meanwhile is opened again. False when it is not a regular
  // file or cannot be opened.
  bool Open(const std::string& path);
  // The whole content, read under the lock: nothing when it cannot be
  // read or holds more than maxSize bytes.
  std::optional<std::string> Read(std::size_t maxSize);
  // Writes the bytes at `from` (the end when none), and what stood from
  // there on gives way. False when they are not all stored; the file is
  // then as it was.
  bool WriteTail(const std::string& bytes, std::optional<std::uint64_t> from = std::nullopt);
  // Replaces the file with new content through a temporary file and a
  // rename (see ReplaceFile); the lock keeps others waiting until Close,
  // after which they open the new file.
  bool Replace(const std::string& content);
  // Unlocks. A file that Open created and nothing was stored in is
  // removed, so a failed change leaves no file where there was none.
  void Close();

 private:
  std::string path_;
  int fd_ = -1;
  bool created_ = false, stored_ = false;
};

}  // namespace platform
