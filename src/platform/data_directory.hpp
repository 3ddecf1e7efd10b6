// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the programs find their files. They work in the current
// directory when it holds the dictionary folder, as they always have. An
// installed copy, whose shipped data lies beside its programs (under
// ../share/rymbar), works elsewhere in the user's data directory,
// ${XDG_DATA_HOME:-$HOME/.local/share}/rymbar, which the interactive
// program makes and fills from the shipped data. A program run from its
// build tree has no shipped data and stays in the current directory.

#include <optional>
#include <string>

namespace platform {

// The shipped data of the running program's installed copy; nothing for
// a program run from its build tree.
std::optional<std::string> InstalledDataDirectory();
// The same for a helper program, installed beside the others' libraries.
std::optional<std::string> InstalledDataDirectoryOfHelper();

// ${XDG_DATA_HOME:-$HOME/.local/share}/rymbar. An XDG_DATA_HOME that is
// empty or relative is ignored; without HOME the password database names
// the home. Nothing, with the reason, when there is no home to be found.
std::optional<std::string> UserDataDirectory(std::string& error);

// Makes `directory` with its parents and fills it from the shipped data
// in `from`, one start at a time (two first starts at once take turns).
// Every file of `from` that the directory lacks is copied; each copy gets
// its name only when whole, so a start killed half-way leaves whole files
// or none, and the next start completes the directory. When the shipped
// data is not what the directory was last filled from (its manifest
// differs from the copy kept in the directory), the user's files are
// brought up to it: a file still as shipped is replaced by the new one; a
// dictionary file (in the folder `dictionary`) that the user only added
// records to becomes the new file followed by those records; any other
// changed file stays, and the new one is put beside it (`name.new`, or
// `dictionary.new/name` for a dictionary file, the first free name), which
// `notice` then names in one line. False, with a one-line reason, at the
// first failure.
bool FillDataDirectory(const std::string& from, const std::string& directory, const std::string& dictionary,
                       std::string& error, std::string& notice);

// Makes the interactive program's working directory the current one:
// nothing changes when the current directory holds `dictionary` or the
// program has no shipped data; otherwise the user's data directory,
// filled first (`notice` as FillDataDirectory leaves it). False, with a
// one-line reason, when that fails.
bool EnterWorkingDirectory(const std::string& dictionary, std::string& error, std::string& notice);

// The directory the batch search reads when none is named: the current
// one when it holds `dictionary`, else the user's data directory when it
// exists, else the shipped data; the current one for a program run from
// its build tree.
std::string SearchDirectory(const std::string& dictionary);

}  // namespace platform
