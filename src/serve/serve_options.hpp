// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// rymbar-serve's command line.

#include <optional>
#include <string>
#include <vector>

namespace serve {

struct ServeOptions {
  std::optional<std::string> Directory;
  std::string Address = "127.0.0.1";
  int Port = 8080;
  bool Open = false;
};

enum class ServeParsed { Run, Help, Version, Error };

ServeParsed ParseServeArguments(const std::vector<std::string>& args, ServeOptions& options, std::string& error);

extern const char kServeUsage[];

// The address as a URL's host: an IPv6 address in brackets.
std::string UrlOf(const std::string& address, int port);

}  // namespace serve
