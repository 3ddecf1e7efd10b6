// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The real platform: a terminal driven through ncursesw. The 80 x 25
// screen sits at the top left of the terminal; a smaller terminal shows a
// notice until it is large enough. Every way out (normal exit, SIGINT,
// which Ctrl+C raises, SIGTERM, SIGHUP, SIGQUIT) gives the terminal back
// as it was found; SIGXFSZ is ignored while the terminal is driven, so a
// write past the file-size limit fails instead of ending the program.
// Ticks run on the calling thread, only inside ReadKey and KeyPressed.

#include <memory>
#include <string>

#include "platform/platform.hpp"

namespace platform {

class TerminalPlatform {
 public:
  // Whether standard input and output are a terminal that can be driven;
  // `why` says what is wrong when not. Touches nothing.
  static bool CanDrive(std::string& why);

  // Takes over the terminal (alternate screen, raw keys, bracketed paste)
  // and binds itself as the current platform.
  static std::unique_ptr<TerminalPlatform> Start();

  virtual ~TerminalPlatform() = default;
  virtual Platform& platform() = 0;
};

}  // namespace platform
