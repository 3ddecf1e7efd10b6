// SPDX-License-Identifier: GPL-2.0-or-later
// Builds the shipped "verse.cfg" from the ending tables in their text form:
//   rymbar-make-verse-cfg data/endings.txt data/verse.cfg

#include <iostream>
#include <string>
#include <string_view>

#include "grammar/endings_text.hpp"
#include "platform/files.hpp"
#include "platform/installation.hpp"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << platform::VersionText("rymbar-make-verse-cfg") << std::flush;
    return std::cout ? 0 : 2;
  }
  if (argc != 3) {
    std::cerr << "usage: rymbar-make-verse-cfg ENDINGS.TXT VERSE.CFG\n"
                 "       rymbar-make-verse-cfg --version\n";
    return 2;
  }
  // The text form of 2220 bytes of tables is a few kilobytes.
  constexpr std::size_t kMaxEndingsText = 1 << 20;
  auto text = platform::ReadWholeFile(argv[1], kMaxEndingsText);
  if (!text || text->size() > kMaxEndingsText) {
    std::cerr << argv[1] << ": cannot be read as a text of at most 1 MiB\n";
    return 1;
  }
  grammar::GrammarBlock block;
  std::string error;
  if (!grammar::ParseEndingsText(*text, block, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  if (!platform::ReplaceFile(argv[2], std::string(block.begin(), block.end()))) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
