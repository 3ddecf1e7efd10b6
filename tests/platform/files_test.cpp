// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs the file helpers on real files, since links, directories and devices decide many of the
// results. Each test gets a new directory from SetUp, fills it through Write and loses it in
// TearDown. Text reading is checked through two loops, one stopped by ReadLine and one by AtEnd,
// which must give the same lines. The other tests cover bounded reads, copies and directory
// listings, with their refusals.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs a name ending in six X's and writes the chosen letters over them in place. The
    // path must therefore be a string that can be changed, and dir_ can take it only after the
    // call.
    std::string pattern = (fs::temp_directory_path() / "rymbar-files-XXXXXX").string();
    // A fatal failure in SetUp skips the test body, so no test runs with dir_ still empty, when
    // Write would put its files in the current directory.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces a file of the same name. The stream is gone before the return, so the caller can read
  // the full content at once.
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  fs::path dir_;
};

std::vector<std::string> ReadAllLines(const std::string& path) {
  TextFileReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> lines;
  for (std::string line; reader.ReadLine(line);) lines.push_back(line);
  // Once ReadLine has refused a line, AtEnd must agree, also when an end mark stopped the text
  // before the last byte.
  EXPECT_TRUE(reader.AtEnd());
  return lines;
}

// The loop the dictionary uses: test for the end before every line.
std::vector<std::string> ReadUntilAtEnd(const std::string& path) {
  TextFileReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> lines;
  std::string line;
  while (!reader.AtEnd() && reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST_F(FilesTest, TextFileReaderFollowsTheDosLineRules) {
  const std::string x255(255, 'x');
  // A buffer of the reader holds 65536 bytes: these pairs straddle its edge.
  const std::string fill(65535, 'y');
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  // Literals are split after some \x escapes because an escape takes in every hex digit that
  // follows: "\x1Ab" would be a single, too large character.
  const Case cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"a\n\nb\r\r\nc", {"a", "", "b", "", "c"}},
      {"\n", {""}},
      {"a\x1A" "b\nc", {"a"}},
      {"a\n\x1A\nb", {"a"}},
      {"\x1A" "abc", {}},
      {std::string(300, 'x') + "\nb", {x255, "b"}},
      {x255 + "\n", {x255}},
      {fill + "\r\nb", {std::string(255, 'y'), "b"}},
      {fill + "\x1A" "b", {std::string(255, 'y')}},
      // A byte-order mark counts only at the very start, and takes no room of the line.
      {"\xEF\xBB\xBF" "abc\r\nd", {"abc", "d"}},
      {"\xEF\xBB\xBF" + x255 + "z", {x255}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\x1A" "a", {}},
      {"\xEF\xBB" "abc", {"\xEF\xBB" "abc"}},
      {"a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
  };
  for (const Case& c : cases) {
    const std::string path = Write("text", c.content);
    const std::string shown = c.content.substr(0, 20);
    EXPECT_EQ(ReadAllLines(path), c.lines) << shown;
    EXPECT_EQ(ReadUntilAtEnd(path), c.lines) << shown;
  }
}

TEST_F(FilesTest, TextFileReaderOpensOnlyRegularFiles) {
  TextFileReader reader;
  EXPECT_FALSE(reader.Open((dir_ / "missing").string()));
  EXPECT_FALSE(reader.Open(dir_.string()));
  std::string line;
  // A reader whose opens have all failed gives no lines.
  EXPECT_FALSE(reader.ReadLine(line));
}

TEST_F(FilesTest, ReadWholeFileReadsAtMostOneByteBeyondTheLimit) {
  struct Case {
    std::size_t size, maxSize, read;
  };
  // The one extra byte lets a caller tell a file that just fits from one too big: with a limit of
  // 2220, a size of 2220 reads as 2220, while 2221 and 100000 both read as 2221.
  const Case cases[] = {{0, 10, 0}, {100, 2220, 100}, {2220, 2220, 2220}, {2221, 2220, 2221}, {100000, 2220, 2221}};
  for (const Case& c : cases) {
    std::string content(c.size, 'x');
    // Puts varied bytes in every seventh place, zero bytes among them, so a read that stopped at a
    // NUL would come back short.
    for (std::size_t i = 0; i < content.size(); i += 7) content[i] = static_cast<char>(i);
    const auto read = ReadWholeFile(Write("whole", content), c.maxSize);
    ASSERT_TRUE(read) << c.size;
    EXPECT_EQ(*read, content.substr(0, c.read)) << c.size;
  }
  EXPECT_FALSE(ReadWholeFile((dir_ / "missing").string(), 10));
  EXPECT_FALSE(ReadWholeFile(dir_.string(), 10)) << "a directory";
  // This device never ends, so it has to be refused by its kind rather than read.
  EXPECT_FALSE(ReadWholeFile("/dev/zero", 10)) << "a device";
}

TEST_F(FilesTest, CopyFileCopiesAFileLargerThanItsBuffer) {
  std::string content(300000, '\0');
  // The pattern repeats only every 1792 bytes, and no power of two is a multiple of that. A block
  // of such a size that was lost, doubled or swapped would show in the comparison.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 / 7);
  const std::string from = Write("from", content);
  const std::string to = Write("to", "old");
  ASSERT_TRUE(CopyFile(from, to));
  EXPECT_EQ(ReadWholeFile(to, content.size()), content);
  EXPECT_FALSE(CopyFile("/dev/zero", to));
  EXPECT_FALSE(CopyFile(dir_.string(), to));
  EXPECT_EQ(ReadWholeFile(to, content.size()), content) << "a failed copy keeps the old file";
}

TEST_F(FilesTest, ListOrdinaryFilesTakesRegularFilesAndLinksToThemInByteOrder) {
  Write("b.txt", "");
  Write("a.txt", "");
  Write("Z.txt", "");
  Write("\xC3\xA9.txt", "");  // é: beyond every ASCII name
  Write(".hidden", "");
  fs::create_directory(dir_ / "c");
  fs::create_symlink(dir_ / "a.txt", dir_ / "d");
  fs::create_directory_symlink(dir_ / "c", dir_ / "e");
  fs::create_symlink(dir_ / "nowhere", dir_ / "f");
  // Byte order puts Z (0x5A) before a (0x61) and the lead byte 0xC3 last. The dot file, the
  // directory c, the link e to it and the dangling link f are left out; the link d is listed under
  // its own name.
  const std::vector<std::string> expected = {"Z.txt", "a.txt", "b.txt", "d", "\xC3\xA9.txt"};
  EXPECT_EQ(ListOrdinaryFiles(dir_.string()), expected);
  EXPECT_TRUE(ListOrdinaryFiles((dir_ / "missing").string()).empty());
}

}  // namespace
}  // namespace platform
