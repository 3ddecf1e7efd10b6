// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The new "SLOVA" while the importer makes it: a hidden directory beside
// the old one (".SLOVA-" + the process id + "-" + six characters), made
// before the words are expanded, so that an output that cannot be written
// is told at once. It takes the old one's place only when every file in
// it is whole; a run that fails, or that a signal ends (Ctrl+C, SIGTERM,
// SIGHUP), removes it and leaves the old "SLOVA" as it was. One that a
// process killed outright left behind is removed by the next run.

#include <string>

#include "dictionary/import/dictionary_import.hpp"

namespace dictionary::importer {

class OutputDirectory {
 public:
  OutputDirectory() = default;
  OutputDirectory(const OutputDirectory&) = delete;
  OutputDirectory& operator=(const OutputDirectory&) = delete;
  ~OutputDirectory();

  // Makes the hidden directory in outputDirectory; false with a reason.
  bool Prepare(const std::string& outputDirectory, std::string& error);
  // Writes the files into it and puts it in place of outputDirectory/SLOVA;
  // false with a reason, everything then as it was. A true result may
  // still leave a note in error (the old directory could not be removed).
  bool Commit(const DictionaryFiles& files, std::string& error);

 private:
  void Discard();
  std::string outputDirectory_, temporary_;
};

}  // namespace dictionary::importer
