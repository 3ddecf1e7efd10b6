// SPDX-License-Identifier: GPL-2.0-or-later
#include "serve/serve_options.hpp"

#include <arpa/inet.h>

namespace serve {

// Turns the server's command line into a ServeOptions value and builds the page's URL. Arguments
// are read left to right, and each option writes its field as soon as its value passes, so a field
// that is not named keeps its default. The result tells the caller whether to run, print a text or
// report the error string.
const char kServeUsage[] =
    "usage: rymbar-serve [--dir DIR] [--port N] [--listen ADDR] [--open]\n"
    "  --dir DIR      directory holding SLOVA, verse.cfg and common-words.txt\n"
    "                 (default: the current one when it holds SLOVA, else the\n"
    "                 user's data directory, made from the shipped data)\n"
    "  --port N       the port to listen on, 0 for a free one (default 8080)\n"
    "  --listen ADDR  the address to listen on (default 127.0.0.1, this machine only)\n"
    "  --open         open the page in the desktop's browser\n"
    "  --help, --version  print this text or the version and exit\n"
    "Prints the page's address as its first line; Ctrl+C stops it.\n";

namespace {

// inet_pton returns 1 only for a complete numeric address, so a host name such as localhost is
// refused and no lookup is made.
bool IsAddress(const std::string& text) {
  in_addr v4{};
  in6_addr v6{};
  return ::inet_pton(AF_INET, text.c_str(), &v4) == 1 || ::inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

}  // namespace

ServeParsed ParseServeArguments(const std::vector<std::string>& args, ServeOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") return ServeParsed::Help;
    if (arg == "--version") return ServeParsed::Version;
    if (arg == "--open") {
      options.Open = true;
      continue;
    }
    if (arg != "--dir" && arg != "--port" && arg != "--listen") {
      error = arg.starts_with("-") ? "unknown option " + arg : "unexpected argument '" + arg + "'";
      return ServeParsed::Error;
    }
    if (i + 1 == args.size()) {
      error = "option " + arg + " needs a value";
      return ServeParsed::Error;
    }
    // The value is taken as it stands, even when it looks like an option: "--dir --open" names a
    // directory called --open.
    const std::string& value = args[++i];
    if (arg == "--dir") {
      options.Directory = value;
    } else if (arg == "--port") {
      // At most five digits keep std::stoi from overflowing; 99999 passes this test and is stopped
      // by the range check.
      const bool digits = !value.empty() && value.size() <= 5 && value.find_first_not_of("0123456789") == std::string::npos;
      if (!digits || std::stoi(value) > 65535) {
        error = "port '" + value + "' is not a number from 0 to 65535";
        return ServeParsed::Error;
      }
      options.Port = std::stoi(value);
    } else {
      if (!IsAddress(value)) {
        error = "'" + value + "' is not an IPv4 or IPv6 address";
        return ServeParsed::Error;
      }
      options.Address = value;
    }
  }
  return ServeParsed::Run;
}

std::string UrlOf(const std::string& address, int port) {
  // The brackets keep the address's own colons apart from the port's: ::1 with 8080 becomes
  // [::1]:8080.
  const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  return "http://" + host + ":" + std::to_string(port) + "/";
}

}  // namespace serve
