// SPDX-License-Identifier: GPL-2.0-or-later
// The Debian package as a user gets it, and the pages that go with it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/vterm_session.hpp"

namespace {

namespace fs = std::filesystem;

// Tests the built .deb, the man pages and the bash completion by running dpkg-deb, lintian, groff,
// bash and the programs themselves through Shell, then comparing the text and exit codes that come
// back. The Package fixture works out the .deb's path before each of its tests and fails if the
// file is absent, so the package must be built first. The option tests take their list from a
// program's own --help, so an option added there without its documentation fails.
struct Result {
  int exitCode;
  std::string output;  // standard output and standard error together
};

// popen captures standard output only, hence the appended redirection; in a chain such as "cd x &&
// y" it covers just the last command. The exit code is -1 when the pipe can't be opened or the
// shell doesn't exit normally.
Result Shell(const std::string& command) {
  Result run{-1, ""};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) run.output.append(chunk, n);
  // The pipe is read to its end before pclose, which waits for the child; closing earlier could
  // kill a command that is still writing.
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Trimmed(std::string text) {
  // For "amd64\n" the last other character is at 4, so erasing starts at 5. For empty or
  // all-newline text npos + 1 wraps to 0 and the result is empty.
  text.erase(text.find_last_not_of('\n') + 1);
  return text;
}

class Package : public ::testing::Test {
 protected:
  // The file name contains the machine's architecture, so dpkg is asked for it. A failed assertion
  // here keeps the test body from running, so tests can rely on deb_ naming a file.
  void SetUp() override {
    const std::string arch = Trimmed(Shell("dpkg --print-architecture").output);
    deb_ = fs::path(RYMBAR_TEST_PACKAGE_DIR) / ("rymbar_" RYMBAR_VERSION "_" + arch + ".deb");
    ASSERT_TRUE(fs::is_regular_file(deb_)) << deb_;
  }
  std::string Field(const std::string& name) {
    return Trimmed(Shell("dpkg-deb -f '" + deb_.string() + "' " + name).output);
  }
  fs::path deb_;
};

TEST_F(Package, ControlFieldsNameTheLibrariesItNeeds) {
  EXPECT_EQ(Field("Package"), "rymbar");
  EXPECT_EQ(Field("Version"), RYMBAR_VERSION);
  const std::string depends = Field("Depends");
  // Names are matched as substrings, so "libhunspell" also accepts a package name with a version
  // suffix.
  for (const char* library : {"libc6", "libstdc++6", "libncursesw6", "libhunspell"})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  EXPECT_NE(Field("Description").find("rhyme finder for Czech verse"), std::string::npos);
}

// Unpacked into a scratch root, the package's search runs on the package's
// own data and answers as the build tree does on the repository's data.
TEST_F(Package, UnpackedItsSearchAnswersOnItsOwnData) {
  e2e::TempDirectory temp;
  const fs::path root = temp.path() / "root", home = temp.path() / "home";
  fs::create_directories(home);
  ASSERT_EQ(Shell("dpkg-deb -x '" + deb_.string() + "' '" + root.string() + "'").exitCode, 0);
  for (const char* path : {"usr/bin/rymbar", "usr/bin/rymbar-serve", "usr/share/rymbar/SLOVA", "usr/share/doc/rymbar/copyright",
                           "usr/share/man/man1/rymbar.1.gz", "usr/share/man/man1/rymbar-find.1.gz",
                           "usr/share/man/man1/rymbar-serve.1.gz",
                           "usr/share/bash-completion/completions/rymbar-find"})
    EXPECT_TRUE(fs::exists(root / path)) << path;
  // grep exits with 1 when no line matches, so the exit code alone tells whether the licence is
  // named.
  const Result copyright = Shell("grep -c 'License: GPL-2' '" + (root / "usr/share/doc/rymbar/copyright").string() + "'");
  EXPECT_EQ(copyright.exitCode, 0);

  const Result expected = Shell("'" RYMBAR_BUILD_DIR "/rymbar-find' --dir '" RYMBAR_SOURCE_DIR "/data' --letters 3 kočka");
  // The search starts in an empty home without XDG_DATA_HOME, so there is neither a dictionary in
  // the current directory nor user data to answer from.
  const Result found = Shell("cd '" + home.string() + "' && env -u XDG_DATA_HOME HOME='" + home.string() + "' '" +
                          (root / "usr/bin/rymbar-find").string() + "' --letters 3 kočka");
  EXPECT_EQ(found.exitCode, 0) << found.output;
  // Without this, two searches that both print nothing would count as equal.
  ASSERT_NE(expected.output, "");
  EXPECT_EQ(found.output, expected.output);
}

TEST_F(Package, LintianFindsNoErrorsOrWarnings) {
  const Result lint = Shell("lintian --fail-on error,warning '" + deb_.string() + "'");
  EXPECT_EQ(lint.exitCode, 0) << lint.output;
  EXPECT_EQ(lint.output.find("E: "), std::string::npos) << lint.output;
  EXPECT_EQ(lint.output.find("W: "), std::string::npos) << lint.output;
}

TEST(ManPages, GroffReportsNothing) {
  for (const char* page : {"rymbar.1", "rymbar-find.1", "rymbar-serve.1"}) {
    SCOPED_TRACE(page);
    // With -z groff formats the page but prints none of it, so whatever is left in the output is a
    // warning or an error.
    const Result lint = Shell("groff -ww -man -z -Tutf8 '" RYMBAR_BUILD_DIR "/packaging/" + std::string(page) + "'");
    EXPECT_EQ(lint.exitCode, 0);
    EXPECT_EQ(lint.output, "");
  }
}

// The man page and the completion keep up with the options the usage lists.
TEST(ManPages, TheSearchsPageAndCompletionNameEveryOptionOfItsUsage) {
  const std::string usage = Shell("'" RYMBAR_BUILD_DIR "/rymbar-find' --help").output;
  std::string page = ReadAll(RYMBAR_BUILD_DIR "/packaging/rymbar-find.1");
  // The page source writes option hyphens as "\-"; "\-\-sort" must become "--sort" before names
  // can be found in it. Each replacement shortens the text by one character, so the loop ends.
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  const std::string completion = ReadAll(RYMBAR_SOURCE_DIR "/packaging/rymbar-find.bash");
  // Matches the name without its value: "--letters 3" yields "--letters".
  const std::regex option(R"(--[a-z][a-z-]*)");
  int options = 0;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
    const std::string name = it->str();
    ++options;
    EXPECT_NE(page.find(name), std::string::npos) << name << " is missing from rymbar-find(1)";
    EXPECT_NE(completion.find(name), std::string::npos) << name << " is missing from the completion";
  }
  // Guards against a usage text that is empty or no longer matches the pattern, when the loop
  // would check nothing. Repeated mentions of an option count each time.
  EXPECT_GE(options, 10);
}

