// SPDX-License-Identifier: GPL-2.0-or-later
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "dictionary/word_record.hpp"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::cout << "rymbar " << platform::kVersion << "\n";
      return 0;
    }
    std::cerr << "rymbar: neznámý argument " << (arg == "--help" || arg == "--version" ? argv[2] : argv[1])
              << "\n" << kUsage;
    return 2;
  }
  std::string why;
  if (!platform::TerminalPlatform::CanDrive(why)) {
    std::cerr << "rymbar: " << why << "\n";
    return 1;
  }
  // A write past the file-size limit fails and is reported like any other
  // failed write, instead of killing the program half-way through a copy.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string notice;
  if (!platform::EnterWorkingDirectory(dictionary::kDictionaryDirectory, why, notice)) {
    std::cerr << "rymbar: " << why << "\n";
    return 1;
  }
  if (!notice.empty()) std::cerr << "rymbar: " << notice << "\n";
  if (!shell::EnsureDictionaryDirectory()) {
    std::cout << shell::DictionaryDirectoryMessage() << std::flush;
    return 1;
  }
  auto terminal = platform::TerminalPlatform::Start();
  return shell::RunProgram();
}
