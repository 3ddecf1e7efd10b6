// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/data_directory.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/data_manifest.hpp"
#include "platform/files.hpp"
#include "platform/installation.hpp"
#include "platform/locked_file.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::strerror(error); }

// A file of the user's is read whole to be compared with the shipped one;
// one larger than this is taken as changed.
constexpr std::size_t kLargestComparedFile = std::size_t{256} << 20;

// One filling of the user's data directory from the shipped data.
struct Filling {
  fs::path from, to;
  std::string dictionary;
  // The installed data's manifest, and the one the directory was filled
  // from last; without the first only missing files are copied.
  std::optional<DataManifest> installed, filledFrom;
  bool upgrade = false;
  std::vector<std::string> putBeside;  // new copies beside kept files, relative to `to`
  std::string error;

  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
  bool FillFolder(const fs::path& relative);
  bool Upgrade(const std::string& relative, const fs::path& source, const fs::path& target, const ShippedFile& shipped);
  bool PutBeside(const std::string& relative, const fs::path& source, const ShippedFile& shipped);
};

bool Filling::FillFolder(const fs::path& relative) {
  const fs::path here = relative.empty() ? to : to / relative;
  const fs::path source = relative.empty() ? from : from / relative;
  RemoveStaleTemporaryFiles(here.string());
  std::error_code failed;
  // Stepped with error codes: a listing that breaks off is a failure, not an exception.
  fs::directory_iterator entries(source, failed);
  for (; !failed && entries != fs::directory_iterator(); entries.increment(failed)) {
    const fs::directory_entry& entry = *entries;
    const fs::path name = entry.path().filename();
    if (relative.empty() && name == kShippedManifest) continue;
    const fs::path target = here / name;
    const std::string shippedPath = (relative / name).generic_string();
    std::error_code ignored;
    if (entry.is_directory(ignored)) {
      // Whatever the user has under the name is theirs, even a file where
      // the shipped data has a folder.
      if (!PathExists(target) && !MakeDirectory(target) && errno != EEXIST)
        return Fail("nelze vytvořit adresář " + target.string() + ": " + Reason(errno));
      if (IsDirectory(target) && !FillFolder(relative / name)) return false;
      continue;
    }
    if (!entry.is_regular_file(ignored)) continue;
    if (!PathExists(target)) {
      if (!CopyToNewFile(entry.path(), target) && errno != EEXIST)
        return Fail("nelze zkopírovat " + entry.path().string() + " do " + here.string() + ": " + Reason(errno));
      continue;
    }
    const ShippedFile* shipped = installed ? installed->Find(shippedPath) : nullptr;
    if (upgrade && shipped && !Upgrade(shippedPath, entry.path(), target, *shipped)) return false;
  }
  if (failed) return Fail("nelze číst adresář " + source.string() + ": " + failed.message());
  return true;
}

// A file the user has, when the installed data is not what the directory
// was filled from. Under the file's lock, so no word that a running
// window adds meanwhile is lost.
bool Filling::Upgrade(const std::string& relative, const fs::path& source, const fs::path& target,
                      const ShippedFile& shipped) {
  const ShippedFile* old = filledFrom ? filledFrom->Find(relative) : nullptr;
  // Shipped as it was before: whatever the user made of it stands.
  if (old && old->sha256 == shipped.sha256) return true;
  struct stat st;
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;  // the user's own kind of thing
  LockedFile file;
  if (!file.Open(target)) return Fail("nelze otevřít " + target.string() + ": " + Reason(errno));
  const std::optional<std::string> content = file.Read(kLargestComparedFile);
  if (!content) return PutBeside(relative, source, shipped);
  const std::string checksum = Sha256Hex(*content);
  if (checksum == shipped.sha256) return true;
  // The new file, read when it is needed, once.
  std::optional<std::string> fresh;
  auto readFresh = [&] {
    if (!fresh) fresh = ReadWholeFile(source, kLargestComparedFile);
    return fresh && fresh->size() <= kLargestComparedFile;
  };
  auto replaceWith = [&](const std::string& added) {
    if (!readFresh()) return Fail("nelze číst " + source.string() + ": " + Reason(errno));
    std::string replacement = *fresh;
    // The user's records follow the shipped ones on lines of their own.
    if (!added.empty() && !replacement.empty() && replacement.back() != '\n' && replacement.back() != '\r' &&
        added.front() != '\n' && added.front() != '\r')
      replacement += "\r\n";
    if (!file.Replace(replacement + added)) return Fail("nelze zapsat " + target.string() + ": " + Reason(errno));
    return true;
  };
  // Never changed since it was filled in: the new one takes its place.
  if (old && checksum == old->sha256) return replaceWith("");
  // Where nothing was recorded, a file that the new one begins with is a
  // copy that an earlier start, killed half-way, left cut short: the new
  // one holds every byte of it.
  if (!old && content->size() < shipped.size &&
      FileSha256(source.string(), content->size()) == checksum)
    return replaceWith("");
  const bool dictionaryFile = relative.starts_with(dictionary + "/");
  auto startsWith = [&](const ShippedFile& file) {
    return content->size() >= file.size && Sha256Hex(std::string_view(*content).substr(0, file.size)) == file.sha256;
  };
  if (dictionaryFile) {
    // The new file with the user's words after it already.
    if (startsWith(shipped)) return true;
    // The old file with words the user added: the new file gets them.
    // (Behind an end mark of the new file the search would not find them.)
    if (old && content->size() > old->size && startsWith(*old) && readFresh() &&
        fresh->find('\x1a') == std::string::npos)
      return replaceWith(content->substr(old->size));
  }
  return PutBeside(relative, source, shipped);
}