TEST(ManPages, TheServersPageNamesEveryOptionOfItsUsage) {
  const std::string usage = Shell("'" RYMBAR_BUILD_DIR "/rymbar-serve' --help").output;
  std::string page = ReadAll(RYMBAR_BUILD_DIR "/packaging/rymbar-serve.1");
  // Same unescaping as for the search's page, so that the names from the usage can match.
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  const std::regex option(R"(--[a-z][a-z-]*)");
  int options = 0;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
    ++options;
    EXPECT_NE(page.find(it->str()), std::string::npos) << it->str() << " is missing from rymbar-serve(1)";
  }
  // A lower bound again, so that a failed --help can't pass unnoticed.
  EXPECT_GE(options, 6);
}

// What bash offers after the typed words, through the installed completion
// (compopt works only inside a real completion, so it is stubbed).
std::string Complete(const std::string& line) {
  // Sets up by hand the variables bash gives a completion function. A line ending in a space gets
  // an empty last word, since the cursor is then on a new word; "rymbar-find --le" has two words
  // and COMP_CWORD 1. With no offers printf still prints one empty line.
  const std::string script =
      "source /usr/share/bash-completion/bash_completion; source '" RYMBAR_TEST_PREFIX
      "/share/bash-completion/completions/rymbar-find'; compopt() { :; }; COMP_LINE='" + line + "'; COMP_POINT=${#COMP_LINE}; "
      "read -ra COMP_WORDS <<< \"$COMP_LINE\"; [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); "
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _rymbar_find; printf '%s\\n' \"${COMPREPLY[@]}\"";
  // The script sits in single quotes so that the outer shell leaves its $ expansions to bash; each
  // quote inside it is written as '\'' to survive that.
  return Shell("bash -c '" + [&] {
           std::string quoted;
           for (char ch : script) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
           return quoted;
         }() + "'").output;
}

TEST(Completion, OffersOptionsLetterCountsAndOptionNamesAfterAComma) {
  struct Case {
    const char* line;
    const char* offered;
  };
  // Offers are compared exactly, order included. After a comma each offer repeats the names
  // already typed, because bash replaces the whole word: "nouns,noun1" is offered "nouns,noun10",
  // not "noun10".
  const Case cases[] = {
      {"rymbar-find --le", "--letters\n"},
      {"rymbar-find --letters 3", "3\n30\n"},
      {"rymbar-find --so", "--sound\n--sort\n"},
      {"rymbar-find --sort c", "common\n"},
      {"rymbar-find --format j", "json\n"},
      {"rymbar-find --off fem", "feminine\n"},
      {"rymbar-find --off nouns,noun1", "nouns,noun1\nnouns,noun10\nnouns,noun11\nnouns,noun12\nnouns,noun13\n"},
      {"rymbar-find --off verbs,sing", "verbs,singular\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Complete(c.line), c.offered) << c.line;
}

}  // namespace
