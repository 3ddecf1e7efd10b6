// The search's hot path over the shipped dictionary: one full scan per
// iteration, as every Enter in the search dialog makes it.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "grammar/grammar_tables.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "search/dictionary_scan.hpp"

namespace {

void LoadShippedTables() {
  auto tables = platform::ReadWholeFile("verse.cfg", grammar::kGrammarSize);
  if (tables && tables->size() == grammar::kGrammarSize)
    std::copy(tables->begin(), tables->end(), grammar::GrammarTables.begin());
}

// Words and letter counts that fill the page early, late or never.
void Scan(benchmark::State& bench, std::string_view word, int letters) {
  search::SearchState state;
  state.TypedWord = *platform::Utf8ToCp852(word);
  state.LetterCount = static_cast<std::uint8_t>(letters);
  for (auto _ : bench) {
    search::ScanDictionary(state);
    benchmark::DoNotOptimize(pages::PageLineCount);
  }
  bench.counters["lines"] = pages::PageLineCount;
}

BENCHMARK_CAPTURE(Scan, hrad_3, "hrad", 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scan, zena_2, "žena", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scan, xyzzy_5, "xyzzyq", 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The shipped data is the dictionary measured.
  std::filesystem::current_path(RYMBAR_SOURCE_DIR "/data");
  LoadShippedTables();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
