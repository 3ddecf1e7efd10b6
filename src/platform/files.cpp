// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files.hpp"

#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/locked_file.hpp"

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// Every file the program reads or appends to is opened here. The open
// itself must not wait: a FIFO would wait for its other end, so it is
// made non-blocking, and only a regular file is taken (a FIFO, a device
// such as /dev/zero or a directory is a file that cannot be used). The
// descriptor blocks again for the reads and writes that follow.
int OpenRegularFile(const std::string& path, int flags, struct stat& st) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// Reads up to limit bytes; false on a read error.
bool ReadUpTo(int fd, std::string& content, std::size_t limit) {
  char chunk[1 << 14];
  while (content.size() < limit) {
    ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - content.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    content.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

// The file a name leads to through its symbolic links, whether or not that
// file exists yet; nothing when a link cannot be read or the links loop.
std::optional<std::string> FollowLinks(std::string path) {
  constexpr int kMaxLinks = 40;  // as many as the system itself follows
  for (int link = 0; link < kMaxLinks; ++link) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) == target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : DirectoryOf(path) + target;
  }
  return std::nullopt;
}

// Copied through a buffer, so a file of any size takes no more memory.
bool CopyAll(int in, int out) {
  std::string chunk;
  for (;;) {
    chunk.clear();
    if (!ReadUpTo(in, chunk, kBufferSize)) return false;
    if (chunk.empty()) return true;
    if (!WriteAll(out, chunk.data(), chunk.size())) return false;
  }
}

// A temporary file's name (for mkstemp) names the process that made it,
// so one that a killed process left behind can be told from one in use.
std::string TemporaryName(const std::string& directory) {
  return directory + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-XXXXXX";
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Gives the temporary file its final name, unless that name is taken.
bool RenameToFreeName(const std::string& temp, const std::string& to) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the exclusive rename: a hard link is exclusive too.
  if (::link(temp.c_str(), to.c_str()) != 0) return false;
  ::unlink(temp.c_str());
  return true;
}

// Writes a new file through a temporary file beside path and a rename,
// so a failed write leaves the old file as it was.
template <typename Write>
bool ReplaceFileWith(const std::string& name, Write write) {
  // A symbolic link stays a link: the file it leads to is the one replaced.
  const auto target = FollowLinks(name);
  if (!target) return false;
  const std::string& path = *target;
  // A read-only file stays as it is: a rename would get round its mode.
  mode_t mode = NewFileMode();
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return false;
    mode = st.st_mode & 07777;
  }
  std::string temp = TemporaryName(DirectoryOf(path));
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = write(fd) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::chmod(temp.c_str(), mode) == 0;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

TextFileReader::~TextFileReader() { Close(); }

bool TextFileReader::Open(const std::string& path) {
  Close();
  struct stat st;
  fd_ = OpenRegularFile(path, O_RDONLY, st);
  if (fd_ < 0) return false;
  buffer_.resize(kBufferSize);
  begin_ = end_ = 0;
  ended_ = false;
  atStart_ = true;
  return true;
}

void TextFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ended_ = true;
  begin_ = end_ = 0;
}

bool TextFileReader::Fill() {
  while (!ended_) {
    begin_ = 0;
    ssize_t n = ::read(fd_, buffer_.data(), kBufferSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      end_ = 0;
      ended_ = true;
      return false;
    }
    end_ = static_cast<std::size_t>(n);
    if (atStart_) {
      atStart_ = false;
      if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) begin_ = kByteOrderMark.size();
    }
    if (begin_ < end_) return true;
  }
  return false;
}

bool TextFileReader::AtEnd() {
  if (begin_ < end_) return buffer_[begin_] == 26;
  return !Fill() || buffer_[begin_] == 26;
}

bool TextFileReader::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) {
    ended_ = true;
    return false;
  }
  for (;;) {
    if (begin_ == end_ && !Fill()) return true;
    const char* start = buffer_.data() + begin_;
    const char* stop = buffer_.data() + end_;
    const char* p = start;
    while (p != stop && *p != '\r' && *p != '\n' && *p != 26) ++p;
    std::size_t room = kMaxLineLength - line.size();
    line.append(start, std::min<std::size_t>(room, static_cast<std::size_t>(p - start)));
    begin_ = static_cast<std::size_t>(p - buffer_.data());
    if (p == stop) continue;
    if (*p == 26) return true;  // the end mark stays, so AtEnd sees it
    ++begin_;
    if (*p == '\r') {
      if (begin_ == end_ && !Fill()) return true;
      if (buffer_[begin_] == '\n') ++begin_;
    }
    return true;
  }
}

