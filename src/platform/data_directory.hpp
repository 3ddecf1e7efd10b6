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

// ${XDG_DATA_HOME:-$HOME/.local/share}/rymbar. An XDG_DATA_HOME that is
// empty or relative is ignored; without HOME the password database names
// the home. Nothing, with the reason, when there is no home to be found.
std::optional<std::string> UserDataDirectory(std::string& error);

// Makes `directory` with its parents and copies into it every file and
// folder of `from` that it does not hold yet; whatever is there already
// stays as it is. Each file appears whole or not at all. False, with a
// one-line reason, at the first failure.
bool FillDataDirectory(const std::string& from, const std::string& directory, std::string& error);

// Makes the interactive program's working directory the current one:
// nothing changes when the current directory holds `dictionary` or the
// program has no shipped data; otherwise the user's data directory,
// filled first. False, with a one-line reason, when that fails.
bool EnterWorkingDirectory(const std::string& dictionary, std::string& error);

// The directory the batch search reads when none is named: the current
// one when it holds `dictionary`, else the user's data directory when it
// exists, else the shipped data; the current one for a program run from
// its build tree.
std::string SearchDirectory(const std::string& dictionary);

}  // namespace platform
