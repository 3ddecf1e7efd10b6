// SPDX-License-Identifier: GPL-2.0-or-later
// The server keeps answering whatever its clients do: requests it cannot
// read, a client that never finishes, a client that leaves mid-answer,
// and a thousand requests at once.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "serve/serve_process.hpp"

namespace {

using servetest::FixtureDirectory;
using servetest::ServerProcess;

// Sends one running server traffic that a proper HTTP client would not: broken, unfinished,
// abandoned and massed requests over raw sockets. Each test gets its own directory and server from
// the fixture, misbehaves through Connect and SendAll, and then has ExpectAnswering make an
// ordinary request to show the server survived. TearDown finally demands exit status 0. A
// descriptor from Connect belongs to the caller, who must close it; -1 means no connection.
int Connect(int port, int receiveBuffer = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connecting, because the TCP window is negotiated during the handshake.
  if (receiveBuffer) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// False means the peer stopped taking bytes, which some tests expect and ignore. Without
// MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the test program.
bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// True once bytes hold a whole answer: its head and as much body as it says.
bool WholeAnswer(const std::string& bytes) {
  const auto head = bytes.find("\r\n\r\n");
  const auto length = bytes.find("Content-Length: ");
  // The length must stand before the blank line, so the same words in a body do not count. The 4
  // skips the blank line's bytes and the 16 skips "Content-Length: ". With the head ending at
  // offset 60 and a length of 5, the answer is whole at 69 bytes.
  return head != std::string::npos && length != std::string::npos && length < head &&
         bytes.size() >= head + 4 + std::stoul(bytes.substr(length + 16));
}

// What the server sends until it closes, a whole answer is in (when
// `whole`), or `seconds` pass.
std::string ReadUntilClosed(int fd, int seconds, bool whole = false) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < end && !(whole && WholeAnswer(got))) {
    pollfd p{fd, POLLIN, 0};
    // Waiting in steps of 100 ms brings the loop back to its deadline even when the server sends
    // nothing.
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// Lingering for zero seconds makes close drop unsent data and send a reset instead of the usual
// orderly end.
void CloseWithReset(int fd) {
  linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(fd);
}

// Ends only its own line; a request needs one more CRLF after it to close the head.
std::string Host(int port) { return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"; }

class ServeRobustness : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.emplace(std::vector<std::string>{"--dir", dir_.path().string(), "--port", "0"});
    ASSERT_GT(server_->port(), 0);
  }
  void TearDown() override {
    // Port 0 means SetUp has already failed, so there is no second complaint about the exit
    // status.
    if (server_ && server_->port() > 0) {
      EXPECT_EQ(server_->Stop(), 0);
    }
  }
  // A well-formed request still gets its answer.
  void ExpectAnswering() {
    httplib::Client client("127.0.0.1", server_->port());
    client.set_read_timeout(std::chrono::seconds(20));
    const auto answer = client.Get("/api/rhymes?word=noc&letters=2");
    ASSERT_TRUE(answer) << "no answer";
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("\"form\":\"moc\""), std::string::npos) << answer->body;
    EXPECT_TRUE(server_->Running());
  }

  // Declared before the server so that it is destroyed after it: the files outlast the process
  // that reads them.
  FixtureDirectory dir_;
  std::optional<ServerProcess> server_;
};

TEST_F(ServeRobustness, RequestsItCannotReadGetAnErrorOrTheDoor) {
  const int port = server_->port();
  struct Case {
    std::string name, bytes;
    std::string status;  // the status line's code, empty when closing without one is right
  };
  // The expected status is a prefix, so "4" accepts any 4xx code. The binary case gives its
  // length, 8, because its first byte is NUL and would otherwise end the string.
  const std::vector<Case> cases = {
      {"garbage", "GARBAGE\r\n\r\n", "400"},
      {"no target", "GET\r\n\r\n", "400"},
      {"binary", std::string("\x00\x01\xff\xfe\r\n\r\n", 8), "400"},
      {"unknown version", "GET / HTTP/9.9\r\n" + Host(port) + "\r\n", ""},
      {"target too long", "GET /api/rhymes?word=" + std::string(3000, 'a') + " HTTP/1.1\r\n" + Host(port) + "\r\n", "414"},
      {"target over the library's limit", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n" + Host(port) + "\r\n", "414"},
      {"header line too long", "GET / HTTP/1.1\r\n" + Host(port) + "X-Long: " + std::string(20000, 'a') + "\r\n\r\n", "400"},
      {"too many headers", [&] {
         std::string request = "GET / HTTP/1.1\r\n" + Host(port);
         // With Host, this makes 101 header lines.
         for (int i = 0; i < 100; ++i) request += "X-" + std::to_string(i) + ": 1\r\n";
         return request + "\r\n";
       }(), "431"},
      {"negative length", "POST /api/words HTTP/1.1\r\n" + Host(port) + "Content-Length: -5\r\n\r\n", "4"},
      {"huge length", "POST /api/words HTTP/1.1\r\n" + Host(port) + "Content-Length: 99999999999999999999\r\n\r\n", "4"},
      {"body over the limit", "POST /api/words HTTP/1.1\r\n" + Host(port) + "Content-Type: application/json\r\n" +
                                  "Content-Length: 100000\r\n\r\n" + std::string(100000, ' '), "413"},
      {"broken chunks", "POST /api/words HTTP/1.1\r\n" + Host(port) + "Transfer-Encoding: chunked\r\n\r\nzz\r\nxx\r\n", "400"},
      {"bad escape", "GET /api/rhymes?word=%zz%C3 HTTP/1.1\r\n" + Host(port) + "Connection: close\r\n\r\n", "400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    // The result is ignored: the server may refuse and close before it has taken all the bytes.
    SendAll(fd, c.bytes);
    // Stops at a whole answer, since the server may keep the connection open after it.
    const std::string answer = ReadUntilClosed(fd, 10, true);
    ::close(fd);
    if (!c.status.empty()) {
      EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + c.status)) << answer.substr(0, 200);
    }
    // Asked after each case, so that the trace names the request that did the damage.
    ExpectAnswering();
  }
}

