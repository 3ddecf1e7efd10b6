// SPDX-License-Identifier: GPL-2.0-or-later
// The user's data directory: where it is, and how it is filled from the
// shipped data without touching what the user has.

#include "platform/data_directory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void SetOrUnset(const char* name, const std::optional<std::string>& value) {
  if (value) ::setenv(name, value->c_str(), 1);
  else ::unsetenv(name);
}

TEST(UserDataDirectoryTest, XdgDataHomeCountsOnlyWhenAbsolute) {
  const char* savedHome = std::getenv("HOME");
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
  const std::optional<std::string> xdg = savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
  struct Case {
    std::optional<std::string> home, xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"/h", "/x/data", "/x/data/rymbar"},
      {"/h", std::nullopt, "/h/.local/share/rymbar"},
      {"/h", "", "/h/.local/share/rymbar"},
      {"/h", "relative/data", "/h/.local/share/rymbar"},
  };
  for (const Case& c : cases) {
    SetOrUnset("HOME", c.home);
    SetOrUnset("XDG_DATA_HOME", c.xdg);
    std::string error;
    EXPECT_EQ(platform::UserDataDirectory(error), c.expected) << c.xdg.value_or("(unset)");
  }
  // Without HOME the password database names the home.
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  std::string error;
  const std::optional<std::string> fallback = platform::UserDataDirectory(error);
  ASSERT_TRUE(fallback) << error;
  EXPECT_TRUE(fallback->ends_with("/.local/share/rymbar")) << *fallback;
  SetOrUnset("HOME", home);
  SetOrUnset("XDG_DATA_HOME", xdg);
}

TEST(FillDataDirectoryTest, CopiesWhatIsMissingAndKeepsWhatIsThere) {
  TempDirectory temp;
  WriteFile("shipped/verse.cfg", "shipped tables");
  WriteFile("shipped/help.txt", "shipped help");
  WriteFile("shipped/SLOVA/a.txt", "shipped a");
  WriteFile("shipped/SLOVA/b.txt", "shipped b");
  WriteFile("shipped/extra/x.txt", "shipped x");
  WriteFile("user/verse.cfg", "my tables");
  WriteFile("user/SLOVA/a.txt", "my a");
  WriteFile("user/SLOVA/mine.txt", "my words");
  WriteFile("user/extra", "a file where the shipped data has a folder");

  std::string error;
  ASSERT_TRUE(platform::FillDataDirectory("shipped", "user", error)) << error;
  EXPECT_EQ(ReadAll("user/verse.cfg"), "my tables");
  EXPECT_EQ(ReadAll("user/help.txt"), "shipped help");
  EXPECT_EQ(ReadAll("user/SLOVA/a.txt"), "my a");
  EXPECT_EQ(ReadAll("user/SLOVA/b.txt"), "shipped b");
  EXPECT_EQ(ReadAll("user/SLOVA/mine.txt"), "my words");
  EXPECT_EQ(ReadAll("user/extra"), "a file where the shipped data has a folder");
  // No temporary file is left beside the copies.
  for (const auto& entry : fs::recursive_directory_iterator("user"))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();

  // A directory made from nothing, parents included, gets everything.
  ASSERT_TRUE(platform::FillDataDirectory("shipped", "new/deeper/rymbar", error)) << error;
  EXPECT_EQ(ReadAll("new/deeper/rymbar/extra/x.txt"), "shipped x");
}

TEST(FillDataDirectoryTest, FailuresNameTheDirectoryAndTheReason) {
  TempDirectory temp;
  WriteFile("shipped/verse.cfg", "tables");
  std::ofstream("file") << "";
  std::string error;
  EXPECT_FALSE(platform::FillDataDirectory("shipped", "file/rymbar", error));
  EXPECT_EQ(error, "nelze vytvořit adresář file/rymbar: Not a directory");
  error.clear();
  EXPECT_FALSE(platform::FillDataDirectory("missing", "user", error));
  EXPECT_TRUE(error.starts_with("nelze číst adresář missing: ")) << error;
}

}  // namespace
