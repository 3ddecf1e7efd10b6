// SPDX-License-Identifier: GPL-2.0-or-later
// The installed copy: the tree that `cmake --install` makes under a
// temporary prefix, and the Debian package. Both are made once by the
// test fixtures (see CMakeLists.txt) before these tests run.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/vterm_session.hpp"
#include "platform/data_manifest.hpp"
#include "serve/serve_process.hpp"
#include "support/child_process.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kPrefix = RYMBAR_TEST_PREFIX;
const fs::path kShippedData = RYMBAR_SOURCE_DIR "/data";
const std::string kLicenseLine = "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (char ch : arg) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

struct Result {
  int exitCode;
  std::string out, err;
};

// Runs a command line in `directory` with HOME set and XDG_DATA_HOME set
// or removed, so that no test reads or makes the real user's files.
Result RunIn(const fs::path& directory, const std::string& commandLine, const fs::path& home,
          const std::optional<fs::path>& xdgDataHome = std::nullopt) {
  const fs::path out = directory.parent_path() / "run.out", err = directory.parent_path() / "run.err";
  std::string command = "cd " + Quoted(directory) + " && env -u XDG_DATA_HOME HOME=" + Quoted(home);
  if (xdgDataHome) command += " XDG_DATA_HOME=" + Quoted(*xdgDataHome);
  command += " " + commandLine + " >" + Quoted(out) + " 2>" + Quoted(err);
  const int status = std::system(command.c_str());
  Result run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

// Relative path and content of every regular file under a directory.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadAll(entry.path());
  return files;
}

