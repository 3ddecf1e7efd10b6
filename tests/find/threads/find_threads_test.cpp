// SPDX-License-Identifier: GPL-2.0-or-later
// Searches in several threads at once over the shipped dictionary: each
// gives, hit for hit and byte for byte, what it gives alone. Run once more
// under ThreadSanitizer (label threads).

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "find/find_command.hpp"
#include "find/find_data.hpp"
#include "find/find_run.hpp"
#include "search/dictionary_scan.hpp"

namespace {

// Loads the shipped dictionary once and checks that searches give the same text in parallel
// threads as one after another. Each test builds a list of jobs that return their whole result as
// a string, runs them in turn on the main thread, then hands the same jobs to one thread each and
// compares the strings by position. The loaded data is one const object shared by the jobs; the
// runs in turn come first, so it is already loaded when the threads start.
const find::FindData& Shipped() {
  static const find::FindData data = [] {
    std::string error;
    std::optional<find::FindData> loaded = find::LoadFindData(RYMBAR_SOURCE_DIR "/data", error);
    if (!loaded) throw std::runtime_error(error);
    return std::move(*loaded);
  }();
  return data;
}

// Runs every job in a thread of its own, all at once; gives what each gave.
std::vector<std::string> AllAtOnce(const std::vector<std::function<std::string()>>& jobs) {
  // The vector has its full size before any thread starts, so each thread writes only its own
  // element and nothing is reallocated; that needs no lock. The joins below make the writes
  // visible to the caller.
  std::vector<std::string> results(jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t job = 0; job < jobs.size(); ++job)
    threads.emplace_back([&, job] { results[job] = jobs[job](); });
  for (std::thread& thread : threads) thread.join();
  return results;
}

// Every hit as one line, the ends of entries too.
class RecordingSink : public search::HitSink {
 public:
  void Hit(const search::FormHit& hit) override {
    text += std::string(hit.File) + "|" + std::string(hit.Word) + "|" + std::to_string(hit.Class) + "|" +
            std::to_string(hit.Pattern) + "|" + hit.Label.CaseDigit + std::string(hit.Label.Text) + "|" +
            std::string(hit.Ending) + "|" + std::string(hit.Letters) + "\n";
  }
  bool EndEntry() override {
    // The mark keeps entries apart, so the same hits divided differently among entries give a
    // different text.
    text += "end\n";
    return true;
  }
  std::string text;
};

TEST(FindThreadsTest, SearchesAtOnceFindEachWhatItFindsAlone) {
  struct Query {
    const char* word;
    int letters;
    bool sound;
  } const queries[] = {{"hrad", 3, false}, {"láska", 3, false}, {"kost", 4, false},
                       {"led", 2, true},   {"zpěvák", 2, false}, {"xyzzyq", 5, false}};
  std::vector<std::function<std::string()>> jobs;
  for (const Query& query : queries) {
    search::SearchRequest request;
    std::string error;
    find::FindCommand command;
    ASSERT_TRUE(find::SetFindWord(command, query.word, error)) << error;
    request.TypedWord = command.Search.TypedWord;
    request.LetterCount = static_cast<std::uint8_t>(query.letters);
    request.SoundKeys = query.sound;
    // The request is captured by value, since the local one ends with this turn of the loop while
    // the job runs later, and twice.
    jobs.push_back([request] {
      RecordingSink sink;
      search::ScanDictionary(request, Shipped().Tables, Shipped().WordFiles, sink);
      return sink.text;
    });
  }
  std::vector<std::string> alone;
  for (const auto& job : jobs) alone.push_back(job());
  const std::vector<std::string> together = AllAtOnce(jobs);
  for (std::size_t job = 0; job < jobs.size(); ++job) EXPECT_EQ(together[job], alone[job]) << queries[job].word;
  // The queries find something, and not all the same.
  EXPECT_GT(alone[0].size(), 1000u);
  EXPECT_NE(alone[0], alone[1]);
}

TEST(FindThreadsTest, RunFindAtOnceWritesWhatItWritesAlone) {
  // The searched word stands last in each list, because the failure message below names the job by
  // that element.
  const std::vector<std::vector<std::string>> argumentLists = {
      {"--letters", "3", "hrad"},
      {"--letters", "2", "--all", "žena"},
      {"--letters", "2", "--sound", "led"},
      {"--letters", "3", "--format", "json", "--sort", "quality", "--limit", "200", "láska"},
      {"--letters", "4", "--format", "tsv", "--sort", "alpha", "kost"},
      {"--letters", "3", "--format", "words", "--sort", "common", "--off", "nouns", "moře"},
      {"--format", "json", "--sort", "rhyme", "--limit", "100", "srdce"},
  };
  std::vector<std::function<std::string()>> jobs;
  for (const std::vector<std::string>& args : argumentLists) {
    find::FindCommand command;
    std::string error;
    ASSERT_EQ(find::ParseFindArguments(args, command, error), find::FindParse::Run) << error;
    jobs.push_back([command] {
      std::ostringstream out;
      std::string error;
      const int code = find::RunFind(command, Shipped(), out, error);
      // Exit code, error text and output go into one string, so a single comparison covers all
      // three. A run with code 0 and no error text begins with "0 " and a newline, which is
      // checked below.
      return std::to_string(code) + " " + error + "\n" + out.str();
    });
  }
  std::vector<std::string> alone;
  for (const auto& job : jobs) alone.push_back(job());
  for (const std::string& output : alone) EXPECT_TRUE(output.starts_with("0 \n")) << output.substr(0, 200);
  const std::vector<std::string> together = AllAtOnce(jobs);
  for (std::size_t job = 0; job < jobs.size(); ++job)
    EXPECT_EQ(together[job], alone[job]) << argumentLists[job].back();
}

}  // namespace
