// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/locked_file.hpp"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/files.hpp"

namespace platform {

namespace {

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

bool ReadAllAt(int fd, std::string& bytes, off_t offset) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Where the file system keeps no locks (some network file systems), the
// change is made without one, as it would be by any other program.
bool LockExclusively(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == ENOLCK || errno == EOPNOTSUPP) return true;
    if (errno != EINTR) return false;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool LockedFile::Open(const std::string& path) {
  Close();
  // Bounded, though each round means another process changed the name
  // meanwhile: a name replaced without end is a failure, not a hang.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    bool created = false;
    int fd = OpenForReadingAndWriting(path, false);
    if (fd < 0 && errno == ENOENT) {
      fd = OpenForReadingAndWriting(path, true);
      // Another process made it first, unless the name is a link that leads nowhere.
      struct stat link;
      if (fd < 0 && errno == EEXIST && !(::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))) continue;
      created = fd >= 0;
    }
    if (fd < 0) return false;
    struct stat locked, named;
    if (!LockExclusively(fd) || ::fstat(fd, &locked) != 0) {
      ::close(fd);
      return false;
    }
    // The lock holds the file the name led to when it was opened; another
    // process may have renamed a new file over it or removed it since.
    if (::stat(path.c_str(), &named) == 0 && SameFile(locked, named)) {
      path_ = path;
      fd_ = fd;
      created_ = created;
      stored_ = false;
      return true;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return false;
}

std::optional<std::string> LockedFile::Read(std::size_t maxSize) {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > maxSize) return std::nullopt;
  std::string content(static_cast<std::size_t>(st.st_size), '\0');
  if (!ReadAllAt(fd_, content, 0)) return std::nullopt;
  return content;
}

bool LockedFile::WriteTail(const std::string& bytes, std::optional<std::uint64_t> from) {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
  const off_t size = st.st_size;
  const off_t start = from ? std::min<off_t>(static_cast<off_t>(*from), size) : size;
  const off_t end = start + static_cast<off_t>(bytes.size());
  // The bytes that give way, kept to be put back when the new ones do not fit.
  std::string replaced(static_cast<std::size_t>(size - start), '\0');
  bool ok = ReadAllAt(fd_, replaced, start);
  ok = ok && WriteAllAt(fd_, bytes, start) && (end >= size || ::ftruncate(fd_, end) == 0) && ::fsync(fd_) == 0;
  if (!ok) {
    // Cutting back needs no space, and the bytes put back stood there before.
    (void)!::ftruncate(fd_, size);
    WriteAllAt(fd_, replaced, start);
    ::fsync(fd_);
  }
  stored_ = stored_ || ok;
  return ok;
}

bool LockedFile::Replace(const std::string& content) {
  if (fd_ < 0 || !ReplaceFile(path_, content)) return false;
  stored_ = true;
  return true;
}

void LockedFile::Close() {
  if (fd_ < 0) return;
  // Removed while still locked: a process waiting for this file then finds
  // the name gone and starts again.
  if (created_ && !stored_) ::unlink(path_.c_str());
  ::close(fd_);  // which releases the lock
  fd_ = -1;
  created_ = stored_ = false;
  path_.clear();
}

}  // namespace platform
