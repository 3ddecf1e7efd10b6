// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-find: the rhyme search from a shell. Prints the result page as
// the viewer would hold it, one page line per output line, or every
// rhyming form as words, TSV or JSON; changes no file.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "find/find_run.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A write past the file-size limit (the output, a temporary file) fails
  // and is reported, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  return find::RunFindProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
