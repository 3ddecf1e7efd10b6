// SPDX-License-Identifier: GPL-2.0-or-later
// The whole interactive program on the fake platform, fed keys from the
// input, over a small dictionary, the shipped tables and the shipped help.
// Whatever the keys: "verse.cfg" stays 2220 bytes, a dictionary file only
// grows by whole well-formed records, and nothing is written outside the
// working directory.

#include <time.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "support/fake_platform.hpp"
#include "platform/files.hpp"
#include "shell/shell.hpp"
#include "support/work_directory.hpp"

using fuzzing::Check;

namespace {

// Code page 852, UTF-8 with a byte-order mark, an end mark, a last line
// without its line end.
const std::map<std::string, std::string> kDictionary = {
    {"SLOVA/k.txt", "kost,1,9\r\nk\xa0men,1,2\r\n"},
    {"SLOVA/\xc5\xbe.txt", "\xef\xbb\xbf\xc5\xbe\xc3\xa1\x62,1,6\r\n"},
    {"SLOVA/m.txt", "mlad,3,1\r\n\x1a"},
    {"SLOVA/d.txt", "d\xd8la,2,0"},
};

constexpr platform::KeyCode kSpecialKeys[] = {
    console::kEnter, console::kEsc,   console::kTab,  console::kShiftTab, console::kSpace, console::kBackspace,
    console::kF1,    317,             318,            console::kF5,       console::kF10,   console::kUp,
    console::kDown,  console::kLeft,  console::kRight, console::kPlus,    console::kMinus, 'A',
    'N',             'a',             'n',            26,                 0,               '\r',
    '\n',            7,               316,            319,                320,             323,
};

// A byte is a key: 0..29 the keys above, 30 and two bytes a raw key code,
// 31 and a byte a pasted character, anything else the character itself.
void TypeKeys(platform::FakePlatform& fake, std::string_view input) {
  for (std::size_t i = 0; i < input.size(); ++i) {
    const unsigned char b = input[i];
    if (b < 30) {
      fake.Type({kSpecialKeys[b]});
    } else if (b == 30 && i + 2 < input.size()) {
      fake.Type({static_cast<platform::KeyCode>(static_cast<unsigned char>(input[i + 1]) |
                                                 static_cast<unsigned char>(input[i + 2]) << 8)});
      i += 2;
    } else if (b == 31 && i + 1 < input.size()) {
      fake.Type({static_cast<platform::KeyCode>(platform::kPastedText | static_cast<unsigned char>(input[++i]))});
    } else {
      fake.Type({b});
    }
  }
}

// word "," class "," pattern, as the add-word dialog writes a record: a
// word of 1 to 36 characters without a comma or a control character.
bool WellFormedRecord(std::string_view line) {
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos || first == 0 || line.size() < first + 4 || line[first + 2] != ',')
    return false;
  const std::size_t second = first + 2;
  const char wordClass = line[first + 1];
  if (wordClass < '1' || wordClass > '4') return false;
  const std::string_view pattern = line.substr(second + 1);
  const std::string_view word = line.substr(0, first);
  if (pattern.empty() || pattern.size() > 2 || (pattern.size() == 2 && pattern[0] == '0')) return false;
  for (char c : pattern)
    if (c < '0' || c > '9') return false;
  if ((wordClass == '2' || wordClass == '4') && pattern != "0") return false;
  if (wordClass == '3' && pattern.size() > 1) return false;
  std::string cp852(word);
  platform::LineToCp852(cp852);
  if (cp852.empty() || cp852.size() > 36) return false;
  for (unsigned char c : word)
    if (c < 32 || c == 127) return false;
  return true;
}

// What a file may have become: its old bytes (without an end mark near the
// end) followed by whole records, each with CR LF.
bool GrewByRecords(std::string_view old, std::string_view now) {
  if (now == old) return true;
  const std::size_t mark = old.find('\x1a', old.size() - std::min<std::size_t>(old.size(), 128));
  if (mark != std::string_view::npos) old = old.substr(0, mark);
  if (now.substr(0, old.size()) != old) return false;
  std::string_view added = now.substr(old.size());
  if (added.empty()) return false;
  if (!old.empty() && old.back() != '\n' && old.back() != '\r') {
    if (added.substr(0, 2) != "\r\n") return false;
    added.remove_prefix(2);
  }
  while (!added.empty()) {
    const std::size_t end = added.find("\r\n");
    if (end == std::string_view::npos || !WellFormedRecord(added.substr(0, end))) return false;
    added.remove_prefix(end + 2);
  }
  return true;
}

}  // namespace

// The flash of a pressed button waits a tenth of a second in real time;
// here time passes only with the fake platform's ticks.
extern "C" int nanosleep(const timespec*, timespec*) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::WorkDirectory dir;
  static const std::string help = fuzzing::ReadFile(RYMBAR_SOURCE_DIR "/data/help.txt");
  dir.Reset();
  std::filesystem::create_directory("SLOVA");
  for (const auto& [path, content] : kDictionary) fuzzing::WriteFile(path, content);
  fuzzing::WriteFile("verse.cfg", fuzzing::ShippedTables());
  fuzzing::WriteFile("help.txt", help);

  console::ResetConsoleState();
  pages::ClearTextPage();
  pages::ViewerLarge = false;
  {
    platform::FakePlatform fake;
    TypeKeys(fake, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
      shell::RunProgram();
    } catch (const platform::ScriptEnded&) {
      // The keys ran out before a quit; the program stops where it was.
    }
    platform::InstallTickHandler(nullptr);
  }

  Check(dir.NothingOutside(), "nothing is written outside the directory");
  const auto files = fuzzing::Snapshot(".");
  Check(files.at("verse.cfg").size() == 2220, "verse.cfg stays 2220 bytes");
  Check(files.at("help.txt") == help, "help.txt is only read");
  for (const auto& [path, content] : files) {
    if (path == "verse.cfg" || path == "help.txt") continue;
    Check(path.rfind("SLOVA/", 0) == 0, "no other file is made");
    const auto old = kDictionary.find(path);
    Check(GrewByRecords(old == kDictionary.end() ? "" : old->second, content),
          "a dictionary file only grows by whole records");
  }
  for (const auto& [path, content] : kDictionary) Check(files.count(path) == 1, "no dictionary file goes");
  return 0;
}
