// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Every request's answer, from its method, path, query, the headers that
// matter and its body: the one place that knows the server's paths.

#include <string>
#include <vector>

#include "serve/answer.hpp"
#include "serve/rhyme_finder.hpp"
#include "serve/word_addition.hpp"

namespace serve {

struct HttpRequest {
  std::string Method;
  std::string Path;
  QueryParams Query;
  std::string Host;    // the Host header
  std::string Origin;  // the Origin header, empty when there is none
  std::string ContentType;
  std::string Body;
};

// Which origins are the server's own: the page as the browser reached it.
class OwnOrigins {
 public:
  // The address and port the server listens on.
  OwnOrigins(const std::string& address, int port);
  // A Host the server answers: its own address, localhost for a loopback
  // one, any address literal when it listens on every address; never a
  // name that some other site could point at the machine.
  bool HostAllowed(const std::string& host) const;
  bool OriginAllowed(const std::string& origin, const std::string& host) const;

 private:
  std::vector<std::string> hosts_;  // "address:port"
  bool anyAddress_ = false;
  std::string port_;
};

struct Services {
  const RhymeFinder& Finder;
  WordStore& Words;
  const OwnOrigins& Origins;
};

Answer Route(const HttpRequest& request, Services& services);

}  // namespace serve
