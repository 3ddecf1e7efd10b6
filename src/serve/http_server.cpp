// SPDX-License-Identifier: GPL-2.0-or-later
#include "serve/http_server.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <httplib.h>

namespace serve {

namespace {

// A fixed number of workers and a bounded queue: when the queue is full
// the accepting thread waits, so a flood of connections costs no more
// memory than the queue holds.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool(std::size_t threads, std::size_t queued) : limit_(queued) {
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }
  void enqueue(std::function<void()> task) override {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [&] { return queue_.size() < limit_; });
    queue_.push_back(std::move(task));
    work_.notify_one();
  }
  void shutdown() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Queued connections are still answered before the workers end.
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      room_.notify_one();
      task();
    }
  }

  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable work_, room_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

void SetSecurityHeaders(httplib::Response& response) {
  if (response.has_header("Content-Security-Policy")) return;
  response.set_header("Content-Security-Policy", kContentSecurityPolicy);
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("Cross-Origin-Resource-Policy", "same-origin");
  response.set_header("Cache-Control", "no-store");
}

}  // namespace

HttpServer::HttpServer(ServerLimits limits) : limits_(limits), server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [this] { return new BoundedPool(limits_.Threads, limits_.QueuedConnections); };
  server_->set_read_timeout(limits_.ReadTimeout);
  server_->set_write_timeout(limits_.WriteTimeout);
  server_->set_keep_alive_timeout(limits_.KeepAlive.count());
  server_->set_keep_alive_max_count(limits_.KeepAliveRequests);
  server_->set_payload_max_length(limits_.MaxBody);
  server_->set_socket_options([this](socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening_ = socket;
  });
  // Answers the library makes itself (a request it cannot read, a body
  // over the limit) carry the same headers and a JSON body.
  server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
    SetSecurityHeaders(response);
    if (response.body.empty()) {
      const Answer answer = ErrorAnswer(response.status, "Chybný požadavek.", "bad request");
      response.set_content(answer.Body, answer.ContentType);
    }
  });
  server_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    const Answer answer = ErrorAnswer(500, "Chyba serveru.", "internal error");
    response.status = 500;
    SetSecurityHeaders(response);
    response.set_content(answer.Body, answer.ContentType);
  });
}

HttpServer::~HttpServer() = default;

bool HttpServer::Bind(const std::string& address, int port, std::string& error) {
  const int bound = port == 0 ? server_->bind_to_any_port(address) : (server_->bind_to_port(address, port) ? port : -1);
  if (bound < 0) {
    error = "cannot listen on " + address + (port ? " port " + std::to_string(port) : "");
    return false;
  }
  // The library listens with a backlog of a few connections; a burst of
  // clients waits in a longer one instead of being refused.
  if (listening_ >= 0) ::listen(listening_, SOMAXCONN);
  port_ = bound;
  return true;
}

bool HttpServer::Serve(std::function<Answer(const HttpRequest&)> handler) {
  const ServerLimits limits = limits_;
  // Limits first, before the library reads a body.
  server_->set_pre_routing_handler([limits](const httplib::Request& request, httplib::Response& response) {
    SetSecurityHeaders(response);
    std::optional<Answer> refused;
    if (request.target.size() > limits.MaxTarget)
      refused = ErrorAnswer(414, "Adresa je příliš dlouhá.", "request target too long");
    else if (request.headers.size() > limits.MaxHeaders)
      refused = ErrorAnswer(431, "Příliš mnoho hlaviček.", "too many header fields");
    if (!refused) return httplib::Server::HandlerResponse::Unhandled;
    response.status = refused->Status;
    response.set_content(std::move(refused->Body), refused->ContentType);
    return httplib::Server::HandlerResponse::Handled;
  });
  // Every path and method goes to the one handler, which knows the paths.
  const auto answer = [handler](const httplib::Request& request, httplib::Response& response) {
    HttpRequest asked;
    asked.Method = request.method;
    asked.Path = request.path;
    for (const auto& [name, value] : request.params) asked.Query.emplace_back(name, value);
    asked.Host = request.get_header_value("Host");
    asked.Origin = request.get_header_value("Origin");
    asked.ContentType = request.get_header_value("Content-Type");
    asked.Body = request.body;
    Answer made = handler(asked);
    response.status = made.Status;
    for (const auto& [name, value] : made.Headers) response.set_header(name, value);
    response.set_content(std::move(made.Body), made.ContentType);
  };
  constexpr char kAnyPath[] = ".*";
  server_->Get(kAnyPath, answer);
  server_->Post(kAnyPath, answer);
  server_->Put(kAnyPath, answer);
  server_->Patch(kAnyPath, answer);
  server_->Delete(kAnyPath, answer);
  server_->Options(kAnyPath, answer);
  return server_->listen_after_bind();
}

void HttpServer::Stop() { server_->stop(); }

}  // namespace serve
