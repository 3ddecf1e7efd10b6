// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/output_directory.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.hpp"

namespace dictionary::importer {

namespace fs = std::filesystem;

namespace {

constexpr char kTemporaryStem[] = ".SLOVA-";
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handler removes: set before the directory exists,
// cleared once it is gone or in place.
char armedPath[PATH_MAX];
volatile std::sig_atomic_t armed = 0;

// The directory holds files only (the new dictionary, or after the swap
// the old one); removed with calls that a signal handler may make.
void RemoveFlatDirectory(const char* path) {
  const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) char entries[4096];
    for (;;) {
      const long n = ::syscall(SYS_getdents64, dir, entries, sizeof entries);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        // struct linux_dirent64: inode (8), offset (8), length (2), type (1), name.
        unsigned short length;
        std::memcpy(&length, entries + at + 16, sizeof length);
        const char* name = entries + at + 19;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) ::unlinkat(dir, name, 0);
        at += length;
      }
    }
    ::close(dir);
  }
  ::rmdir(path);
}

void RemoveAndEnd(int signal) {
  if (armed) RemoveFlatDirectory(armedPath);
  // Installed to reset itself: the process ends with the signal's own status.
  std::raise(signal);
}

void InstallRemovalOnSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action = {};
  action.sa_handler = RemoveAndEnd;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndingSignals) {
    struct sigaction previous;
    // A signal the caller chose to ignore stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

// ".SLOVA-<pid>-XXXXXX" directories whose process is gone.
void RemoveStaleDirectories(const std::string& outputDirectory) {
  std::error_code failed;
  for (fs::directory_iterator it(outputDirectory, failed), end; !failed && it != end; it.increment(failed)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kTemporaryStem)) continue;
    const std::string rest = name.substr(std::strlen(kTemporaryStem));
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 ||
        !std::all_of(rest.begin(), rest.begin() + static_cast<long>(dash), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    std::error_code ignored;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH && it->is_directory(ignored) &&
        !it->is_symlink(ignored))
      fs::remove_all(it->path(), ignored);
  }
}

}  // namespace

OutputDirectory::~OutputDirectory() { Discard(); }

void OutputDirectory::Discard() {
  if (temporary_.empty()) return;
  std::error_code ignored;
  fs::remove_all(temporary_, ignored);
  armed = 0;
  temporary_.clear();
}

bool OutputDirectory::Prepare(const std::string& outputDirectory, std::string& error) {
  Discard();
  outputDirectory_ = outputDirectory;
  RemoveStaleDirectories(outputDirectory);
  std::string temporary =
      (fs::path(outputDirectory) / (kTemporaryStem + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (temporary.size() >= sizeof armedPath) {
    error = "the output directory's name is too long: " + outputDirectory;
    return false;
  }
  InstallRemovalOnSignals();
  // Armed before the directory exists, so no moment is left in which a
  // signal would leave it behind (removing what is not there does nothing).
  std::strcpy(armedPath, temporary.c_str());
  armed = 1;
  if (!::mkdtemp(armedPath)) {
    armed = 0;
    error = "cannot create a directory in " + outputDirectory + ": " + std::strerror(errno);
    return false;
  }
  temporary_ = armedPath;
  // mkdtemp makes the directory private; "SLOVA" gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::chmod(temporary_.c_str(), 0777 & ~mask) != 0) {
    error = "cannot set the permissions of " + temporary_;
    Discard();
    return false;
  }
  return true;
}

bool OutputDirectory::Commit(const DictionaryFiles& files, std::string& error) {
  const fs::path target = fs::path(outputDirectory_) / kDictionaryDirectory;
  auto fail = [&](const std::string& reason) {
    Discard();
    error = reason;
    return false;
  };
  if (temporary_.empty()) return fail("no directory was prepared in " + outputDirectory_);
  for (const auto& [name, content] : files)
    if (!platform::ReplaceFile(temporary_ + "/" + name, content))
      return fail("cannot write " + temporary_ + "/" + name + ": " + std::strerror(errno));
  std::error_code exists;
  if (fs::symlink_status(target, exists).type() == fs::file_type::not_found) {
    if (::rename(temporary_.c_str(), target.c_str()) != 0)
      return fail("cannot rename " + temporary_ + " to " + target.string());
    armed = 0;
    temporary_.clear();
    return true;
  }
  // The old directory leaves in the same step as the new one arrives.
  if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
    return fail("cannot replace " + target.string());
  const std::string old = temporary_;
  std::error_code removed;
  fs::remove_all(old, removed);
  armed = 0;
  temporary_.clear();
  if (removed) error = "the old dictionary was left in " + old;
  return true;
}

}  // namespace dictionary::importer
