// SPDX-License-Identifier: GPL-2.0-or-later
// The user's data directory: where it is, and how it is filled from the
// shipped data without touching what the user has.

#include "platform/data_directory.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <optional>
#include <sstream>
#include <string>

#include "platform/data_manifest.hpp"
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

// Fills without a notice to look at (none comes without a manifest).
bool Fill(const std::string& from, const std::string& to, std::string& error) {
  std::string notice;
  const bool filled = platform::FillDataDirectory(from, to, "SLOVA", error, notice);
  EXPECT_EQ(notice, "");
  return filled;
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
  ASSERT_TRUE(Fill("shipped", "user", error)) << error;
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
  ASSERT_TRUE(Fill("shipped", "new/deeper/rymbar", error)) << error;
  EXPECT_EQ(ReadAll("new/deeper/rymbar/extra/x.txt"), "shipped x");
}

TEST(FillDataDirectoryTest, FailuresNameTheDirectoryAndTheReason) {
  TempDirectory temp;
  WriteFile("shipped/verse.cfg", "tables");
  std::ofstream("file") << "";
  std::string error;
  EXPECT_FALSE(Fill("shipped", "file/rymbar", error));
  EXPECT_EQ(error, "nelze vytvořit adresář file/rymbar: Not a directory");
  error.clear();
  EXPECT_FALSE(Fill("missing", "user", error));
  EXPECT_TRUE(error.starts_with("nelze číst adresář missing: ")) << error;
}

// The shipped data as an installed copy has it: the files and their
// manifest, as the build writes it.
void Ship(const std::map<std::string, std::string>& files, const std::string& version) {
  std::error_code ignored;
  fs::remove_all("shipped", ignored);
  std::string manifest = "rymbar data manifest 1\nversion " + version + "\n";
  for (const auto& [path, content] : files) {
    WriteFile("shipped/" + path, content);
    manifest += platform::Sha256Hex(content) + " " + std::to_string(content.size()) + " " + path + "\n";
  }
  WriteFile("shipped/manifest.txt", manifest);
}

// Relative path and content of every file under a directory.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadAll(entry.path());
  return files;
}

bool Upgrade(std::string& notice) {
  std::string error;
  const bool filled = platform::FillDataDirectory("shipped", "user", "SLOVA", error, notice);
  EXPECT_EQ(error, "");
  return filled;
}

