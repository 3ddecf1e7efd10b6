// SPDX-License-Identifier: GPL-2.0-or-later
#include "serve/routes.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "platform/installation.hpp"
#include "serve/page_assets.hpp"
#include "serve/rhyme_query.hpp"

namespace serve {

namespace {

// Turns one parsed request into one answer, without touching a socket. Route first holds the Host
// header against OwnOrigins, then looks the path up among the page's files and after them in the
// API table, and checks the method before it calls the code for that path. Requests that add a
// word must also carry this server's own origin and a JSON body. The accepted hosts are worked out
// once, from the address and port, when OwnOrigins is made.
bool IsAnyAddress(const std::string& address) { return address == "0.0.0.0" || address == "::"; }

bool IsLoopback(const std::string& address) {
  in_addr v4{};
  if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  return address == "::1";
}

// The address as it stands in a Host header: IPv6 in brackets.
std::string HostForm(const std::string& address) {
  // Only IPv6 holds a colon. The brackets keep its colons apart from the one before the port:
  // "::1" becomes "[::1]".
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

bool IsAddressLiteral(std::string_view host) {
  std::string name(host);
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  in_addr v4{};
  in6_addr v6{};
  // inet_pton reads numeric addresses only and looks no name up, so a host name fails both tests.
  return ::inet_pton(AF_INET, name.c_str(), &v4) == 1 || ::inet_pton(AF_INET6, name.c_str(), &v6) == 1;
}

struct PathRow {
  std::string_view Path;
  std::string_view Method;  // the one method it answers (HEAD too for GET)
};

// Route picks the handler by comparing these paths again and ends in the version answer, so a new
// row needs a branch of its own there.
constexpr std::array<PathRow, 4> kApiPaths = {{
    {"/api/rhymes", "GET"},
    {"/api/forms", "GET"},
    {"/api/words", "POST"},
    {"/api/version", "GET"},
}};

Answer VersionAnswer() {
  nlohmann::ordered_json body;
  body["name"] = "rymbar-serve";
  body["version"] = platform::kVersion;
  Answer answer;
  answer.Body = body.dump() + "\n";
  return answer;
}

Answer AddWord(const HttpRequest& request, Services& services) {
  // Only the page itself may add words: a site open in another tab can
  // send a request here, but not with this server's origin.
  if (!services.Origins.OriginAllowed(request.Origin, request.Host))
    return ErrorAnswer(403, "Slova lze přidávat jen z této stránky.", "words can be added from this page only");
  // Drops parameters before comparing: "application/json; charset=utf-8" leaves
  // "application/json". Without a semicolon find gives npos and the whole value is compared.
  if (request.ContentType.substr(0, request.ContentType.find(';')) != "application/json")
    return ErrorAnswer(415, "Tělo požadavku musí být JSON.", "the body must be application/json");
  auto parsed = ParseNewWord(request.Body);
  if (auto* refused = std::get_if<Answer>(&parsed)) return std::move(*refused);
  return services.Words.Add(std::get<NewWord>(parsed));
}

// Shows the forms a word would have and stores nothing: the store is const here and lends only its
// tables.
Answer Forms(const HttpRequest& request, const WordStore& words) {
  auto parsed = NewWordFromParams(request.Query);
  if (auto* refused = std::get_if<Answer>(&parsed)) return std::move(*refused);
  Answer answer;
  answer.Body = NewWordJson(std::get<NewWord>(parsed), words.Tables());
  return answer;
}

}  // namespace

OwnOrigins::OwnOrigins(const std::string& address, int port) : port_(std::to_string(port)) {
  anyAddress_ = IsAnyAddress(address);
  // Entries hold the port too, because HostAllowed compares them with the whole header.
  hosts_.push_back(HostForm(address) + ":" + port_);
  // A browser on the same machine may use any of these names for a loopback address, and a server
  // on every address is reached through them as well.
  if (IsLoopback(address) || anyAddress_) {
    hosts_.push_back("localhost:" + port_);
    hosts_.push_back("127.0.0.1:" + port_);
    hosts_.push_back("[::1]:" + port_);
  }
}

bool OwnOrigins::HostAllowed(const std::string& host) const {
  if (std::find(hosts_.begin(), hosts_.end(), host) != hosts_.end()) return true;
  // A server on every address cannot list them all, so any numeric one with the right port will
  // do. Other names stay refused, even one that resolves to this machine.
  if (!anyAddress_ || !host.ends_with(":" + port_)) return false;
  // Cuts off the colon and the port, which the test above has shown to be there: "[::1]:8080" has
  // 10 characters, less 4 and 1 leaves "[::1]".
  return IsAddressLiteral(std::string_view(host).substr(0, host.size() - port_.size() - 1));
}

bool OwnOrigins::OriginAllowed(const std::string& origin, const std::string& host) const {
  // The origin must name the very host and port the request was sent to. A request without an
  // Origin header has an empty one and is refused.
  return HostAllowed(host) && origin == "http://" + host;
}

Answer Route(const HttpRequest& request, Services& services) {
  // Comes before any path is looked at, so the page's files are held back from an unknown host
  // too.
  if (!services.Origins.HostAllowed(request.Host))
    return ErrorAnswer(421, "Server tuto adresu nezná.", "unknown Host");
  const bool get = request.Method == "GET" || request.Method == "HEAD";
  for (const PageAsset& asset : PageAssets()) {
    if (asset.Path != request.Path) continue;
    if (!get) {
      Answer refused = ErrorAnswer(405, "Nepovolená metoda.", "method not allowed");
      refused.Headers.emplace_back("Allow", "GET, HEAD");
      return refused;
    }
    Answer answer;
    answer.ContentType = asset.ContentType;
    answer.Body = asset.Body;
    return answer;
  }
  const auto api = std::find_if(kApiPaths.begin(), kApiPaths.end(),
                                [&](const PathRow& row) { return row.Path == request.Path; });
  if (api == kApiPaths.end()) return ErrorAnswer(404, "Stránka nenalezena.", "not found");
  // HEAD passes wherever the table says GET, but not for /api/words, which takes POST alone.
  if (!(api->Method == request.Method || (get && api->Method == "GET"))) {
    Answer refused = ErrorAnswer(405, "Nepovolená metoda.", "method not allowed");
    refused.Headers.emplace_back("Allow", api->Method == "GET" ? "GET, HEAD" : std::string(api->Method));
    return refused;
  }
  if (api->Path == "/api/rhymes") return AnswerRhymes(request.Query, services.Finder);
  if (api->Path == "/api/forms") return Forms(request, services.Words);
  if (api->Path == "/api/words") return AddWord(request, services);
  // Only /api/version is left, since the table lookup has already turned away unknown paths.
  return VersionAnswer();
}

}  // namespace serve
