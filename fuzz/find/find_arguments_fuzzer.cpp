// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-find whole, with any arguments (the input cut at zero bytes), in
// a directory of a small dictionary: it returns 0 or 2, changes no file,
// and writes nothing to the terminal but text and line ends.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "find/find_run.hpp"
#include "support/work_directory.hpp"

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
  }
  fuzzing::WorkDirectory dir;
  std::map<std::string, std::string> before;
};

struct Run {
  int code;
  std::string out, err;
};

Run RunWith(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = find::RunFindProgram(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 0; i < size && args.size() < 11; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);

  const Run run = RunWith(args);
  Check(run.code == 0 || run.code == 2, "exit code 0 or 2");
  Check(run.code == 0 ? run.err.empty() : run.err.starts_with("rymbar-find: "), "an error says so, and only an error");
  // The reason is one line, and the user's control characters in it show as pictures.
  Check(run.code == 0 || run.err.find('\n') == run.err.size() - 1, "an error is one line");
  Check(std::all_of(run.err.begin(), run.err.end(),
                    [](unsigned char c) { return c == '\n' || (c >= 32 && c != 127); }),
        "no control byte of the arguments reaches the terminal");
  const std::string& out = run.out;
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
  // The result page is the beginning of the list of every entry: its
  // first 100 lines, the last entry perhaps cut.
  const bool page = run.code == 0 && std::none_of(args.begin(), args.end(), [](const std::string& a) {
    return a == "--help" || a == "--version" || a == "--all" || a == "--format" || a == "--dump-keys";
  });
  if (page) {
    std::vector<std::string> all = args;
    all.insert(all.begin(), "--all");
    const Run every = RunWith(all);
    Check(every.code == 0, "every entry is listed where the page is");
    std::size_t end = 0;
    for (int line = 0; line < 100 && end < every.out.size(); ++line) end = every.out.find('\n', end) + 1;
    Check(out == every.out.substr(0, end), "the page is the first 100 lines of every entry");
  }
  Check(fuzzing::Snapshot(".") == setup.before, "no file changes");
  Check(setup.dir.NothingOutside(), "nothing is written outside the directory");
  return 0;
}