// A user who added words and edited the tables installs newer data:
// nothing of theirs is lost, and what they never changed is brought up.
TEST(FillDataDirectoryTest, AnUpgradeKeepsEverythingTheUserAddedOrChanged) {
  TempDirectory temp;
  const std::map<std::string, std::string> first = {
      {"verse.cfg", "tables 1"},        {"help.txt", "help 1"},
      {"SLOVA/a.txt", "a,4,0\r\n"},     {"SLOVA/b.txt", "b,4,0\r\nbb,4,0\r\n"},
      {"SLOVA/s.txt", "s,4,0\r\n"},     {"SLOVA/n.txt", "n,4,0"},  // no line end at its end
      {"common-words.txt", "same\n"},
  };
  Ship(first, "1.0.0");
  std::string notice;
  ASSERT_TRUE(Upgrade(notice));
  EXPECT_EQ(notice, "");
  std::map<std::string, std::string> expected = first;
  expected[".filled-from.txt"] = ReadAll("shipped/manifest.txt");
  EXPECT_EQ(Tree("user"), expected);

  // The user's changes, as the program makes them (and an editor).
  WriteFile("user/verse.cfg", "my tables");
  WriteFile("user/SLOVA/a.txt", "a,4,0\r\nmoje,1,0\r\n");          // a word added
  WriteFile("user/SLOVA/n.txt", "n,4,0\r\nnove,4,0\r\n");           // added after an unended line
  WriteFile("user/SLOVA/b.txt", "bb,4,0\r\n");                      // a line taken out
  WriteFile("user/SLOVA/mine.txt", "mine,4,0\r\n");                 // a file of their own
  fs::remove("user/SLOVA/s.txt");                                    // a shipped file removed

  const std::map<std::string, std::string> second = {
      {"verse.cfg", "tables 2"},          {"help.txt", "help 2"},
      {"SLOVA/a.txt", "a,4,0\r\naa,4,0\r\n"}, {"SLOVA/b.txt", "b,4,0\r\n"},
      {"SLOVA/s.txt", "s,4,0\r\n"},       {"SLOVA/n.txt", "n,4,0\r\nn2,4,0"},
      {"SLOVA/c.txt", "c,4,0\r\n"},       {"common-words.txt", "same\n"},
  };
  Ship(second, "1.1.0");
  ASSERT_TRUE(Upgrade(notice));
  EXPECT_EQ(notice, "data verze 1.1.0 nenahradila soubory, které jste změnili v user; nové verze jsou vedle nich: "
                    "SLOVA.new/b.txt, verse.cfg.new");
  const std::map<std::string, std::string> upgraded = {
      {".filled-from.txt", ReadAll("shipped/manifest.txt")},
      {"verse.cfg", "my tables"},
      {"verse.cfg.new", "tables 2"},
      {"help.txt", "help 2"},
      {"SLOVA/a.txt", "a,4,0\r\naa,4,0\r\nmoje,1,0\r\n"},
      {"SLOVA/n.txt", "n,4,0\r\nn2,4,0\r\nnove,4,0\r\n"},
      {"SLOVA/b.txt", "bb,4,0\r\n"},
      {"SLOVA.new/b.txt", "b,4,0\r\n"},
      {"SLOVA/s.txt", "s,4,0\r\n"},
      {"SLOVA/c.txt", "c,4,0\r\n"},
      {"SLOVA/mine.txt", "mine,4,0\r\n"},
      {"common-words.txt", "same\n"},
  };
  EXPECT_EQ(Tree("user"), upgraded);

  // The next start of the same installation changes nothing, and says nothing;
  // nor does one that finds the manifest missing, as a start killed just
  // before it recorded it would leave the directory.
  ASSERT_TRUE(Upgrade(notice));
  EXPECT_EQ(notice, "");
  EXPECT_EQ(Tree("user"), upgraded);
  fs::remove("user/.filled-from.txt");
  ASSERT_TRUE(Upgrade(notice));
  EXPECT_EQ(Tree("user"), upgraded);

  // The words once merged travel on to the next data, and a second new
  // copy of a kept file takes the next free name.
  std::map<std::string, std::string> third = second;
  third["SLOVA/a.txt"] = "a,4,0\r\na3,4,0\r\n";
  third["verse.cfg"] = "tables 3";
  Ship(third, "1.2.0");
  ASSERT_TRUE(Upgrade(notice));
  EXPECT_EQ(ReadAll("user/SLOVA/a.txt"), "a,4,0\r\na3,4,0\r\nmoje,1,0\r\n");
  EXPECT_EQ(ReadAll("user/verse.cfg"), "my tables");
  EXPECT_EQ(ReadAll("user/verse.cfg.new"), "tables 2");
  EXPECT_EQ(ReadAll("user/verse.cfg.new.1"), "tables 3");
  EXPECT_EQ(notice, "data verze 1.2.0 nenahradila soubory, které jste změnili v user; nové verze jsou vedle nich: "
                    "verse.cfg.new.1");

  // Names the user has taken are passed over: a file where the folder
  // for new dictionary files would go.
  std::map<std::string, std::string> fourth = third;
  fourth["SLOVA/b.txt"] = "b4,4,0\r\n";
  Ship(fourth, "1.3.0");
  fs::remove_all("user/SLOVA.new");
  WriteFile("user/SLOVA.new", "mine");
  ASSERT_TRUE(Upgrade(notice));
  EXPECT_EQ(ReadAll("user/SLOVA.new"), "mine");
  EXPECT_EQ(ReadAll("user/SLOVA.new.1/b.txt"), "b4,4,0\r\n");
  EXPECT_EQ(ReadAll("user/SLOVA/b.txt"), "bb,4,0\r\n");
}

// A directory filled before it kept a manifest: what it holds cannot be
// told from an old shipped file, so whatever differs from the new data
// stays, with the new copy beside it; only a copy cut short, which the new
// file begins with, is completed.
TEST(FillDataDirectoryTest, ADirectoryWithoutAManifestKeepsWhatDiffers) {
  TempDirectory temp;
  WriteFile("user/verse.cfg", "tables 0");
  WriteFile("user/help.txt", "help 1");
  WriteFile("user/SLOVA/a.txt", "a,4,0\r\nmoje,1,0\r\n");
  // Copies cut short by a start killed half-way, as before copies were whole.
  WriteFile("user/SLOVA/n.txt", "n,4,0\r\nno");
  WriteFile("user/SLOVA/o.txt", "");
  Ship({{"verse.cfg", "tables 1"}, {"help.txt", "help 1"}, {"SLOVA/a.txt", "a,4,0\r\n"},
        {"SLOVA/n.txt", "n,4,0\r\nnoc,1,9\r\n"}, {"SLOVA/o.txt", "o,4,0\r\n"}},
       "1.0.0");
  std::string notice;
  ASSERT_TRUE(Upgrade(notice));
  EXPECT_EQ(ReadAll("user/verse.cfg"), "tables 0");
  EXPECT_EQ(ReadAll("user/verse.cfg.new"), "tables 1");
  EXPECT_EQ(ReadAll("user/SLOVA/a.txt"), "a,4,0\r\nmoje,1,0\r\n");  // the shipped file, then the user's word
  EXPECT_EQ(ReadAll("user/SLOVA/n.txt"), "n,4,0\r\nnoc,1,9\r\n");
  EXPECT_EQ(ReadAll("user/SLOVA/o.txt"), "o,4,0\r\n");
  EXPECT_FALSE(fs::exists("user/SLOVA.new"));
  EXPECT_EQ(notice, "data verze 1.0.0 nenahradila soubory, které jste změnili v user; nové verze jsou vedle nich: "
                    "verse.cfg.new");
}

