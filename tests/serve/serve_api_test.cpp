// SPDX-License-Identifier: GPL-2.0-or-later
// The API over HTTP: the same answers as rymbar-find --format json, every
// refusal, and a word added from the page, found, and stored exactly.

#include <httplib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include <sstream>

#include "serve/serve_process.hpp"
#include "support/find_command.hpp"

namespace {

using servetest::FixtureDirectory;
using servetest::ServerProcess;

std::string ReadFile(const std::filesystem::path& path) { return findcommand::ReadAll(path); }

// Each test gets its own fixture directory, a server process started on it and a client connected
// to that server, so words stored by one test do not show up in another.
class ServeApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port. The number actually used is read back through
    // port(), and both the client and the expected origins are built from it.
    server_.emplace(std::vector<std::string>{"--dir", dir_.path().string(), "--port", "0"});
    // A failed assertion here leaves SetUp before the client exists, and the test body is then not
    // run. TearDown still runs, which is why it checks the port before it stops the server.
    ASSERT_GT(server_->port(), 0) << "first line: " << server_->firstLine();
    client_.emplace("127.0.0.1", server_->port());
  }
  // Whatever the test asked, the server ends cleanly (a sanitizer's report
  // would have ended it otherwise).
  void TearDown() override {
    if (server_ && server_->port() > 0) {
      EXPECT_EQ(server_->Stop(), 0);
    }
  }
  // The origin a browser would send for the server's own page: scheme, address and port together.
  // The refusal cases below change one of these at a time.
  std::string Own() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  httplib::Result Get(const std::string& target) { return client_->Get(target.c_str()); }
  httplib::Result PostWord(const std::string& body, const std::string& origin,
                           const std::string& type = "application/json") {
    httplib::Headers headers;
    // An empty origin means that no Origin header is added at all, which is a different request
    // from one with an empty header.
    if (!origin.empty()) headers.emplace("Origin", origin);
    return client_->Post("/api/words", headers, body, type.c_str());
  }
  findcommand::FindResult Find(std::vector<std::string> args) {
    // The directory goes in front because the argument lists end in "--" and the word; an option
    // placed after "--" would be taken as text. The list is a copy, so the caller's case stays as
    // it was.
    args.insert(args.begin(), {"--dir", dir_.path().string()});
    return findcommand::RunFind(args);
  }

  // Declared before the server and the client, so it is destroyed after them and the directory
  // outlives the process that reads it.
  FixtureDirectory dir_;
  std::optional<ServerProcess> server_;
  std::optional<httplib::Client> client_;
};

