#include "platform/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace

TextFileReader::~TextFileReader() { Close(); }

bool TextFileReader::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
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
    ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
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

std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string content;
  char chunk[1 << 14];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool ReplaceFile(const std::string& path, const std::string& content) {
  // A read-only file stays as it is: a rename would get round its mode.
  mode_t mode = 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }();
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return false;
    mode = st.st_mode & 07777;
  }
  std::string temp = DirectoryOf(path) + ".rymbar-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::chmod(temp.c_str(), mode) == 0;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool CopyFile(const std::string& from, const std::string& to) {
  auto content = ReadWholeFile(from);
  return content && ReplaceFile(to, *content);
}

bool TruncateFile(const std::string& path, std::uint64_t length) {
  return ::truncate(path.c_str(), static_cast<off_t>(length)) == 0;
}

bool AppendToFile(const std::string& path, const std::string& bytes, std::optional<std::uint64_t> from) {
  const int access = from ? O_RDWR : O_WRONLY;
  bool created = false;
  int fd = ::open(path.c_str(), access | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
  }
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const off_t size = st.st_size;
  const off_t start = from ? std::min<off_t>(static_cast<off_t>(*from), size) : size;
  const off_t end = start + static_cast<off_t>(bytes.size());
  // The bytes that give way, kept to be put back when the new ones do not fit.
  std::string replaced(static_cast<std::size_t>(size - start), '\0');
  bool ok = ReadAllAt(fd, replaced, start);
  ok = ok && WriteAllAt(fd, bytes, start) && (end >= size || ::ftruncate(fd, end) == 0) && ::fsync(fd) == 0;
  if (!ok && !created) {
    // Cutting back needs no space, and the bytes put back stood there before.
    ::ftruncate(fd, size);
    WriteAllAt(fd, replaced, start);
    ::fsync(fd);
  }
  ok = (::close(fd) == 0) && ok;
  if (!ok && created) ::unlink(path.c_str());
  return ok;
}

}  // namespace platform
