#include <cstdio>
#include <iostream>

#include "platform/terminal_platform.hpp"
#include "shell/shell.hpp"

int main() {
  std::string why;
  if (!platform::TerminalPlatform::CanDrive(why)) {
    std::cerr << "rymbar: " << why << "\n";
    return 1;
  }
  if (!shell::EnsureDictionaryDirectory()) {
    std::cout << shell::DictionaryDirectoryMessage() << std::flush;
    return 1;
  }
  auto terminal = platform::TerminalPlatform::Start();
  return shell::RunProgram();
}
