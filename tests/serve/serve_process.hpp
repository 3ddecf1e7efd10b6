// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// rymbar-serve as the tests run it: on a free port, over a temporary copy
// of the small fixture directory, ended by its own pid.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace servetest {

// A temporary copy of tests/serve/fixture with the shipped ending tables.
class FixtureDirectory {
 public:
  FixtureDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rymbar-serve-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    std::filesystem::copy(RYMBAR_SOURCE_DIR "/tests/serve/fixture", path_, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(RYMBAR_SOURCE_DIR "/data/verse.cfg", path_ / "verse.cfg");
  }
  ~FixtureDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class ServerProcess {
 public:
  // The build's rymbar-serve, or another program that ends up as it.
  explicit ServerProcess(const std::vector<std::string>& args, std::string program = RYMBAR_BUILD_DIR "/rymbar-serve") {
    int out[2];
    if (::pipe(out) != 0) return;
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // A test that dies leaves no server behind.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      argv.push_back(program.data());
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    out_ = ::fdopen(out[0], "r");
    char line[256];
    if (out_ && std::fgets(line, sizeof line, out_)) firstLine_ = line;
    const auto colon = firstLine_.rfind(':');
    if (firstLine_.starts_with("http://") && colon != std::string::npos) port_ = std::atoi(firstLine_.c_str() + colon + 1);
  }
  ~ServerProcess() {
    if (pid_ > 0 && !stopped_) Stop();
    if (out_) std::fclose(out_);
  }
  int port() const { return port_; }
  const std::string& firstLine() const { return firstLine_; }
  pid_t pid() const { return pid_; }
  bool Running() const { return pid_ > 0 && ::kill(pid_, 0) == 0 && !stopped_; }
  // Ends the server with a signal; its exit status.
  int Stop(int signal = SIGTERM) {
    stopped_ = true;
    ::kill(pid_, signal);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  std::string firstLine_;
  int port_ = 0;
  bool stopped_ = false;
};

}  // namespace servetest
