// SPDX-License-Identifier: GPL-2.0-or-later
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "dictionary/word_record.hpp"
#include "platform/cp852.hpp"
#include "platform/data_directory.hpp"
#include "platform/installation.hpp"
#include "platform/terminal_platform.hpp"
#include "shell/shell.hpp"

namespace {

constexpr char kUsage[] =
    "Použití: rymbar [--help | --version]\n"
    "Hledání rýmů v českém slovníku, celoobrazovkový program pro terminál\n"
    "alespoň 80×25 znaků. Pracuje v aktuálním adresáři, je-li v něm SLOVA;\n"
    "nainstalovaný program jinak v ${XDG_DATA_HOME:-$HOME/.local/share}/rymbar.\n"
    "\n"
    "Klávesy:\n"
    "  F1               nápověda k obrazovce\n"
    "  F3 / F4 / F5     hledej rýmy / přidej slovo / tabulky koncovek\n"
    "  F10, pak A / N   konec s uložením tabulek / návrat\n"
    "  Tab, Shift+Tab   pohyb v dialogu; mezerník volí, Enter potvrdí, Esc zavře\n"
    "  + / -            počet shodných písmen (na volbách hledání)\n"
    "  šipky, F5        posun a velikost okna s výsledky nebo nápovědou\n"
    "  Ctrl+C           okamžitý konec bez uložení\n"
    "\n"
    "  --help           vypíše tento text\n"
    "  --version        vypíše verzi\n";

// One line on standard error. A reason may hold the user's arguments and
// paths, whose control characters show as pictures.
void Say(std::string_view reason) { std::cerr << "rymbar: " << platform::Utf8ToScreenUtf8(reason) << "\n"; }

// The exit code after a text on standard output: 2 when it could not be written.
int Printed() {
  std::cout.flush();
  if (std::cout) return 0;
  Say("výstup nelze zapsat");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      std::cout << kUsage;
      return Printed();
    }
    if (argc == 2 && arg == "--version") {
      std::cout << platform::VersionText("rymbar");
      return Printed();
    }
    Say(std::string("neznámý argument ") + (arg == "--help" || arg == "--version" ? argv[2] : argv[1]));
    std::cerr << kUsage;
    return 2;
  }
  std::string why;
  if (!platform::TerminalPlatform::CanDrive(why)) {
    Say(why);
    return 1;
  }
  // A write past the file-size limit fails and is reported like any other
  // failed write, instead of killing the program half-way through a copy.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string notice;
  if (!platform::EnterWorkingDirectory(dictionary::kDictionaryDirectory, why, notice)) {
    Say(why);
    return 1;
  }
  if (!notice.empty()) Say(notice);
  if (!shell::EnsureDictionaryDirectory()) {
    std::cout << shell::DictionaryDirectoryMessage() << std::flush;
    return 1;
  }
  auto terminal = platform::TerminalPlatform::Start();
  return shell::RunProgram();
}
