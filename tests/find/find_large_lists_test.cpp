// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-find's longest sorted lists, on the shipped dictionary: whole
// within a bound on the address space, and a limit beyond every count.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/find_command.hpp"
#include "support/temp_directory.hpp"

namespace {

using findcommand::FindResult;

// Starts the built rymbar-find as a separate process on the repository's data directory and judges
// it by exit code, standard output and standard error. RunLimited forks, points the child's
// outputs at two files, may cap its address space, and reads the files once the child has ended.
// Those files have fixed names in the current directory and are removed after each run, so runs
// sharing a directory must follow one another.
const std::string kData = RYMBAR_SOURCE_DIR "/data";

// Runs rymbar-find with `args` in a child whose address space is bounded
// (none when addressSpace is 0), its outputs into files, its temporary
// files in `temporary` (the current directory unless named).
FindResult RunLimited(const std::vector<std::string>& args, rlim_t addressSpace, std::string temporary = {}) {
  // With the default filled in here, the child sets TMPDIR on every run, so a value inherited from
  // the caller's environment cannot decide where temporary files go.
  if (temporary.empty()) temporary = std::filesystem::current_path().string();
  const std::filesystem::path out = std::filesystem::current_path() / "out";
  const std::filesystem::path err = std::filesystem::current_path() / "err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and stdio buffers copied from the test process. 126 marks
    // failed setup and 127 a failed exec, apart from the 0 and 2 the tests expect.
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) ::_exit(126);
    // Temporary files go beside the outputs, where the test sees them.
    ::setenv("TMPDIR", temporary.c_str(), 1);
    if (addressSpace) {
      // Soft and hard limits are equal, so an unprivileged program cannot raise its own bound. The
      // limit survives execv.
      const rlimit limit{addressSpace, addressSpace};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    std::vector<std::string> argv = {RYMBAR_BUILD_DIR "/rymbar-find", "--dir", kData};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // Pointers are taken only after argv is complete, since a later insertion could move the
    // strings. execv needs the closing null.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  const childprocess::Outcome outcome = childprocess::Wait(pid);
  // Death by a signal becomes a negative code, for instance -9 for SIGKILL, which cannot pass for
  // an exit status.
  FindResult result{outcome.exited ? outcome.code : -outcome.signal, findcommand::ReadAll(out),
                    findcommand::ReadAll(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(FindLargeListsTest, TheLongestSortedListIsWholeIn200MBOfAddressSpace) {
#ifdef RYMBAR_TEST_ASAN
  GTEST_SKIP() << "the sanitizer reserves more address space than the bound";
#endif
  TempDirectory directory;
  // 1.09 million forms; holding them all took 349 MB.
  const std::vector<std::string> query = {"--format", "tsv", "--sort", "alpha", "--letters", "1", "moře"};
  const FindResult bounded = RunLimited(query, rlim_t{200} << 20);
  EXPECT_EQ(bounded.exitCode, 0) << bounded.err;
  EXPECT_EQ(bounded.err, "");
  const FindResult free = RunLimited(query, 0);
  EXPECT_EQ(free.exitCode, 0) << free.err;
  EXPECT_EQ(Lines(bounded.out), Lines(free.out));
  EXPECT_GT(Lines(bounded.out), 1000000u);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two lists of over a million lines.
  EXPECT_TRUE(bounded.out == free.out);
  // Nothing left behind in the temporary directory.
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST(FindLargeListsTest, MemoryOrATemporaryFileThatCannotBeHadIsOneLineAndExit2) {
#ifdef RYMBAR_TEST_ASAN
  GTEST_SKIP() << "the sanitizer reserves more address space than the bound";
#endif
  TempDirectory directory;
  const std::vector<std::string> query = {"--format", "tsv", "--sort", "common", "--letters", "1", "moře"};
  struct Case {
    const char* name;
    rlim_t addressSpace;
    std::string temporary, reason;
  } cases[] = {
      // Enough to start, not enough for the buffer.
      {"memory", rlim_t{56} << 20, "", "rymbar-find: out of memory\n"},
      {"temporary file", 0, (directory.path() / "missing").string(),
       "rymbar-find: cannot make a temporary file in " + (directory.path() / "missing").string() +
           ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const FindResult run = RunLimited(query, c.addressSpace, c.temporary);
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_EQ(run.err, c.reason) << c.name;
  }
}

TEST(FindLargeListsTest, ALimitBeyondEveryCountListsEverything) {
  TempDirectory directory;
  const std::vector<std::string> query = {"--format", "words", "--sort", "alpha", "--letters", "2", "les"};
  const FindResult whole = RunLimited(query, 0);
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_GT(Lines(whole.out), 20000u);
  // These are 2^63, one past the largest signed 64-bit value, and 2^64 - 1, the largest unsigned
  // one.
  for (const char* limit : {"9223372036854775808", "18446744073709551615"}) {
    std::vector<std::string> limited = query;
    // Inserted before the last element, so the word les stays at the end.
    limited.insert(limited.end() - 1, {"--limit", limit});
    const FindResult run = RunLimited(limited, 0);
    EXPECT_EQ(run.exitCode, 0) << limit << ": " << run.err;
    EXPECT_TRUE(run.out == whole.out) << limit;
  }
}

}  // namespace