// The command is the reference: each query is paired with the arguments that mean the same, and
// the two outputs must agree byte for byte, not just as equal JSON.
TEST_F(ServeApi, RhymesAreWhatRymbarFindPrintsForTheSameQuery) {
  struct Case {
    std::string query;
    std::vector<std::string> args;
  };
  // Where a query has no limit the command is given 100, which pins the server's default.
  // Parameters set to 0, such as sound=0 and common=0, pair with a command that lacks the switch.
  // The word "-ová" starts with a dash, so it needs the "--" before it.
  const std::vector<Case> cases = {
      {"word=l%C3%A1ska", {"--limit", "100", "--format", "json", "--", "láska"}},
      {"word=l%C3%A1ska&letters=3&sort=common&limit=3",
       {"--letters", "3", "--sort", "common", "--limit", "3", "--format", "json", "--", "láska"}},
      {"word=led&sound=1&letters=3&sort=alpha", {"--sound", "--letters", "3", "--sort", "alpha", "--limit", "100", "--format", "json", "--", "led"}},
      {"word=noc&syllables=1&off=verbs,adjectives&letters=2",
       {"--syllables", "1", "--off", "verbs,adjectives", "--letters", "2", "--limit", "100", "--format", "json", "--", "noc"}},
      {"word=hrad&letters=2&sort=quality&limit=5&sound=0",
       {"--letters", "2", "--sort", "quality", "--limit", "5", "--format", "json", "--", "hrad"}},
      {"word=xyzzy&letters=5", {"--letters", "5", "--limit", "100", "--format", "json", "--", "xyzzy"}},
      {"word=-ov%C3%A1&letters=2", {"--letters", "2", "--limit", "100", "--format", "json", "--", "-ová"}},
      {"word=hrad&letters=1&sort=alpha&limit=3&offset=2",
       {"--letters", "1", "--sort", "alpha", "--limit", "3", "--offset", "2", "--format", "json", "--", "hrad"}},
      {"word=hrad&letters=1&common=1&sort=common", {"--letters", "1", "--common", "--sort", "common", "--limit", "100", "--format", "json", "--", "hrad"}},
      {"word=hrad&common=0&offset=0", {"--offset", "0", "--limit", "100", "--format", "json", "--", "hrad"}},
      {"word=l%C3%A1ska&letters=auto&family=1&forms=1",
       {"--letters", "auto", "--family", "--forms", "--limit", "100", "--format", "json", "--", "láska"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const auto answer = Get("/api/rhymes?" + c.query);
    // The result is empty when no response arrived, so it has to be checked before it is
    // dereferenced.
    ASSERT_TRUE(answer);
    const auto expected = Find(c.args);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(answer->body, expected.out);
  }
  // The fixture answers something for the common queries at all.
  EXPECT_NE(Get("/api/rhymes?word=l%C3%A1ska&letters=3")->body.find("\"pásk\""), std::string::npos);
}

TEST_F(ServeApi, BadQueriesAreRefusedInCzechAndEnglish) {
  struct Case {
    std::string target;
    int status;
    std::string czech, english;  // parts of the message
  };
  // One letter over the limit of 36. The case after it in the table reaches 37 letters with an "á"
  // at the end, which takes two bytes in UTF-8.
  const std::string longWord(37, 'a');
  // The two encoding cases differ: C3 28 is broken UTF-8, as 28 cannot continue a sequence, while
  // F0 9F 98 80 is valid UTF-8 for a character that code page 852 lacks. The format and dir
  // parameters exist as options of the command but are unknown to the API.
  const std::vector<Case> cases = {
      {"/api/rhymes", 400, "Chybí slovo", "missing"},
      {"/api/rhymes?word=", 400, "Chybí slovo", "missing"},
      {"/api/rhymes?word=" + longWord, 400, "delší než 36", "longer than 36"},
      {"/api/rhymes?word=" + std::string(36, 'a') + "%C3%A1", 400, "delší než 36", "longer than 36"},
      {"/api/rhymes?word=l%C3%28ska", 400, "UTF-8", "UTF-8"},
      {"/api/rhymes?word=%F0%9F%98%80", 400, "znak", "code page 852"},
      {"/api/rhymes?word=noc&letters=0", 400, "písmen", "letter count"},
      {"/api/rhymes?word=noc&letters=31", 400, "písmen", "letter count"},
      {"/api/rhymes?word=noc&letters=x", 400, "písmen", "letter count"},
      {"/api/rhymes?word=noc&sort=best", 400, "řazení", "unknown order"},
      {"/api/rhymes?word=noc&syllables=0", 400, "slabik", "syllable"},
      {"/api/rhymes?word=noc&off=nouns,bogus", 400, "vypnutí", "bogus"},
      {"/api/rhymes?word=noc&limit=0", 400, "kladné", "limit"},
      {"/api/rhymes?word=noc&limit=1001", 400, "1000", "1000"},
      {"/api/rhymes?word=noc&sound=yes", 400, "sound", "sound"},
      {"/api/rhymes?word=noc&common=2", 400, "common", "common"},
      {"/api/rhymes?word=noc&family=yes", 400, "family", "family"},
      {"/api/rhymes?word=noc&offset=-1", 400, "Posun", "offset"},
      {"/api/rhymes?word=noc&format=page", 400, "Neznámý parametr", "format"},
      {"/api/rhymes?word=noc&dir=/", 400, "Neznámý parametr", "dir"},
      {"/api/rhymes?word=noc&word=den", 400, "dvakrát", "twice"},
      {"/api/rhymes?word=noc&letters=" + std::string(300, '1'), 400, "dlouhá", "too long"},
      {"/api/forms?word=%C5%BEen&class=5", 400, "Druh", "class"},
      {"/api/forms?word=%C5%BEen&class=1", 400, "Vzor", "pattern"},
      {"/nothing", 404, "nenalezena", "not found"},
      {"/api/nothing", 404, "nenalezena", "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const auto answer = Get(c.target);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // With exceptions switched off, a body that is not JSON gives a discarded value, so the next
    // assertion fails and prints the body instead of the parser throwing.
    const auto body = nlohmann::json::parse(answer->body, nullptr, false);
    ASSERT_TRUE(body.is_object() && body["error"].is_string()) << answer->body;
    const std::string error = body["error"];
    // The message is the Czech text, " / ", then the English text. Each half is searched on its
    // own, so a part such as "UTF-8", expected in both languages, must really occur twice.
    const auto slash = error.find(" / ");
    ASSERT_NE(slash, std::string::npos) << error;
    EXPECT_NE(error.substr(0, slash).find(c.czech), std::string::npos) << error;
    EXPECT_NE(error.substr(slash).find(c.english), std::string::npos) << error;
  }
}

TEST_F(ServeApi, WrongMethodsGet405WithTheAllowedOnes) {
  struct Case {
    std::string method, path, allow;
  };
  const std::vector<Case> cases = {
      {"POST", "/api/rhymes", "GET, HEAD"},
      {"DELETE", "/api/rhymes", "GET, HEAD"},
      {"GET", "/api/words", "POST"},
      {"PUT", "/api/words", "POST"},
      {"POST", "/", "GET, HEAD"},
      {"PATCH", "/app.js", "GET, HEAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path);
    // The request is put together by hand because the method is part of the case, whereas the
    // client's Get and Post each fix it.
    httplib::Request request;
    request.method = c.method;
    request.path = c.path;
    const auto answer = client_->send(request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 405);
    EXPECT_EQ(answer->get_header_value("Allow"), c.allow);
  }
}

TEST_F(ServeApi, ThePageIsBuiltInWithAPolicyThatAllowsOnlyItsOwnScripts) {
  const auto page = Get("/?slovo=l%C3%A1ska");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const std::string policy = page->get_header_value("Content-Security-Policy");
  EXPECT_NE(policy.find("script-src 'self'"), std::string::npos);
  EXPECT_NE(policy.find("style-src 'self'"), std::string::npos);
  // One search covers 'unsafe-inline' and 'unsafe-eval' in whichever directive they might appear.
  EXPECT_EQ(policy.find("unsafe"), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  // No inline script or style: every script has a src.
  EXPECT_EQ(page->body.find("<script>"), std::string::npos);
  // The tag is left open here so that a style element with attributes is caught too. The script
  // check above includes the closing bracket, because a script tag with a src is allowed.
  EXPECT_EQ(page->body.find("<style"), std::string::npos);
  // Looks for a space, "on", small letters and an equals sign, as in " onclick=". The policy has
  // no 'unsafe-inline', so such a handler would not run in the browser.
  EXPECT_FALSE(std::regex_search(page->body, std::regex(R"( on[a-z]+=)"))) << "no inline handler";
  for (const std::string asset : {"/app.js", "/style.css", "/icon.svg"}) {
    SCOPED_TRACE(asset);
    const auto answer = Get(asset);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_FALSE(answer->body.empty());
    EXPECT_NE(page->body.find(asset), std::string::npos) << "the page uses it";
  }
  // Keeps the script from building markup out of strings through innerHTML.
  EXPECT_EQ(Get("/app.js")->body.find("innerHTML"), std::string::npos);
  const auto version = nlohmann::json::parse(Get("/api/version")->body);
  EXPECT_EQ(version["name"], "rymbar-serve");
  // Skips the first 12 characters of what the command prints and compares as many as the server's
  // version has, so text after the version, such as a line end, does not matter.
  EXPECT_EQ(version["version"], findcommand::RunFind({"--version"}).out.substr(12, version["version"].get<std::string>().size()));
}

TEST_F(ServeApi, AHostThatIsNotTheServersOwnIsRefused) {
  // A name that another site could point at this machine (DNS rebinding).
  const auto answer = client_->Get("/api/version", {{"Host", "rebind.example:" + std::to_string(server_->port())}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 421);
  const auto local = client_->Get("/api/version", {{"Host", "localhost:" + std::to_string(server_->port())}});
  ASSERT_TRUE(local);
  EXPECT_EQ(local->status, 200);
}

TEST_F(ServeApi, AWordAddedFromThePageIsStoredExactlyAndFound) {
  const std::filesystem::path file = dir_.path() / "SLOVA" / "h.txt";
  const std::string before = ReadFile(file);
  const auto added = PostWord(R"({"word": "hrách", "class": 1, "pattern": 2})", Own());
  ASSERT_TRUE(added);
  ASSERT_EQ(added->status, 201) << added->body;
  const auto body = nlohmann::json::parse(added->body);
  EXPECT_EQ(body["word"], "hrách");
  EXPECT_EQ(body["class"], 1);
  EXPECT_EQ(body["pattern"], 2);
  EXPECT_EQ(body["file"], "h.txt");
  // Seven cases in two numbers make 14 forms. They run singular then plural within each case, so
  // index 0 is case 1 singular and index 2 is case 2 singular, "hráchu".
  ASSERT_EQ(body["forms"].size(), 14u);
  EXPECT_EQ(body["forms"][0]["form"], "hrách");
  EXPECT_EQ(body["forms"][0]["label"], "1.p.r.m.č.j.");
  EXPECT_EQ(body["forms"][2]["form"], "hráchu");
  // The file is in UTF-8: the record is appended in UTF-8, nothing else changes.
  EXPECT_EQ(ReadFile(file), before + "hrách,1,2\r\n");
  // The preview shows the same forms without storing.
  const auto preview = Get("/api/forms?word=hr%C3%A1ch&class=1&pattern=2");
  ASSERT_TRUE(preview);
  // The bodies are equal as a whole, so the preview also names the file the word would go to.
  EXPECT_EQ(preview->body, added->body);
  EXPECT_EQ(ReadFile(file), before + "hrách,1,2\r\n");
  // Found by the next search, as rymbar-find finds it.
  // (In the search order: the ranked list leaves the typed word out.)
  const auto found = Get("/api/rhymes?word=hr%C3%A1chu&letters=4&limit=5&sort=search");
  ASSERT_TRUE(found);
  // The text is matched without a space after the colon, so it relies on the answer being printed
  // as compact JSON.
  EXPECT_NE(found->body.find("\"form\":\"hráchu\""), std::string::npos) << found->body;
  EXPECT_EQ(found->body,
            Find({"--letters", "4", "--limit", "5", "--sort", "search", "--format", "json", "--", "hráchu"}).out);

  // A first word of a letter starts its file, in code page 852.
  const auto verb = PostWord(R"({"word": "mává", "class": 2})", Own());
  ASSERT_TRUE(verb);
  EXPECT_EQ(verb->status, 201) << verb->body;
  // A0 is "á" in code page 852. The request gave no pattern, and the record is stored with 0 in
  // that field.
  EXPECT_EQ(ReadFile(dir_.path() / "SLOVA" / "m.txt"), "m\xA0v\xA0,2,0\r\n");
  // Three genders in two numbers make the six verb forms.
  EXPECT_EQ(nlohmann::json::parse(verb->body)["forms"].size(), 6u);
}

TEST_F(ServeApi, WordsAreAddedOnlyFromThePageItselfAndOnlyWhenStorable) {
  struct Case {
    std::string body, origin, type;
    int status;
  };
  const std::string own = Own();
  // This body is accepted in the test above, so in the cases that use it the refusal can come only
  // from the origin or the content type.
  const std::string good = R"({"word": "hrách", "class": 1, "pattern": 2})";
  const std::vector<Case> cases = {
      {good, "http://evil.example", "application/json", 403},
      {good, "", "application/json", 403},
      {good, "null", "application/json", 403},
      {good, "http://127.0.0.1:1", "application/json", 403},
      {good, "https://127.0.0.1:" + std::to_string(server_->port()), "application/json", 403},
      {good, own, "text/plain", 415},
      {good, own, "application/x-www-form-urlencoded", 415},
      {"not json", own, "application/json", 400},
      {"[1, 2]", own, "application/json", 400},
      {R"({"word": "hrách", "class": 5, "pattern": 0})", own, "application/json", 400},
      {R"({"word": "hrách", "class": "1", "pattern": 0})", own, "application/json", 400},
      {R"({"word": "hrách", "class": 1})", own, "application/json", 400},
      {R"({"word": "hrách", "class": 1, "pattern": 14})", own, "application/json", 400},
      {R"({"word": "hrách", "class": 3, "pattern": 4})", own, "application/json", 400},
      {R"({"word": "hrách", "class": 2, "pattern": 1})", own, "application/json", 400},
      {R"({"word": "hrách", "class": 1, "pattern": -1})", own, "application/json", 400},
      {R"({"word": "hr,ách", "class": 4})", own, "application/json", 400},
      {R"({"word": ".hrách", "class": 4})", own, "application/json", 400},
      {R"({"word": "/hrách", "class": 4})", own, "application/json", 400},
      {R"({"word": "hr\u0007ách", "class": 4})", own, "application/json", 400},
      {R"({"word": "hr\r\nách", "class": 4})", own, "application/json", 400},
      {R"({"word": "", "class": 4})", own, "application/json", 400},
      {R"({"word": "€", "class": 4})", own, "application/json", 400},
      {"{\"word\": \"" + std::string(37, 'a') + "\", \"class\": 4}", own, "application/json", 400},
      {R"({"word": "hrách", "class": 4, "extra": 1})", own, "application/json", 400},
  };
  // Takes the name and content of each file, so both a changed file and a new one show up. Sorting
  // is needed because directory iteration has no fixed order.
  const auto listing = [&] {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "SLOVA"))
      files.push_back(entry.path().filename().string() + ":" + ReadFile(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + " from " + c.origin + " as " + c.type);
    const auto answer = PostWord(c.body, c.origin, c.type);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << answer->body;
    EXPECT_TRUE(nlohmann::json::parse(answer->body, nullptr, false).contains("error")) << answer->body;
  }
  EXPECT_EQ(listing(), before) << "nothing refused was stored";
  // A body over the limit is refused before it is read whole.
  const auto huge = PostWord("{\"word\": \"" + std::string(10000, 'a') + "\", \"class\": 4}", own);
  // This word is also longer than 36 letters, which alone gives 400; the 413 below shows that the
  // size of the body is judged first.
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_EQ(listing(), before);
}

// The words all begin with "h", so the 80 appends compete for the same file, h.txt.
TEST_F(ServeApi, AppendsFromManyClientsAtOnceAreEachStoredWhole) {
  constexpr int kClients = 8, kWords = 10;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      // A client per thread gives each its own connection, so that requests can reach the server
      // at the same time.
      httplib::Client client("127.0.0.1", server_->port());
      for (int w = 0; w < kWords; ++w) {
        const std::string word = "hx" + std::to_string(c) + "y" + std::to_string(w);
        const auto answer = client.Post("/api/words", {{"Origin", Own()}},
                                        R"({"word": ")" + word + R"(", "class": 4})", "application/json");
        // The status is read only when an answer came. A failure is recorded and the thread goes
        // on with its remaining words.
        EXPECT_TRUE(answer && answer->status == 201);
      }
    });
  // Joining first means that each request has finished before the file is read.
  for (auto& client : clients) client.join();
  std::istringstream lines(ReadFile(dir_.path() / "SLOVA" / "h.txt"));
  std::set<std::string> stored;
  // getline removes the line feed but leaves the carriage return, which is why the expected
  // records end in "\r".
  for (std::string line; std::getline(lines, line);) stored.insert(line);
  for (int c = 0; c < kClients; ++c)
    for (int w = 0; w < kWords; ++w)
      EXPECT_TRUE(stored.count("hx" + std::to_string(c) + "y" + std::to_string(w) + ",4,0\r")) << c << " " << w;
  // The fixture's 2 lines and 8 times 10 new ones make 82. Two records run together or one cut in
  // half would leave lines that match no expected record.
  EXPECT_EQ(stored.size(), 2u + kClients * kWords);
}

}  // namespace