// Environment variables set for the programs a session starts, and put
// back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const fs::path& home, const std::optional<fs::path>& xdgDataHome) {
    Save("HOME");
    Save("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);
    if (xdgDataHome) ::setenv("XDG_DATA_HOME", xdgDataHome->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

class InstalledCopy : public ::testing::Test {
 protected:
  InstalledCopy() {
    fs::create_directories(home_);
    fs::create_directories(work_);
  }
  e2e::TempDirectory temp_;
  const fs::path home_ = temp_.path() / "home";
  const fs::path work_ = temp_.path() / "work";
  const std::string rymbar_ = (kPrefix / "bin/rymbar").string();
  const std::string find_ = (kPrefix / "bin/rymbar-find").string();
};

TEST_F(InstalledCopy, EveryFileIsInItsPlace) {
  for (const char* path : {"bin/rymbar", "bin/rymbar-find", "bin/rymbar-serve", "libexec/rymbar/rymbar-import",
                           "libexec/rymbar/rymbar-make-verse-cfg"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fs::status(kPrefix / path).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  }
  for (const char* path : {"share/man/man1/rymbar.1.gz", "share/man/man1/rymbar-find.1.gz",
                           "share/man/man1/rymbar-serve.1.gz",
                           "share/doc/rymbar/README.md", "share/doc/rymbar/copyright",
                           "share/doc/rymbar/SLOVA-LICENSE.txt", "share/doc/rymbar/common-words-LICENSE.txt",
                           "share/doc/rymbar/changelog.gz",
                           "share/bash-completion/completions/rymbar-find"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(fs::is_regular_file(kPrefix / path));
  }
  // The shipped data whole: every file of the repository's data folder,
  // and its manifest.
  std::map<std::string, std::string> installed = Tree(kPrefix / "share/rymbar");
  ASSERT_EQ(installed.count("manifest.txt"), 1u);
  const std::string manifest = installed["manifest.txt"];
  installed.erase("manifest.txt");
  EXPECT_EQ(installed, Tree(kShippedData));
  // The manifest, as the build wrote it, names each installed file with
  // its size and checksum as the program computes them.
  const auto parsed = platform::ParseDataManifest(manifest);
  ASSERT_TRUE(parsed) << manifest;
  EXPECT_EQ(parsed->version, RYMBAR_VERSION);
  std::map<std::string, std::string> listed;
  for (const platform::ShippedFile& file : parsed->files) {
    listed[file.path] = file.sha256;
    EXPECT_EQ(file.size, installed[file.path].size()) << file.path;
  }
  ASSERT_EQ(listed.size(), installed.size());
  for (const auto& [path, content] : installed) EXPECT_EQ(listed[path], platform::Sha256Hex(content)) << path;
}

TEST_F(InstalledCopy, VersionAndUsage) {
  struct Case {
    std::string program, args;
    int exitCode;
    std::string out, errStart;
  };
  const Case cases[] = {
      {rymbar_, "--version", 0, "rymbar " RYMBAR_VERSION "\n" + kLicenseLine, ""},
      {find_, "--version", 0, "rymbar-find " RYMBAR_VERSION "\n" + kLicenseLine, ""},
      {rymbar_, "--bogus", 2, "", "rymbar: neznámý argument --bogus\nPoužití: rymbar [--help | --version]\n"},
      {rymbar_, "--help extra", 2, "", "rymbar: neznámý argument extra\nPoužití: rymbar"},
      {rymbar_, "word", 2, "", "rymbar: neznámý argument word\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args);
    const Result run = RunIn(work_, Quoted(c.program) + " " + c.args, home_);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, c.out);
    EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
  }
  const Result help = RunIn(work_, Quoted(rymbar_) + " --help", home_);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Použití: rymbar [--help | --version]\n")) << help.out;
  for (const char* key : {"F1", "F3", "F4", "F5", "F10", "Esc", "Ctrl+C"})
    EXPECT_NE(help.out.find(key), std::string::npos) << key;
  // Nothing was made anywhere by asking.
  EXPECT_TRUE(fs::is_empty(work_));
  EXPECT_TRUE(fs::is_empty(home_));
}

// The installed importer takes its default tables and list of common
// words from the installed data, never from the tree it was built in.
TEST_F(InstalledCopy, ImporterDefaultsAreTheInstalledData) {
  const Result help = RunIn(work_, Quoted((kPrefix / "libexec/rymbar/rymbar-import").string()) + " --help", home_);
  EXPECT_EQ(help.exitCode, 0);
  const std::string shipped = fs::canonical(kPrefix / "share/rymbar").string();
  for (const char* file : {"/verse.cfg)", "/common-words.txt;"})
    EXPECT_NE(help.out.find("(default " + shipped + file), std::string::npos) << file << "\n" << help.out;
  EXPECT_EQ(help.out.find(RYMBAR_SOURCE_DIR "/data/"), std::string::npos) << help.out;
}

// The installed search answers from wherever it is started: from the
// current directory when it holds a dictionary, else from the user's data
// directory when there is one, else from the shipped data.
TEST_F(InstalledCopy, FindReadsTheCurrentThenTheUsersThenTheShippedData) {
  const std::string shipped =
      RunIn(work_, Quoted(RYMBAR_BUILD_DIR "/rymbar-find") + " --dir " + Quoted(kShippedData) +
                       " --letters 3 kočka", home_).out;
  ASSERT_NE(shipped, "");
  const std::string verse = ReadAll(kShippedData / "verse.cfg");
  const std::string search = Quoted(find_) + " --letters 3 kočka";

  // No user data directory yet.
  Result run = RunIn(work_, search, home_);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, shipped);
  EXPECT_FALSE(fs::exists(home_ / ".local"));  // looked at, not made

  WriteFile(home_ / ".local/share/rymbar/SLOVA/x.txt", "babočka,4,0\r\n");
  WriteFile(home_ / ".local/share/rymbar/verse.cfg", verse);
  WriteFile(temp_.path() / "xdg/rymbar/SLOVA/x.txt", "kvočka,4,0\r\n");
  WriteFile(work_ / "here/SLOVA/x.txt", "točka,4,0\r\n");
  struct Case {
    const char* name;
    fs::path directory;
    std::optional<fs::path> xdg;
    const char* word;
  };
  const Case cases[] = {
      {"the user's data directory under HOME", work_, std::nullopt, "babočka"},
      {"the user's data directory under XDG_DATA_HOME", work_, temp_.path() / "xdg", "kvočka"},
      {"a dictionary in the current directory", work_ / "here", temp_.path() / "xdg", "točka"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run = RunIn(c.directory, search, home_, c.xdg);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with(c.word)) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  }
  // A relative XDG_DATA_HOME is no base directory: the default holds.
  run = RunIn(work_, search, home_, fs::path("xdg"));
  EXPECT_TRUE(run.out.starts_with("babočka")) << run.out;
}

struct DataHome {
  const char* name;
  bool viaXdg;
};

void PrintTo(const DataHome& home, std::ostream* out) { *out << home.name; }

class FirstStart : public InstalledCopy, public ::testing::WithParamInterface<DataHome> {};

// The first start makes the data directory and fills it from the shipped
// data; a later start keeps what the user changed, and brings back only
// what is missing.
TEST_P(FirstStart, FillsTheDataDirectoryAndLaterStartsKeepTheUsersFiles) {
  const std::optional<fs::path> xdg =
      GetParam().viaXdg ? std::optional(temp_.path() / "xdg data") : std::nullopt;
  const fs::path data = GetParam().viaXdg ? *xdg / "rymbar" : home_ / ".local/share/rymbar";
  ScopedEnvironment environment(home_, xdg);
  {
    e2e::VTermSession s({.program = rymbar_, .directory = work_});
    ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
    EXPECT_EQ(s.QuitFromMainMenu(), 0);
  }
  // The shipped data, and the record of what it was filled from.
  std::map<std::string, std::string> filled = Tree(kShippedData);
  filled[".filled-from.txt"] = ReadAll(kPrefix / "share/rymbar/manifest.txt");
  EXPECT_EQ(Tree(data), filled);
  EXPECT_TRUE(fs::is_empty(work_));

  std::string verse = ReadAll(data / "verse.cfg");
  verse[0] = 'X';
  WriteFile(data / "verse.cfg", verse);
  const std::string words = ReadAll(data / "SLOVA/k.txt") + "kvočka,4,0\r\n";
  WriteFile(data / "SLOVA/k.txt", words);
  fs::remove(data / "help.txt");
  {
    e2e::VTermSession s({.program = rymbar_, .directory = work_});
    ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
    EXPECT_EQ(s.QuitFromMainMenu(), 0);
  }
  EXPECT_EQ(ReadAll(data / "verse.cfg"), verse);
  EXPECT_EQ(ReadAll(data / "SLOVA/k.txt"), words);
  EXPECT_EQ(ReadAll(data / "help.txt"), ReadAll(kShippedData / "help.txt"));
  EXPECT_TRUE(fs::is_empty(work_));
}

INSTANTIATE_TEST_SUITE_P(DataHomes, FirstStart,
                         ::testing::Values(DataHome{"Home", false}, DataHome{"XdgDataHome", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server stores new words, so an installed copy works where the
// terminal program does: in the user's data directory, made on first use.
TEST_F(InstalledCopy, TheServerAddsWordsToTheUsersDataDirectory) {
  servetest::ServerProcess server({"-c", "cd " + Quoted(work_) + " && exec env -u XDG_DATA_HOME HOME=" + Quoted(home_) +
                                             " " + Quoted(kPrefix / "bin/rymbar-serve") + " --port 0"},
                                  "/bin/sh");
  ASSERT_GT(server.port(), 0) << server.firstLine();
  httplib::Client client("127.0.0.1", server.port());
  const auto added = client.Post("/api/words", {{"Origin", "http://127.0.0.1:" + std::to_string(server.port())}},
                                 R"({"word": "zzmásk", "class": 1, "pattern": 6})", "application/json");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->status, 201) << added->body;
  EXPECT_TRUE(ReadAll(home_ / ".local/share/rymbar/SLOVA/z.txt").ends_with("zzm\xA0sk,1,6\r\n"));
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_EQ(Tree(kPrefix / "share/rymbar").count("SLOVA/z.txt"), 1u);
  EXPECT_EQ(ReadAll(kPrefix / "share/rymbar/SLOVA/z.txt"), ReadAll(kShippedData / "SLOVA/z.txt")) << "the shipped data stays";
}

TEST_F(InstalledCopy, StartedWhereADictionaryIsItWorksThere) {
  fs::create_directory(work_ / "SLOVA");
  ScopedEnvironment environment(home_, std::nullopt);
  e2e::VTermSession s({.program = rymbar_, .directory = work_});
  ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
  EXPECT_EQ(s.QuitFromMainMenu(), 0);
  EXPECT_TRUE(fs::exists(work_ / "verse.cfg"));
  EXPECT_TRUE(fs::is_empty(home_));
}

// A disk that fills up during the first start (here a file-size limit):
// one line and exit code 1, and every file there is whole or absent; the
// next start, with room, completes the directory.
TEST_F(InstalledCopy, AFirstStartThatRunsOutOfRoomSaysSoAndLeavesWholeFiles) {
  ScopedEnvironment environment(home_, std::nullopt);
  const fs::path data = home_ / ".local/share/rymbar";
  {
    e2e::VTermSession s({.program = rymbar_, .directory = work_, .fileSizeLimit = 1 << 20});
    EXPECT_EQ(s.WaitForExit(), 1);
    EXPECT_FALSE(s.AltScreenEverUsed());
    EXPECT_TRUE(s.Output().starts_with("rymbar: nelze zkopírovat ")) << s.Output();
    EXPECT_TRUE(s.Output().ends_with(": File too large\r\n")) << s.Output();
    EXPECT_EQ(s.Output().find('\n'), s.Output().size() - 1) << s.Output();
  }
  const auto shipped = Tree(kShippedData);
  for (const auto& [path, content] : Tree(data)) {
    const auto it = shipped.find(path);
    ASSERT_NE(it, shipped.end()) << path;
    EXPECT_TRUE(content == it->second) << path << " is not whole";
  }
  EXPECT_FALSE(fs::exists(data / ".filled-from.txt"));
  {
    e2e::VTermSession s({.program = rymbar_, .directory = work_});
    ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
    EXPECT_EQ(s.QuitFromMainMenu(), 0);
  }
  std::map<std::string, std::string> filled = shipped;
  filled[".filled-from.txt"] = ReadAll(kPrefix / "share/rymbar/manifest.txt");
  EXPECT_EQ(Tree(data), filled);
}

// A directory with the user's own tables, filled before it kept a record
// of the shipped data: the tables stay, the shipped ones go beside them,
// and one line says so before the program starts as usual.
TEST_F(InstalledCopy, TablesTheUserChangedStayAndOneLineSaysWhereTheNewOnesAre) {
  ScopedEnvironment environment(home_, std::nullopt);
  const fs::path data = home_ / ".local/share/rymbar";
  std::string verse = ReadAll(kShippedData / "verse.cfg");
  verse[1] = 'X';
  WriteFile(data / "verse.cfg", verse);
  {
    e2e::VTermSession s({.program = rymbar_, .directory = work_});
    ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
    EXPECT_TRUE(s.Output().starts_with("rymbar: data verze " RYMBAR_VERSION " nenahradila soubory, které jste změnili v " +
                                       data.string() + "; nové verze jsou vedle nich: verse.cfg.new\r\n"))
        << s.Output().substr(0, 300);
    EXPECT_EQ(s.QuitFromMainMenu(), 0);
  }
  EXPECT_EQ(ReadAll(data / "verse.cfg"), verse);
  EXPECT_EQ(ReadAll(data / "verse.cfg.new"), ReadAll(kShippedData / "verse.cfg"));
}

// A data directory that cannot be made ends the start with one line on
// standard error, before the terminal is taken over.
TEST_F(InstalledCopy, ADataDirectoryThatCannotBeMadeEndsTheStart) {
  WriteFile(temp_.path() / "file", "");
  struct Case {
    const char* name;
    fs::path home;
    std::optional<fs::path> xdg;
    std::string directory;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME under a file", home_, temp_.path() / "file/x", (temp_.path() / "file/x/rymbar").string()},
      {"HOME under a file", temp_.path() / "file/home", std::nullopt,
       (temp_.path() / "file/home/.local/share/rymbar").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment environment(c.home, c.xdg);
    e2e::VTermSession s({.program = rymbar_, .directory = work_});
    EXPECT_EQ(s.WaitForExit(), 1);
    EXPECT_FALSE(s.AltScreenEverUsed());
    EXPECT_EQ(s.Output(), "rymbar: nelze vytvořit adresář " + c.directory + ": Not a directory\r\n");
    EXPECT_TRUE(fs::is_empty(work_));
  }
}

// A data directory the user may not write to (root may write anywhere,
// so the test runs as an unprivileged user).
TEST_F(InstalledCopy, AReadOnlyDataDirectoryEndsTheStart) {
  childprocess::RunUnprivileged([this] {
    const fs::path data = home_ / ".local/share/rymbar";
    fs::create_directories(data);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    {
      ScopedEnvironment environment(home_, std::nullopt);
      e2e::VTermSession s({.program = rymbar_, .directory = work_});
      EXPECT_EQ(s.WaitForExit(), 1);
      EXPECT_FALSE(s.AltScreenEverUsed());
      EXPECT_TRUE(s.Output().starts_with("rymbar: nelze ")) << s.Output();
      EXPECT_TRUE(s.Output().ends_with(": Permission denied\r\n")) << s.Output();
      EXPECT_EQ(s.Output().find('\n'), s.Output().size() - 1) << s.Output();
    }
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(data));
    EXPECT_TRUE(fs::is_empty(work_));
  }, temp_.path());
}

}  // namespace
