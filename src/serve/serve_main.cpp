// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-serve: the rhyme search as a page in the browser, served on this
// machine only unless told otherwise.

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "dictionary/word_record.hpp"
#include "find/find_data.hpp"
#include "platform/cp852.hpp"
#include "platform/data_directory.hpp"
#include "platform/files.hpp"
#include "platform/installation.hpp"
#include "serve/http_server.hpp"
#include "serve/library_finder.hpp"
#include "serve/routes.hpp"
#include "serve/serve_options.hpp"

extern char** environ;

namespace {

// One line on standard error; what the user typed shows its control
// characters as pictures, so a reason cannot work on the terminal.
void Say(std::string_view reason) { std::cerr << "rymbar-serve: " << platform::Utf8ToScreenUtf8(reason) << '\n'; }

// The URL is one argument of xdg-open, never a shell's text. The browser
// outlives the server; a thread reaps xdg-open itself.
void OpenInBrowser(const std::string& url) {
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    std::cerr << "rymbar-serve: cannot start xdg-open; open " << url << " in a browser\n";
    return;
  }
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  serve::ServeOptions options;
  std::string error;
  switch (serve::ParseServeArguments(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case serve::ServeParsed::Help:
      std::cout << serve::kServeUsage;
      return 0;
    case serve::ServeParsed::Version:
      std::cout << platform::VersionText("rymbar-serve");
      return 0;
    case serve::ServeParsed::Error:
      Say(error);
      return 2;
    case serve::ServeParsed::Run:
      break;
  }
  std::string directory = ".";
  if (options.Directory) {
    directory = *options.Directory;
  } else {
    // New words are stored, so the server works where the terminal
    // program does: an installed copy in the user's data directory, made
    // and filled from the shipped data on first use (rymbar-find, which
    // changes nothing, reads the shipped data until then).
    std::string notice;
    if (!platform::EnterWorkingDirectory(dictionary::kDictionaryDirectory, error, notice)) {
      Say(error);
      return 2;
    }
    if (!notice.empty()) Say(notice);
  }
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(directory, failed);
  // New words are appended relative to the data directory, which stays
  // the current one for the whole run.
  std::filesystem::current_path(absolute, failed);
  if (failed) {
    Say("cannot enter directory " + directory);
    return 2;
  }
  if (!platform::IsDirectory(dictionary::kDictionaryDirectory)) {
    Say(directory + " holds no SLOVA directory");
    return 2;
  }
  const std::optional<find::FindData> data = find::LoadFindData(absolute.string(), error);
  if (!data) {
    Say(error);
    return 2;
  }

  // The signals are taken by one thread; the workers never see them.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGINT);
  sigaddset(&stopping, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  serve::ServerLimits limits;
  limits.Threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 4, 16);
  serve::HttpServer server(limits);
  if (!server.Bind(options.Address, options.Port, error)) {
    Say(error);
    return 1;
  }
  const serve::LibraryFinder finder(*data);
  serve::WordStore words(data->Tables);
  const serve::OwnOrigins origins(options.Address, server.Port());
  serve::Services services{finder, words, origins};

  const std::string url = serve::UrlOf(options.Address, server.Port());
  std::cout << url << std::endl;
  if (options.Open) OpenInBrowser(url);

  std::thread signals([&] {
    int signal = 0;
    sigwait(&stopping, &signal);
    server.Stop();
  });
  const bool served = server.Serve([&](const serve::HttpRequest& request) { return serve::Route(request, services); });
  // Serve ends only through Stop, or when listening fails: wake the
  // signal thread in that case.
  if (!served) pthread_kill(signals.native_handle(), SIGTERM);
  signals.join();
  return served ? 0 : 1;
}
