// SPDX-License-Identifier: GPL-2.0-or-later
// The search's hot path over the shipped dictionary. Scan: one full scan
// per iteration, files and all, as every Enter in the search dialog makes
// it. Match: the records already in memory, so that a change to matching
// can be judged on its own (records per second).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "search/dictionary_scan.hpp"
#include "screens/run_search.hpp"
#include "search/rhyme_key.hpp"

namespace {

void LoadShippedTables() { grammar::ReadTables(grammar::kTablesFile, grammar::GrammarTables); }

// Every line of the dictionary, decoded, in the order the scan reads them.
const std::vector<std::string>& DictionaryLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> all;
    for (const std::string& name : platform::ListOrdinaryFiles("SLOVA")) {
      platform::TextFileReader file;
      if (!file.Open("SLOVA/" + name)) continue;
      for (std::string line; file.ReadLine(line);) {
        platform::LineToCp852(line);
        all.push_back(line);
      }
    }
    return all;
  }();
  return lines;
}

search::SearchRequest RequestFor(std::string_view word, int letters) {
  search::SearchRequest request;
  request.TypedWord = *platform::Utf8ToCp852(word);
  request.LetterCount = static_cast<std::uint8_t>(letters);
  return request;
}

// Words and letter counts that fill the page early, late or never: the
// dialog's scan onto the TextPage.
void Scan(benchmark::State& bench, std::string_view word, int letters) {
  const search::SearchRequest request = RequestFor(word, letters);
  for (auto _ : bench) {
    search::ScanToTextPage(request);
    benchmark::DoNotOptimize(pages::PageLineCount);
  }
  bench.counters["lines"] = pages::PageLineCount;
}

// A sink that keeps nothing, so that every record is matched.
class CountingSink : public search::HitSink {
 public:
  void Hit(const search::FormHit&) override { ++hits; }
  long hits = 0;
};

void Match(benchmark::State& bench, search::ScanPath path, std::string_view word, int letters) {
  const search::SearchRequest request = RequestFor(word, letters);
  search::MatchState state(request, grammar::GrammarTables);
  state.TypedKey = search::MakeRhymeKey(request.TypedWord);
  const std::vector<std::string>& lines = DictionaryLines();
  CountingSink sink;
  std::size_t records = 0;
  for (auto _ : bench) {
    search::RecordMatcher matcher(state, sink, path);
    for (const std::string& line : lines) {
      dictionary::WordFields fields;
      if (dictionary::ParseWordFields(line, fields)) matcher.Match(fields);
    }
    records += matcher.Counts().Records;
  }
  bench.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  bench.counters["hits"] = static_cast<double>(sink.hits) / static_cast<double>(bench.iterations());
}

BENCHMARK_CAPTURE(Scan, hrad_3, "hrad", 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scan, zena_2, "žena", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scan, xyzzy_5, "xyzzyq", 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Match, fast_hrad_3, search::ScanPath::Fast, "hrad", 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Match, exact_hrad_3, search::ScanPath::Exact, "hrad", 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Match, fast_xyzzy_5, search::ScanPath::Fast, "xyzzyq", 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Match, exact_xyzzy_5, search::ScanPath::Exact, "xyzzyq", 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The shipped data is the dictionary measured.
  std::filesystem::current_path(RYMBAR_SOURCE_DIR "/data");
  LoadShippedTables();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