int OpenForReading(const std::string& path) {
  struct stat st;
  return OpenRegularFile(path, O_RDONLY, st);
}

int OpenForReadingAndWriting(const std::string& path, bool createNew) {
  struct stat st;
  return OpenRegularFile(path, O_RDWR | (createNew ? O_CREAT | O_EXCL : 0), st);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanEnterDirectory(const std::string& path) {
  return IsDirectory(path) && ::access(path.c_str(), X_OK) == 0;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool MakeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

std::vector<std::string> ListOrdinaryFiles(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    struct stat st;
    std::string path = directory + "/" + entry->d_name;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxSize) {
  struct stat st;
  int fd = OpenRegularFile(path, O_RDONLY, st);
  if (fd < 0) return std::nullopt;
  // The size is known before the first byte is read; one byte more than
  // expected tells a file that is larger, or that grows while it is read.
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  const std::size_t limit = std::min(size, maxSize) + 1;
  std::string content;
  content.reserve(limit);
  const bool ok = ReadUpTo(fd, content, limit);
  ::close(fd);
  if (!ok) return std::nullopt;
  return content;
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool ReplaceFile(const std::string& path, const std::string& content) {
  return ReplaceFileWith(path, [&](int fd) { return WriteAll(fd, content.data(), content.size()); });
}

bool CopyFile(const std::string& from, const std::string& to) {
  struct stat st;
  int in = OpenRegularFile(from, O_RDONLY, st);
  if (in < 0) return false;
  const bool ok = ReplaceFileWith(to, [&](int out) { return CopyAll(in, out); });
  ::close(in);
  return ok;
}

bool CopyToNewFile(const std::string& from, const std::string& to) {
  struct stat st;
  int in = OpenRegularFile(from, O_RDONLY, st);
  if (in < 0) return false;
  // Whole or not at all: the copy gets its name only once it is complete,
  // so a process killed half-way leaves no part of a file under it.
  std::string temp = TemporaryName(DirectoryOf(to));
  int out = ::mkstemp(temp.data());
  bool ok = out >= 0 && CopyAll(in, out) && ::fsync(out) == 0;
  if (out >= 0) {
    ok = (::close(out) == 0) && ok;
    ok = ok && ::chmod(temp.c_str(), NewFileMode()) == 0 && RenameToFreeName(temp, to);
    const int failure = errno;
    if (!ok) ::unlink(temp.c_str());
    errno = failure;
  }
  ::close(in);
  return ok;
}

bool WriteToNewFile(const std::string& path, const std::string& content) {
  std::string temp = TemporaryName(DirectoryOf(path));
  int out = ::mkstemp(temp.data());
  if (out < 0) return false;
  bool ok = WriteAll(out, content.data(), content.size()) && ::fsync(out) == 0;
  ok = (::close(out) == 0) && ok;
  ok = ok && ::chmod(temp.c_str(), NewFileMode()) == 0 && RenameToFreeName(temp, path);
  const int failure = errno;
  if (!ok) ::unlink(temp.c_str());
  errno = failure;
  return ok;
}

void RemoveStaleTemporaryFiles(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kTemporaryPrefix)) continue;
    const std::string_view rest = name.substr(kTemporaryPrefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos ||
        !std::all_of(rest.begin(), rest.begin() + dash, [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
    if (pid > 0 && pid <= INT_MAX && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      stale.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) {
    const std::string path = directory + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
}

bool TruncateFile(const std::string& path, std::uint64_t length) {
  struct stat st;
  int fd = OpenRegularFile(path, O_WRONLY, st);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, static_cast<off_t>(length)) == 0;
  return (::close(fd) == 0) && ok;
}

bool AppendToFile(const std::string& path, const std::string& bytes, std::optional<std::uint64_t> from) {
  LockedFile file;
  return file.Open(path) && file.WriteTail(bytes, from);
}

}  // namespace platform
