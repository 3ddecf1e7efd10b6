// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The HTTP side: cpp-httplib with a bounded pool of worker threads,
// timeouts for slow clients, limits on what a request may hold, and the
// headers every answer carries. Every request goes to one handler.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "serve/routes.hpp"

namespace httplib {
class Server;
}

namespace serve {

struct ServerLimits {
  std::size_t Threads = 8;
  // Connections accepted but not yet taken by a worker; beyond this the
  // server stops accepting, and the kernel's backlog holds the rest.
  std::size_t QueuedConnections = 512;
  std::chrono::seconds ReadTimeout{5};
  std::chrono::seconds WriteTimeout{5};
  std::chrono::seconds KeepAlive{2};
  // A worker serves one connection at a time: a few requests each keep
  // the queued connections from waiting long behind a busy one.
  std::size_t KeepAliveRequests = 10;
  std::size_t MaxTarget = 2048;  // the request target (path and query)
  std::size_t MaxHeaders = 64;   // header lines
  std::size_t MaxBody = 4096;
};

// The security headers of every answer: the page may run only its own
// scripts and styles and talk only to this server.
inline constexpr char kContentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

class HttpServer {
 public:
  explicit HttpServer(ServerLimits limits);
  ~HttpServer();
  // Port 0 takes a free one. False with the reason when the address
  // cannot be had.
  bool Bind(const std::string& address, int port, std::string& error);
  int Port() const { return port_; }
  // Answers requests until Stop; the handler is called from the workers.
  bool Serve(std::function<Answer(const HttpRequest&)> handler);
  // From any thread (a signal's thread too): the server stops accepting,
  // lets its workers end and Serve returns.
  void Stop();

 private:
  ServerLimits limits_;
  std::unique_ptr<httplib::Server> server_;
  int listening_ = -1;
  int port_ = 0;
};

}  // namespace serve
