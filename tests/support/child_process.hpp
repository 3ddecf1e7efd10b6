// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Test bodies that run in a forked child: one bounded in time and memory,
// so a hang or a runaway read ends the child instead of the test run; and
// one as an unprivileged user, so that permission bits bind even when the
// tests run as root. A test failure inside the child is printed there and
// makes the child exit with code 1.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define RYMBAR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RYMBAR_TEST_ASAN 1
#endif
#endif

#ifdef RYMBAR_TEST_ASAN
// The sanitizer's allocator interface (not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace childprocess {

inline constexpr int kSkipCode = 77;

struct Outcome {
  bool exited = false;
  int code = -1;    // the exit code when exited
  int signal = 0;   // the ending signal otherwise
  bool Passed() const { return exited && code == 0; }
  bool Skipped() const { return exited && code == kSkipCode; }
  std::string Describe() const {
    if (exited) return "exited with code " + std::to_string(code);
    if (signal == SIGALRM) return "did not return in time (killed by the alarm)";
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
};

inline std::size_t MemoryLimitBytes() { return std::size_t{512} << 20; }

#ifdef RYMBAR_TEST_ASAN
// The sanitizer reserves more address space than any limit would allow,
// so its allocator counts instead.
inline void CheckAllocated(const volatile void*, std::size_t) {
  if (__sanitizer_get_current_allocated_bytes() > MemoryLimitBytes()) {
    static const char message[] = "memory limit of the child exceeded\n";
    (void)!::write(2, message, sizeof message - 1);
    ::_exit(3);
  }
}
inline void Freed(const volatile void*) {}
#endif

// Applies the memory limit to this process (and to a program it executes:
// RLIMIT_AS is inherited, and a sanitized program reads ASAN_OPTIONS).
inline void LimitMemory() {
#ifdef RYMBAR_TEST_ASAN
  __sanitizer_install_malloc_and_free_hooks(CheckAllocated, Freed);
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string limit = "hard_rss_limit_mb=" + std::to_string(MemoryLimitBytes() >> 20);
  ::setenv("ASAN_OPTIONS", (options && *options ? std::string(options) + ":" + limit : limit).c_str(), 1);
#else
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + MemoryLimitBytes();
  ::setrlimit(RLIMIT_AS, &limit);
#endif
}

inline Outcome Wait(pid_t pid) {
  Outcome outcome;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

// Only the failures recorded in the child count: the parent's test may
// have failed before the fork.
[[noreturn]] inline void RunAndExitChild(const std::function<void()>& body) {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int before = result->total_part_count();
  try {
    body();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "exception: " << e.what();
  }
  bool failed = false, skipped = false;
  for (int i = before; i < result->total_part_count(); ++i) {
    failed = failed || result->GetTestPartResult(i).failed();
    skipped = skipped || result->GetTestPartResult(i).skipped();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(failed ? 1 : skipped ? kSkipCode : 0);
}

// Runs body in a child that the alarm ends after `seconds` and that may
// take MemoryLimitBytes() more memory than it started with.
inline Outcome RunBounded(const std::function<void()>& body, unsigned seconds = 5) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
    LimitMemory();
    RunAndExitChild(body);
  }
  return Wait(pid);
}

// Runs body as the user "nobody" when the tests run as root (in a child
// that owns the test's directory by then, the current one unless named),
// else directly. Skips the test when no such user can reach the directory.
inline void RunUnprivileged(const std::function<void()>& body,
                            const std::filesystem::path& directory = std::filesystem::current_path()) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "no unprivileged user to run as";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::error_code ignored;
    const std::filesystem::path& here = directory;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(here, ignored))
      (void)!::lchown(entry.path().c_str(), uid, gid);
    (void)!::chown(here.c_str(), uid, gid);
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(kSkipCode);
    if (::geteuid() == 0 || ::chdir(here.c_str()) != 0) ::_exit(kSkipCode);
    RunAndExitChild(body);
  }
  const Outcome outcome = Wait(pid);
  if (outcome.Skipped()) GTEST_SKIP() << "skipped as the user nobody (or it cannot reach the test directory)";
  EXPECT_TRUE(outcome.Passed()) << "the test body as user nobody " << outcome.Describe();
}

}  // namespace childprocess
