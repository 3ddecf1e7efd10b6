// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-find whole, with any arguments (the input cut at zero bytes), in
// a directory of a small dictionary: it returns 0 or 2, changes no file,
// and writes nothing to the terminal but text and line ends.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "support/work_directory.hpp"

int RymbarFindMain(int argc, char** argv);

using fuzzing::Check;

namespace {

constexpr char kDictionary[] =
    "kost,1,9\r\nm\xd8sto,1,10\r\nd\xd8la,2,0\r\nmlad,3,1\r\na,4,0\r\n\x1b[2J,4,0\r\nx\x07,1,2\r\n";

struct Setup {
  Setup() {
    std::filesystem::create_directory("SLOVA");
    fuzzing::WriteFile("SLOVA/k.txt", kDictionary);
    fuzzing::WriteFile("SLOVA/\x1b]0;x\x07.txt", "a,4,0\r\n");
    fuzzing::WriteFile("verse.cfg", fuzzing::ShippedTables());
    fuzzing::WriteFile("common-words.txt", "a\nkost\nm\xc4\x9bsto\n\x1b[2J\n");
    before = fuzzing::Snapshot(".");
    // The output goes to memory, where it is checked; errors go nowhere.
    output = ::memfd_create("rymbar-find-output", 0);
    Check(output >= 0 && ::dup2(output, 1) == 1, "the output can be caught");
    std::cerr.rdbuf(nullptr);
  }
  fuzzing::WorkDirectory dir;
  std::map<std::string, std::string> before;
  int output = -1;
};

bool PageLineUsed(int line) {
  for (int column = 0; column < pages::kPageColumns; ++column)
    if (pages::PageChar(column, line) != 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  std::vector<std::string> args = {"rymbar-find"};
  std::string arg;
  for (std::size_t i = 0; i < size && args.size() < 12; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pages::ClearTextPage();
  pages::PageLineCount = 0;
  Check(::ftruncate(1, 0) == 0 && ::lseek(1, 0, SEEK_SET) == 0, "the output starts empty");
  std::clearerr(stdout);
  const int code = RymbarFindMain(static_cast<int>(args.size()), argv.data());
  std::fflush(stdout);
  std::filesystem::current_path(setup.dir.path());
  Check(code == 0 || code == 2, "exit code 0 or 2");

  std::string out(static_cast<std::size_t>(::lseek(1, 0, SEEK_END)), '\0');
  Check(::pread(1, out.data(), out.size(), 0) == static_cast<ssize_t>(out.size()), "the output reads back");
  // Tabs only separate the columns of the tab-separated format, the same
  // number on every line.
  const bool columns = out.rfind("form\t", 0) == 0;
  std::size_t tabs = 0, headerTabs = 0;
  bool header = true;
  for (unsigned char c : out) {
    if (c == '\t' && columns) {
      ++tabs;
    } else if (c == '\n') {
      if (header) headerTabs = tabs;
      Check(tabs == headerTabs, "every line has the header's columns");
      header = false;
      tabs = 0;
    } else {
      Check(c >= 32 && c != 127, "no control byte reaches the terminal");
    }
  }
  // The result page, printed: each page line as the text screen shows it,
  // its trailing blanks cut.
  const bool page = code == 0 && std::none_of(args.begin() + 1, args.end(), [](const std::string& a) {
    return a == "--help" || a == "--version" || a == "--all" || a == "--format" || a == "--dump-keys";
  });
  if (page) {
    // A search by sound fills the page without setting its line count.
    int lines = pages::PageLineCount;
    if (std::find(args.begin(), args.end(), "--sound") != args.end())
      for (lines = 0; lines < pages::kPageLines && PageLineUsed(lines);) ++lines;
    std::string expected;
    for (int line = 0; line < lines; ++line) {
      std::string text;
      for (int column = 0; column < pages::kPageColumns; ++column)
        text += pages::PageChar(column, line) == 0 ? ' ' : static_cast<char>(pages::PageChar(column, line));
      text.erase(text.find_last_not_of(' ') + 1);
      expected += platform::Cp852ToScreenUtf8(text) + "\n";
    }
    Check(out == expected, "the page is printed as the screen shows it");
  }
  Check(fuzzing::Snapshot(".") == setup.before, "no file changes");
  Check(setup.dir.NothingOutside(), "nothing is written outside the directory");
  return 0;
}
