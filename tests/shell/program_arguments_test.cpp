// SPDX-License-Identifier: GPL-2.0-or-later
// The arguments of the three programs as a user may mistype them: a
// reason that shows an argument shows its control characters as pictures,
// so nothing typed can work on the terminal; and a help text that cannot
// be written is a failure, not a success.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_directory.hpp"

namespace {

// Runs the three built programs in forked children and judges them by exit code and standard
// error. RunProgram sends standard output to a file the test names, which lets one test swap in a
// device that refuses writes, and collects standard error through a file called err in the current
// directory. That file is truncated by each run, so runs must follow one another.
struct ProgramRun {
  int exitCode = -1;
  std::string err;
};

// Runs a built program with its standard output into `out`.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const char* out) {
  const std::filesystem::path errPath = std::filesystem::current_path() / "err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int outFd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 126 marks a failed redirection and 127 a failed exec, so neither passes for the 0 or 2 the
    // tests expect.
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) ::_exit(126);
    std::vector<std::string> argv = {std::string(RYMBAR_BUILD_DIR "/") + program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // Pointers are taken only once argv is complete, because a growing vector moves its strings.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Read only after waitpid, when the child has written all it will.
  std::ifstream in(errPath, std::ios::binary);
  std::ostringstream err;
  err << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

TEST(ProgramArgumentsTest, AReasonShowsTheControlCharactersOfAnArgumentAsPictures) {
  TempDirectory directory;
  // Each control byte has its own picture: 1B gives ←, 07 gives •, 0D gives ♪ and 7F gives ⌂.
  struct Case {
    const char* program;
    std::vector<std::string> args;
    std::string firstLine;
  } cases[] = {
      {"rymbar", {"--\x1b[2J"}, "rymbar: neznámý argument --←[2J"},
      {"rymbar", {"--help", "\x1b]0;x\x07"}, "rymbar: neznámý argument ←]0;x•"},
      {"rymbar-find", {"--letters", "\x1b[2J", "x"}, "rymbar-find: letter count '←[2J' is not a number from 1 to 30 nor auto"},
      {"rymbar-find", {"--dir", "\x1b[1m\r", "x"}, "rymbar-find: cannot enter directory ←[1m♪"},
      {"rymbar-import", {"--min-forms", "\x1b[2J"}, "rymbar-import: --min-forms needs a number from 1 to 100, not ←[2J"},
      {"rymbar-import", {"--bogus\x7f\x9b"}, "rymbar-import: unknown option --bogus⌂Ť"},
      {"rymbar-import", {"--max-wrong", "10", "--tables"}, "rymbar-import: option --tables needs a value"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.program, c.args, "out");
    EXPECT_EQ(run.exitCode, 2) << c.firstLine;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    // Covers the whole output, not just the first line. The unsigned type matters: UTF-8 bytes
    // from 128 up would be negative in a signed char and fail the test against 32.
    for (unsigned char ch : run.err) EXPECT_TRUE((ch >= 32 && ch != 127) || ch == '\n') << c.firstLine << ": " << int(ch);
  }
}

TEST(ProgramArgumentsTest, AHelpTextThatCannotBeWrittenFails) {
  // On Linux, writes to this device fail as if the disk were full, though opening it succeeds.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDirectory directory;
  struct Case {
    const char* program;
    const char* arg;
  } cases[] = {
      {"rymbar", "--help"},      {"rymbar", "--version"},         {"rymbar-find", "--help"},
      {"rymbar-find", "--version"}, {"rymbar-import", "--help"}, {"rymbar-import", "--version"},
  };
  for (const Case& c : cases) {
    // The same argument must first succeed with an ordinary file, so that the 2 below can only
    // come from the output.
    EXPECT_EQ(RunProgram(c.program, {c.arg}, "out").exitCode, 0) << c.program << " " << c.arg;
    const ProgramRun full = RunProgram(c.program, {c.arg}, "/dev/full");
    EXPECT_EQ(full.exitCode, 2) << c.program << " " << c.arg;
    // Exactly one newline: a single line of explanation.
    EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
  }
}

}  // namespace
