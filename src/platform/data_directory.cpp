// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/data_directory.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.hpp"
#include "platform/installation.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::strerror(error); }

bool Fill(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code failed;
  fs::create_directories(to, failed);
  if (failed || !IsDirectory(to)) {
    error = "nelze vytvořit adresář " + to.string() + ": " +
            (failed ? failed.message() : Reason(EEXIST));
    return false;
  }
  // Stepped with error codes: a listing that breaks off is a failure, not an exception.
  fs::directory_iterator entries(from, failed);
  for (; !failed && entries != fs::directory_iterator(); entries.increment(failed)) {
    const fs::directory_entry& entry = *entries;
    const fs::path target = to / entry.path().filename();
    std::error_code ignored;
    const bool folder = entry.is_directory(ignored);
    // Whatever the user has under the name is theirs, even a file where
    // the shipped data has a folder.
    if (PathExists(target)) {
      if (folder && IsDirectory(target) && !Fill(entry.path(), target, error)) return false;
      continue;
    }
    if (folder) {
      if (!Fill(entry.path(), target, error)) return false;
    } else if (entry.is_regular_file(ignored) && !CopyToNewFile(entry.path(), target) && errno != EEXIST) {
      error = "nelze zkopírovat " + entry.path().string() + " do " + to.string() + ": " + Reason(errno);
      return false;
    }
  }
  if (failed) error = "nelze číst adresář " + from.string() + ": " + failed.message();
  return !failed;
}

}  // namespace

std::optional<std::string> InstalledDataDirectory() {
  std::error_code failed;
  const fs::path program = fs::read_symlink("/proc/self/exe", failed);
  if (failed) return std::nullopt;
  const fs::path data = (program.parent_path() / kInstalledDataFromPrograms).lexically_normal();
  if (!IsDirectory(data)) return std::nullopt;
  return data.string();
}

std::optional<std::string> UserDataDirectory(std::string& error) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "rymbar").string();
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') {
    error = "nelze zjistit domovský adresář: není nastavena proměnná HOME ani XDG_DATA_HOME";
    return std::nullopt;
  }
  return (fs::path(home) / ".local/share/rymbar").string();
}

bool FillDataDirectory(const std::string& from, const std::string& directory, std::string& error) {
  return Fill(from, directory, error);
}

bool EnterWorkingDirectory(const std::string& dictionary, std::string& error) {
  if (PathExists(dictionary)) return true;
  const std::optional<std::string> installed = InstalledDataDirectory();
  if (!installed) return true;
  const std::optional<std::string> user = UserDataDirectory(error);
  if (!user || !FillDataDirectory(*installed, *user, error)) return false;
  if (::chdir(user->c_str()) != 0) {
    error = "nelze vstoupit do adresáře " + *user + ": " + Reason(errno);
    return false;
  }
  return true;
}

std::string SearchDirectory(const std::string& dictionary) {
  const std::optional<std::string> installed = InstalledDataDirectory();
  if (PathExists(dictionary) || !installed) return ".";
  std::string ignored;
  const std::optional<std::string> user = UserDataDirectory(ignored);
  return user && IsDirectory(*user) ? *user : *installed;
}

}  // namespace platform
