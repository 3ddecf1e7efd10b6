// SPDX-License-Identifier: GPL-2.0-or-later
#include "serve/process_finder.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Answers each query by starting the search program as a child process and collecting its exit
// code, its output and its message. Run and Check both put the server's directory in front of the
// caller's arguments and pass the list to RunProgram, which joins the child to two pipes, reads
// them until both end and then reaps it. Calls share only strings that stay unchanged, so each
// worker waits for its own child.
extern char** environ;

namespace serve {

namespace {

FindOutcome RunProgram(const std::string& program, const std::vector<std::string>& args) {
  FindOutcome outcome;
  int out[2], err[2];
  // Close-on-exec keeps these ends out of children that other workers start meanwhile; a write end
  // held there would put off the end of file that the loop below waits for.
  if (::pipe2(out, O_CLOEXEC) != 0) return {2, {}, "cannot start rymbar-find"};
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return {2, {}, "cannot start rymbar-find"};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lose the close-on-exec flag, so the child keeps them as its standard
  // output and error while the original ends close.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned == 0) {
    // Both pipes are watched together: reading one to its end first could leave the child blocked
    // on the other, full one, and neither side would go on.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&outcome.Output, &outcome.Error};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (int i = 0; i < 2; ++i) {
        // A hang-up is read too, since bytes may still wait in the pipe; the end shows only when
        // read returns 0.
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          into[i]->append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          // poll skips a negative descriptor. The real one is still in out or err and is closed
          // after the loop.
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code and counts as 2.
    outcome.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
  } else {
    outcome.Code = 2;
    outcome.Error = "cannot start rymbar-find";
  }
  ::close(out[0]);
  ::close(err[0]);
  constexpr std::string_view kPrefix = "rymbar-find: ";
  if (outcome.Error.starts_with(kPrefix)) outcome.Error.erase(0, kPrefix.size());
  while (!outcome.Error.empty() && outcome.Error.back() == '\n') outcome.Error.pop_back();
  return outcome;
}

}  // namespace

FindOutcome ProcessFinder::Run(const std::vector<std::string>& args) const {
  // The caller's arguments come last because they end in "--" and the word, after which no option
  // could follow.
  std::vector<std::string> all = {"--dir", directory_};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(program_, all);
}

std::string ProcessFinder::Check(const std::vector<std::string>& args) const {
  std::vector<std::string> all = {"--dir", directory_, "--limit", "1"};
  all.insert(all.end(), args.begin(), args.end());
  FindOutcome outcome = RunProgram(program_, all);
  // Here a check starts the program as well; its output is dropped and the exit code decides.
  return outcome.Code == 0 ? std::string() : outcome.Error;
}

}  // namespace serve
