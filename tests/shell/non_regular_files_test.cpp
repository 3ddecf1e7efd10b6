// SPDX-License-Identifier: GPL-2.0-or-later
// Every place the programs open a file, with a special file standing
// there: a FIFO (whose open would wait for a writer), a link to /dev/zero
// (endless bytes) and a directory. Each case runs in a child bounded in
// time and memory and must return normally, treating the file as one that
// cannot be used and leaving it as it was.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "grammar/grammar_tables.hpp"
#include "support/fake_platform.hpp"
#include "platform/files.hpp"
#include "platform/line_blocks.hpp"
#include "shell/shell.hpp"
#include "support/child_process.hpp"
#include "support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;
using namespace console;
constexpr platform::KeyCode kF3 = 317, kF4 = 318;

enum class Kind { Fifo, LinkToZero, Directory };

struct NonRegularFile {
  const char* name;
  Kind kind;
};

const NonRegularFile kNonRegularFiles[] = {
    {"a FIFO", Kind::Fifo}, {"a link to /dev/zero", Kind::LinkToZero}, {"a directory", Kind::Directory}};

void Make(const NonRegularFile& file, const std::string& path) {
  switch (file.kind) {
    case Kind::Fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
      break;
    case Kind::LinkToZero:
      fs::create_symlink("/dev/zero", path);
      break;
    case Kind::Directory:
      fs::create_directory(path);
      break;
  }
}

bool StillThere(const NonRegularFile& file, const std::string& path) {
  switch (file.kind) {
    case Kind::Fifo:
      return fs::is_fifo(fs::symlink_status(path));
    case Kind::LinkToZero:
      return fs::is_symlink(fs::symlink_status(path)) && fs::read_symlink(path) == "/dev/zero";
    case Kind::Directory:
      return fs::is_directory(fs::symlink_status(path)) && fs::is_empty(path);
  }
  return false;
}

bool AnyFrameShows(const platform::FakePlatform& fake, const std::string& text) {
  for (const auto& frame : fake.display.frames)
    for (int row = 1; row <= platform::kScreenRows; ++row)
      if (platform::RowText(frame, row).find(text) != std::string::npos) return true;
  return false;
}

// The interactive program on the fake platform, from start-up to a
// confirmed quit.
void RunSession(const std::vector<platform::KeyCode>& keys, const std::string& mustShow = "") {
  ResetConsoleState();
  platform::FakePlatform fake;
  for (platform::KeyCode key : keys) fake.Type({key});
  EXPECT_EQ(shell::RunProgram(), 0);
  if (!mustShow.empty()) {
    EXPECT_TRUE(AnyFrameShows(fake, mustShow)) << mustShow;
  }
}

// rymbar-find in place of the child; its exit code is the child's.
void RunFind() {
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  execl(RYMBAR_BUILD_DIR "/rymbar-find", "rymbar-find", "--dir", ".", "kost", static_cast<char*>(nullptr));
  ::_exit(127);
}

void RunFindSorted() {
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  execl(RYMBAR_BUILD_DIR "/rymbar-find", "rymbar-find", "--dir", ".", "--format", "words", "--sort", "common",
        "kost", static_cast<char*>(nullptr));
  ::_exit(127);
}

struct Place {
  const char* name;
  const char* path;  // where the special file stands
  std::function<void()> prepare;
  std::function<void()> use;  // in the child
};

const Place kPlaces[] = {
    // Edited tables cannot be saved: the editor says so, the first quit
    // says so and returns, the second ends.
    {"verse.cfg at start-up, on leaving the editor and at the quit", "verse.cfg", [] {},
     [] {
       RunSession({kEnter, kF5, kEnter, 'l', kEnter, kEsc, kEnter, kF10, 'A', kEnter, kF10, 'A', kEnter},
                  "Nelze uložit tabulky!");
     }},
    {"verse.cfg.bak, when a verse.cfg of the wrong size is kept aside", "verse.cfg.bak",
     [] { std::ofstream("verse.cfg") << "not tables"; },
     [] {
       grammar::LoadGrammar();
       EXPECT_EQ(platform::ReadWholeFile("verse.cfg.bak.1", 100), "not tables") << "kept aside under the next name";
     }},
    {"help.txt on F1", "help.txt", [] {}, [] { RunSession({kEnter, kF1, kF10, 'A'}); }},
    {"the word file on adding a word", "SLOVA/k.txt", [] {},
     [] {
       RunSession({kEnter, kF4, 'k', kTab, kTab, kSpace, kEnter, kEnter, kF10, 'A'},
                  "Nelze zapisovat do databáze!");
     }},
    {"a dictionary file in the search", "SLOVA/k.txt", [] { std::ofstream("SLOVA/a.txt") << "kost,4,0\r\n"; },
     [] { RunSession({kEnter, kF3, 't', kEnter, kEsc, kEsc, kF10, 'A'}, "kost"); }},
    {"a dictionary file replaced after the listing, at its open", "SLOVA/k.txt", [] {},
     [] {
       platform::LineBlockReader blocks;
       EXPECT_FALSE(blocks.Open("SLOVA/k.txt")) << "as the search reads it";
       platform::TextFileReader lines;
       EXPECT_FALSE(lines.Open("SLOVA/k.txt")) << "line by line";
     }},
    {"verse.cfg in rymbar-find", "verse.cfg", [] {}, RunFind},
    {"a dictionary file in rymbar-find", "SLOVA/k.txt", [] {}, RunFind},
    {"common-words.txt in rymbar-find", "common-words.txt", [] {}, RunFindSorted},
};

TEST(NonRegularFilesTest, EveryOpenReturnsAndLeavesTheFileAlone) {
  for (const Place& place : kPlaces) {
    for (const NonRegularFile& file : kNonRegularFiles) {
      SCOPED_TRACE(std::string(file.name) + " as " + place.name);
      TempDirectory dir;
      fs::create_directory("SLOVA");
      place.prepare();
      Make(file, place.path);
      const childprocess::Outcome outcome = childprocess::RunBounded(place.use);
      EXPECT_TRUE(outcome.Passed()) << outcome.Describe();
      EXPECT_TRUE(StillThere(file, place.path));
    }
  }
}

}  // namespace