// Shipped data big enough that a start killed at once, a little later or
// much later finds the copy at a different stage.
void ShipManyFiles() {
  std::map<std::string, std::string> files;
  for (int i = 0; i < 24; ++i) {
    std::string content;
    for (int line = 0; content.size() < 200'000; ++line) content += "w" + std::to_string(i * 100000 + line) + ",4,0\r\n";
    files["SLOVA/" + std::to_string(i) + ".txt"] = content;
  }
  files["verse.cfg"] = std::string(2220, 'v');
  Ship(files, "1.0.0");
}

// Every file of the user's directory is a whole shipped file, and only
// temporary files (which the search skips) may be missing their end.
void ExpectWholeOrAbsent(const std::map<std::string, std::string>& shipped) {
  for (const auto& [path, content] : Tree("user")) {
    const std::string name = fs::path(path).filename().string();
    if (name.starts_with(".rymbar-")) continue;
    if (path == ".filled-from.txt") {
      EXPECT_EQ(content, ReadAll("shipped/manifest.txt"));
      continue;
    }
    const auto it = shipped.find(path);
    ASSERT_NE(it, shipped.end()) << path;
    EXPECT_EQ(content.size(), it->second.size()) << path;
    EXPECT_TRUE(content == it->second) << path;
  }
}

std::map<std::string, std::string> ShippedFiles() {
  std::map<std::string, std::string> files = Tree("shipped");
  files.erase("manifest.txt");
  return files;
}

TEST(FillDataDirectoryTest, AStartKilledAtAnyMomentLeavesWholeFilesAndTheNextCompletesThem) {
  TempDirectory temp;
  ShipManyFiles();
  const auto shipped = ShippedFiles();
  std::map<std::string, std::string> complete = shipped;
  complete[".filled-from.txt"] = ReadAll("shipped/manifest.txt");
  int cutShort = 0;
  for (int delayMs : {0, 1, 3, 8, 15, 30, 60}) {
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    std::error_code ignored;
    fs::remove_all("user", ignored);
    const pid_t child = ::fork();
    if (child == 0) {
      std::string error, notice;
      platform::FillDataDirectory("shipped", "user", "SLOVA", error, notice);
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(delayMs) * 1000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (fs::exists("user")) {
      ExpectWholeOrAbsent(shipped);
      cutShort += Tree("user") != complete;
    }
    std::string notice;
    ASSERT_TRUE(Upgrade(notice));
    EXPECT_EQ(Tree("user"), complete);  // the stale temporary files gone as well
  }
  EXPECT_GT(cutShort, 0) << "no kill came before the copy was done: the shipped data is too small";
}

TEST(FillDataDirectoryTest, FirstStartsAtOnceEachFindWholeFiles) {
  TempDirectory temp;
  ShipManyFiles();
  const auto shipped = ShippedFiles();
  std::vector<pid_t> children;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  for (int i = 0; i < 4; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(start[1]);
      char go;
      (void)!::read(start[0], &go, 1);
      std::string error, notice;
      const bool filled = platform::FillDataDirectory("shipped", "user", "SLOVA", error, notice);
      // What a start reads next, once its directory is filled.
      const bool whole = ReadAll("user/verse.cfg") == shipped.at("verse.cfg") &&
                         ReadAll("user/SLOVA/23.txt") == shipped.at("SLOVA/23.txt");
      ::_exit(filled && whole && notice.empty() ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::map<std::string, std::string> complete = shipped;
  complete[".filled-from.txt"] = ReadAll("shipped/manifest.txt");
  EXPECT_EQ(Tree("user"), complete);
}

}  // namespace
