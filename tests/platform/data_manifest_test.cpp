// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/data_manifest.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_directory.hpp"

namespace {

// Pins the SHA-256 helpers and the manifest parser, which share one notion of a digest: 64
// lowercase hex digits. The two constants are the digests of "abc" and of no bytes at all; the
// hashing test proves them first, and the manifest tests reuse them as file entries. Parsing is
// all or nothing: one malformed line makes the whole text count as no manifest.
const std::string kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TEST(Sha256Test, OfBytesAndOfTheHeadOfAFile) {
  EXPECT_EQ(platform::Sha256Hex("abc"), kAbc);
  EXPECT_EQ(platform::Sha256Hex(""), kEmpty);
  TempDirectory temp;
  // The unnamed stream closes at the end of this statement, so all six bytes are on disk before
  // the hashes below read them.
  std::ofstream("f") << "abcdef";
  EXPECT_EQ(platform::FileSha256("f", 3), kAbc);
  // A length of 0 means no bytes, not the whole file; leaving the length out means the whole file.
  EXPECT_EQ(platform::FileSha256("f", 0), kEmpty);
  EXPECT_EQ(platform::FileSha256("f"), platform::Sha256Hex("abcdef"));
  EXPECT_EQ(platform::FileSha256("f", 7), std::nullopt);  // shorter than asked
  EXPECT_EQ(platform::FileSha256("missing"), std::nullopt);
  EXPECT_EQ(platform::FileSha256("."), std::nullopt);
}

TEST(DataManifestTest, ReadsWhatTheBuildWrites) {
  const auto manifest = platform::ParseDataManifest("rymbar data manifest 1\nversion 1.2.0\n" + kAbc +
                                                    " 3 SLOVA/0-časté.txt\n" + kEmpty + " 0 a name with spaces\n");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->version, "1.2.0");
  ASSERT_EQ(manifest->files.size(), 2u);
  const platform::ShippedFile* file = manifest->Find("SLOVA/0-časté.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size, 3u);
  EXPECT_EQ(file->sha256, kAbc);
  EXPECT_NE(manifest->Find("a name with spaces"), nullptr);
  // Find matches a whole path: a directory that only begins a listed path is not an entry.
  EXPECT_EQ(manifest->Find("SLOVA"), nullptr);
  EXPECT_TRUE(platform::ParseDataManifest("rymbar data manifest 1\nversion 1\n"));  // no files
}

// A record the user's directory holds may be damaged or edited: anything
// but a whole, well-formed manifest counts as none.
TEST(DataManifestTest, RefusesWhatIsNotAManifest) {
  // A manifest with no file lines is accepted, so every case built on this head must be refused
  // for what follows it. Sizes have one spelling: 3 passes, while 03, +3 and -3 do not.
  const std::string head = "rymbar data manifest 1\nversion 1.0.0\n";
  const std::string cases[] = {
      "",
      "rymbar data manifest 2\nversion 1.0.0\n",
      "rymbar data manifest 1\n",
      "rymbar data manifest 1\nversion \n",
      head + kAbc + " 3 help.txt",  // cut short
      head + kAbc + " 3\n",
      head + kAbc + "  help.txt\n",
      head + kAbc + " 3x help.txt\n",
      head + kAbc + " -3 help.txt\n",
      head + kAbc + " 03 help.txt\n",
      head + kAbc + " +3 help.txt\n",
      head + kAbc.substr(1) + " 3 help.txt\n",
      head + "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD 3 help.txt\n",
      head + kAbc + " 3 /etc/passwd\n",
      head + kAbc + " 3 ../outside\n",
      head + kAbc + " 3 SLOVA/../../outside\n",
      head + kAbc + " 3 SLOVA//a.txt\n",
      head + kAbc + " 3 SLOVA/\n",
      head + kAbc + " 3 help.txt\n" + kAbc + " 3 help.txt\n",  // twice
  };
  for (const std::string& text : cases) EXPECT_FALSE(platform::ParseDataManifest(text)) << text;
}

}  // namespace
