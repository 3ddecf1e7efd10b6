// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-serve's command line: its first line, its refusals, and a clean
// stop on either signal.

#include <httplib.h>

#include <gtest/gtest.h>

#include "serve/serve_process.hpp"
#include "support/find_command.hpp"

namespace {

using servetest::FixtureDirectory;
using servetest::ServerProcess;

// Checks the built rymbar-serve from outside, as a shell or a browser meets it: exit code, both
// output streams and replies on its port. Runs that end by themselves go through RunServe, which
// blocks until the program exits. A server that must stay up is held by a ServerProcess, whose
// constructor reads the first output line, so its port is known before a request is sent. Those
// servers get port 0 and the tests take the real number from that line.
struct CommandRun {
  int code;
  std::string out, err;
};

CommandRun RunServe(const std::vector<std::string>& args) {
  std::string command = findcommand::Quoted(RYMBAR_BUILD_DIR "/rymbar-serve");
  for (const std::string& arg : args) command += " " + findcommand::Quoted(arg);
  // The pid keeps test processes running side by side apart; calls within one process reuse the
  // same two names, so they must follow one another.
  const auto out = std::filesystem::temp_directory_path() / ("serve-" + std::to_string(::getpid()) + ".out");
  const auto err = std::filesystem::temp_directory_path() / ("serve-" + std::to_string(::getpid()) + ".err");
  const int status = std::system((command + " >" + out.string() + " 2>" + err.string() + " </dev/null").c_str());
  // Both files are read here, before they are removed below. A shell that did not exit normally
  // gives -1, which no test expects.
  CommandRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, findcommand::ReadAll(out), findcommand::ReadAll(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

TEST(ServeCommand, RefusesWhatItCannotServeBeforeListening) {
  FixtureDirectory dir;
  std::filesystem::create_directory(dir.path() / "empty");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // 65536 is one past the largest 16-bit port. The escape byte 1B must come back as E2 86 90, the
  // UTF-8 bytes of ←. A case that did start serving would keep RunServe waiting.
  const std::vector<Case> cases = {
      {{"--port", "65536"}, "port '65536'"},
      {{"--port", "x"}, "port 'x'"},
      {{"--port"}, "needs a value"},
      {{"--listen", "localhost"}, "not an IPv4 or IPv6 address"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--\x1b[31m"}, "unknown option --\xE2\x86\x90[31m"},
      {{"extra"}, "unexpected argument"},
      {{"--dir", (dir.path() / "missing").string(), "--port", "0"}, "cannot enter directory"},
      {{"--dir", (dir.path() / "empty").string(), "--port", "0"}, "holds no SLOVA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CommandRun run = RunServe(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("rymbar-serve: ")) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(ServeCommand, HelpAndVersion) {
  const CommandRun help = RunServe({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const std::string option : {"--dir", "--port", "--listen", "--open"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const CommandRun version = RunServe({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_TRUE(version.out.starts_with("rymbar-serve ")) << version.out;
}

TEST(ServeCommand, PrintsItsAddressFirstAndStopsCleanlyOnEitherSignal) {
  FixtureDirectory dir;
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    ServerProcess server({"--dir", dir.path().string(), "--port", "0"});
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(server.firstLine(), "http://127.0.0.1:" + std::to_string(server.port()) + "/\n");
    httplib::Client client("127.0.0.1", server.port());
    const auto answer = client.Get("/api/version");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // Stop gives 128 plus the signal number for a process the signal killed, 130 for SIGINT and
    // 143 for SIGTERM, so 0 means the server exited by itself.
    EXPECT_EQ(server.Stop(signal), 0);
  }
}

TEST(ServeCommand, ListensOnTheAddressItIsGiven) {
  FixtureDirectory dir;
  ServerProcess server({"--dir", dir.path().string(), "--port", "0", "--listen", "::1"});
  if (server.port() == 0) GTEST_SKIP() << "no IPv6 loopback here";
  EXPECT_EQ(server.firstLine(), "http://[::1]:" + std::to_string(server.port()) + "/\n");
  httplib::Client client("::1", server.port());
  const auto answer = client.Get("/api/version", {{"Host", "[::1]:" + std::to_string(server.port())}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(server.Stop(), 0);
}

// --open hands the address to xdg-open as one argument, never to a shell.
TEST(ServeCommand, OpenGivesTheAddressToTheDesktopsBrowser) {
  FixtureDirectory dir;
  const std::filesystem::path bin = dir.path() / "bin", seen = dir.path() / "seen";
  std::filesystem::create_directory(bin);
  // The script writes the argument count and then each argument, each followed by a bar. Renaming
  // the finished file into place keeps the wait below from reading half of it.
  findcommand::WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + seen.string() + ".new'\nmv '" +
                                               seen.string() + ".new' '" + seen.string() + "'\n");
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  // The child takes its environment at the fork, so PATH can be put back as soon as the
  // constructor returns.
  ServerProcess server({"--dir", dir.path().string(), "--port", "0", "--open"});
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_GT(server.port(), 0);
  // At most 100 waits of 50 ms, about 5 seconds.
  for (int i = 0; i < 100 && !std::filesystem::exists(seen); ++i) ::usleep(50000);
  EXPECT_EQ(findcommand::ReadAll(seen), "1|http://127.0.0.1:" + std::to_string(server.port()) + "/|");
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