TEST_F(ServeRobustness, AClientThatNeverFinishesItsRequestHoldsUpNoOneAndIsLetGo) {
  const int port = server_->port();
  std::vector<int> slow;
  for (int i = 0; i < 3; ++i) {
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    // Breaks off inside a header line, so the server is left waiting for the rest of the head.
    SendAll(fd, "GET /api/version HTTP/1.1\r\n" + Host(port) + "X-Half: ");
    slow.push_back(fd);
  }
  // All three stalled connections are still open here, so the answer must come in spite of them.
  ExpectAnswering();
  // The read timeout ends the stalled requests: the server closes them.
  for (const int fd : slow) {
    const std::string answer = ReadUntilClosed(fd, 30);
    ::close(fd);
    EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
  }
  ExpectAnswering();
}

TEST_F(ServeRobustness, AClientThatLeavesMidAnswerHarmsNothing) {
  const int port = server_->port();
  // Many answers asked at once, on a small receive buffer: the server is
  // still writing when the connection is reset.
  std::string requests;
  for (int i = 0; i < 50; ++i) requests += "GET /api/rhymes?word=a&letters=1&limit=1000 HTTP/1.1\r\n" + Host(port) + "\r\n";
  for (int round = 0; round < 10; ++round) {
    const int fd = Connect(port, 4096);
    ASSERT_GE(fd, 0);
    SendAll(fd, requests);
    char some[16];
    // One received byte is enough to show that answering has begun before the reset.
    ASSERT_GT(::recv(fd, some, sizeof some, 0), 0);
    CloseWithReset(fd);
  }
  ExpectAnswering();
}

TEST_F(ServeRobustness, AThousandRequestsAtOnceAreAllAnswered) {
  const int port = server_->port();
  constexpr int kClients = 1000;
  std::vector<pollfd> clients;
  // Index i ties together a client's descriptor, its answer and its word, so entries are never
  // erased or reordered.
  std::vector<std::string> answers(kClients);
  for (int i = 0; i < kClients; ++i) {
    const int fd = Connect(port);
    ASSERT_GE(fd, 0) << "connection " << i;
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    const std::string word = i % 2 ? "noc" : "l%C3%A1ska";
    ASSERT_TRUE(SendAll(fd, "GET /api/rhymes?word=" + word + "&letters=2 HTTP/1.1\r\n" + Host(port) + "\r\n"));
    clients.push_back({fd, POLLIN, 0});
  }
  // Each answer is read whole (its length is known), then the client leaves.
  int open = kClients;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (open > 0 && std::chrono::steady_clock::now() < end) {
    if (::poll(clients.data(), clients.size(), 1000) <= 0) continue;
    for (int i = 0; i < kClients; ++i) {
      pollfd& client = clients[i];
      if (client.fd < 0 || !(client.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[8192];
      // One read per client and round; an answer longer than the 8192-byte buffer is put together
      // over several rounds.
      const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
      if (n > 0) answers[i].append(buffer, static_cast<std::size_t>(n));
      // EAGAIN only means nothing is there yet; any other error, the end of the stream or a whole
      // answer finishes this client.
      if (n == 0 || (n < 0 && errno != EAGAIN) || WholeAnswer(answers[i])) {
        ::close(client.fd);
        // poll skips negative descriptors, so a finished client keeps its slot without being
        // reported again.
        client.fd = -1;
        --open;
      }
    }
  }
  int answered = 0;
  for (int i = 0; i < kClients; ++i) {
    // Clients still open at the deadline are closed here and judged by what they received.
    if (clients[i].fd >= 0) ::close(clients[i].fd);
    const bool ok = answers[i].starts_with("HTTP/1.1 200") &&
                    answers[i].find(i % 2 ? "\"form\":\"moc\"" : "\"form\":\"páska\"") != std::string::npos;
    answered += ok;
  }
  EXPECT_EQ(answered, kClients);
  ExpectAnswering();
}

}  // namespace