// The user changed the file: it stays, and the new one goes beside it,
// under the first free name. A dictionary file's copy goes to a folder
// of its own, where the search does not read it twice.
bool Filling::PutBeside(const std::string& relative, const fs::path& source, const ShippedFile& shipped) {
  fs::path base;
  if (relative.starts_with(dictionary + "/")) {
    // The first of "SLOVA.new", "SLOVA.new.1", ... that is a folder or can be made one.
    fs::path folder = to / (dictionary + ".new");
    for (int n = 1; !IsDirectory(folder) && !MakeDirectory(folder); ++n) {
      if (errno != EEXIST || n == 100) return Fail("nelze vytvořit adresář " + folder.string() + ": " + Reason(errno));
      folder = to / (dictionary + ".new." + std::to_string(n));
    }
    base = folder / relative.substr(dictionary.size() + 1);
  } else {
    base = to / (relative + ".new");
  }
  for (int n = 0; n < 1000; ++n) {
    const fs::path name = n == 0 ? base : fs::path(base.string() + "." + std::to_string(n));
    // One put there by a start that did not finish.
    if (PathExists(name) && FileSha256(name) != shipped.sha256) continue;
    if (PathExists(name) || CopyToNewFile(source, name)) {
      putBeside.push_back(fs::relative(name, to).generic_string());
      return true;
    }
    if (errno != EEXIST) return Fail("nelze zkopírovat " + source.string() + " do " + name.string() + ": " + Reason(errno));
  }
  return Fail("nelze zkopírovat " + source.string() + " vedle " + (to / relative).string());
}

std::optional<DataManifest> ReadManifest(const fs::path& path, std::string& text) {
  const std::optional<std::string> content = ReadWholeFile(path, std::size_t{16} << 20);
  if (!content) return std::nullopt;
  text = *content;
  return ParseDataManifest(text);
}

// Held while the directory is filled: two first starts at once take turns.
class DirectoryLock {
 public:
  explicit DirectoryLock(const fs::path& directory)
      : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // Where the file system cannot lock, each file is still whole.
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_;
};

}  // namespace

namespace {

std::optional<std::string> DataBesideProgram(const char* fromProgram) {
  std::error_code failed;
  const fs::path program = fs::read_symlink("/proc/self/exe", failed);
  if (failed) return std::nullopt;
  const fs::path data = (program.parent_path() / fromProgram).lexically_normal();
  if (!IsDirectory(data)) return std::nullopt;
  return data.string();
}

}  // namespace

std::optional<std::string> InstalledDataDirectory() { return DataBesideProgram(kInstalledDataFromPrograms); }

std::optional<std::string> InstalledDataDirectoryOfHelper() { return DataBesideProgram(kInstalledDataFromHelpers); }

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

bool FillDataDirectory(const std::string& from, const std::string& directory, const std::string& dictionary,
                       std::string& error, std::string& notice) {
  std::error_code failed;
  fs::create_directories(directory, failed);
  if (failed || !IsDirectory(directory)) {
    error = "nelze vytvořit adresář " + directory + ": " + (failed ? failed.message() : Reason(EEXIST));
    return false;
  }
  DirectoryLock lock(directory);
  Filling filling;
  filling.from = from;
  filling.to = directory;
  filling.dictionary = dictionary;
  std::string installedText, filledFromText;
  filling.installed = ReadManifest(filling.from / kShippedManifest, installedText);
  filling.filledFrom = ReadManifest(filling.to / kFilledFromManifest, filledFromText);
  if (!filling.filledFrom) filledFromText.clear();
  filling.upgrade = filling.installed && installedText != filledFromText;
  if (!filling.FillFolder({})) {
    error = filling.error;
    return false;
  }
  // Recorded last: a start killed before this point is taken up again by
  // the next one, which finds whole files only.
  if (filling.upgrade && !ReplaceFile((filling.to / kFilledFromManifest).string(), installedText)) {
    error = "nelze zapsat " + (filling.to / kFilledFromManifest).string() + ": " + Reason(errno);
    return false;
  }
  notice.clear();
  std::sort(filling.putBeside.begin(), filling.putBeside.end());
  if (!filling.putBeside.empty()) {
    notice = "data verze " + filling.installed->version + " nenahradila soubory, které jste změnili v " + directory +
             "; nové verze jsou vedle nich:";
    for (std::size_t i = 0; i < filling.putBeside.size(); ++i) notice += (i == 0 ? " " : ", ") + filling.putBeside[i];
  }
  return true;
}

bool EnterWorkingDirectory(const std::string& dictionary, std::string& error, std::string& notice) {
  notice.clear();
  if (PathExists(dictionary)) return true;
  const std::optional<std::string> installed = InstalledDataDirectory();
  if (!installed) return true;
  const std::optional<std::string> user = UserDataDirectory(error);
  if (!user || !FillDataDirectory(*installed, *user, dictionary, error, notice)) return false;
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
