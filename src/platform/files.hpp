// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's files, named relative to the current directory.
// Text files follow the old DOS rules that the dictionary and the help
// file were made with; binary files are read and written whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::size_t kMaxLineLength = 255;
// What some editors put at the start of a UTF-8 file; it is no text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads a text file line by line. A line ends at byte 13, byte 10 or the
// pair 13 10; byte 26 ends the file; a line is cut at 255 characters and
// the rest of it skipped; a UTF-8 byte-order mark at the start of the file
// is no part of its first line. One buffer, so memory does not grow with
// the file.
class TextFileReader {
 public:
  TextFileReader() = default;
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;
  ~TextFileReader();

  bool Open(const std::string& path);
  // False when nothing is left to read; a read error counts as the end.
  bool ReadLine(std::string& line);
  // True once the last line has been read (what Eof says right after a ReadLine).
  bool AtEnd();
  void Close();

 private:
  bool Fill();
  int fd_ = -1;
  bool ended_ = false;
  bool atStart_ = false;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
};

// A descriptor of a regular file opened for reading, as every reader of
// files here opens one (a FIFO, a device or a directory is refused); -1
// when it cannot be.
int OpenForReading(const std::string& path);
// The same for reading and writing; with createNew, a file that does not
// exist yet is made (and EEXIST is the error when it does).
int OpenForReadingAndWriting(const std::string& path, bool createNew);

bool IsDirectory(const std::string& path);
// A directory that could be made the current one (it may be searched),
// tested without changing the current directory.
bool CanEnterDirectory(const std::string& path);
bool PathExists(const std::string& path);
bool MakeDirectory(const std::string& path);

// Every regular file of a directory (a symbolic link to one counts) whose
// name does not begin with "."; names in byte order.
std::vector<std::string> ListOrdinaryFiles(const std::string& directory);

// The content of a regular file, read after its size is known: at most
// maxSize + 1 bytes, so a result longer than maxSize tells a file larger
// than the caller can use. Nothing when it is not a regular file (a FIFO,
// a device, a directory) or cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxSize);
std::optional<std::uint64_t> FileSize(const std::string& path);

// Writes a file through a temporary file beside it and a rename, so a
// failed write leaves the old file as it was, and no temporary file is
// left. A symbolic link stays a link: its target is the file replaced.
// False on any failure.
bool ReplaceFile(const std::string& path, const std::string& content);

// Copies a regular file of any size as ReplaceFile writes one.
bool CopyFile(const std::string& from, const std::string& to);
// Copies a regular file to a name that must not exist yet: false (errno
// EEXIST when the name is taken), and nothing left behind, when the name
// is taken or the copy fails. The name appears only with the whole copy.
bool CopyToNewFile(const std::string& from, const std::string& to);
// The same with the content given.
bool WriteToNewFile(const std::string& path, const std::string& content);

// Temporary files of the writes above are made beside their file as
// ".rymbar-" + the writing process's id + "-" + six characters.
inline constexpr std::string_view kTemporaryPrefix = ".rymbar-";
// Removes the temporary files in a directory whose process is gone (one
// killed half-way through a write).
void RemoveStaleTemporaryFiles(const std::string& directory);
bool TruncateFile(const std::string& path, std::uint64_t length);

// Appends bytes at the end of a file, creating it when missing, under the
// file's lock (LockedFile), so appends of several processes never mix. With
// `from`, the bytes from that offset on (an end mark near the end) give way
// to the new ones. False when the file is not a regular one, cannot be
// opened or the bytes are not all stored (a full disk); the file, or its
// absence, is then exactly as it was.
bool AppendToFile(const std::string& path, const std::string& bytes,
                  std::optional<std::uint64_t> from = std::nullopt);

}  // namespace platform
