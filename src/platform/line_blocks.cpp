// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/line_blocks.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Cuts a text file into large blocks that end at a line end, given as views into one buffer the
// reader keeps. After Open, each NextBlock returns the whole lines it has and leaves the
// unfinished one for the next call, which moves it to the front and so overwrites the earlier
// view. The end of the file, a read error and byte 26 all end the text alike.
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// At least 512 bytes, so that the cut at index kMaxLineLength (255) falls inside a full buffer.
LineBlockReader::LineBlockReader(std::size_t capacity)
    : capacity_(capacity < 512 ? 512 : capacity) {}

LineBlockReader::~LineBlockReader() { Close(); }

bool LineBlockReader::Open(const std::string& path) {
  Close();
  fd_ = OpenForReading(path);
  if (fd_ < 0) return false;
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  // One more byte for the line end added after a last line.
  if (!buffer_) buffer_.reset(new char[capacity_ + 1]);
  ended_ = skipping_ = false;
  atStart_ = true;
  restFrom_ = restSize_ = 0;
  return true;
}

void LineBlockReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ended_ = true;
  restFrom_ = restSize_ = 0;
}

std::size_t LineBlockReader::Read(char* into, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, into, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
      return 0;
    }
    return static_cast<std::size_t>(n);
  }
}

bool LineBlockReader::NextBlock(std::string_view& block) {
  char* const buffer = buffer_.get();
  if (!buffer) return false;
  // The unfinished line moves to the front; `held` bytes of it stand there.
  std::memmove(buffer, buffer + restFrom_, restSize_);
  std::size_t held = restSize_;
  restFrom_ = restSize_ = 0;
  for (;;) {
    if (ended_) {
      if (held == 0) return false;
      buffer[held] = '\n';
      block = {buffer, held + 1};
      return true;
    }
    char* data = buffer + held;
    std::size_t got = Read(data, capacity_ - held);
    // Read has set ended_, so the next turn gives out what is held.
    if (got == 0) continue;
    if (atStart_) {
      atStart_ = false;
      if (std::string_view(data, got).starts_with(kByteOrderMark)) {
        got -= kByteOrderMark.size();
        std::memmove(data, data + kByteOrderMark.size(), got);
      }
    }
    if (const void* mark = std::memchr(data, 26, got)) {
      got = static_cast<std::size_t>(static_cast<const char*>(mark) - data);
      ended_ = true;
    }
    if (skipping_) {
      // The rest of a line too long for the buffer, up to its end.
      std::size_t at = 0;
      while (at < got && !IsLineEnd(data[at])) ++at;
      if (at == got) continue;
      skipping_ = false;
      got -= at;
      std::memmove(data, data + at, got);
    }
    held += got;
    std::size_t end = held;
    while (end > 0 && !IsLineEnd(buffer[end - 1])) --end;
    if (end > 0) {
      // With "ab\ncd" held, `end` is 3: the block is "ab\n" and the 2 bytes of "cd" wait for the
      // next call.
      restFrom_ = end;
      restSize_ = held - end;
      block = {buffer, end};
      return true;
    }
    if (held == capacity_) {
      // The buffer is full without a line end: its first 255 bytes go out as a line, and the rest
      // of that line is dropped, here and in later reads.
      buffer[kMaxLineLength] = '\n';
      block = {buffer, kMaxLineLength + 1};
      skipping_ = true;
      return true;
    }
  }
}

}  // namespace platform
