// SPDX-License-Identifier: GPL-2.0-or-later
// The word facts of the shipped data, which rymbar-find loads for every
// query: loading them beside loading the list of common words (which it
// loads too), and looking records up.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "dictionary/common_words.hpp"
#include "dictionary/word_facts.hpp"
#include "dictionary/word_record.hpp"
#include "platform/files.hpp"

namespace {

const std::string kData = RYMBAR_SOURCE_DIR "/data";

void BM_WordFactsLoad(benchmark::State& state) {
  for (auto _ : state) {
    const dictionary::WordFacts facts = dictionary::WordFacts::Load(kData);
    if (facts.Empty()) state.SkipWithError("no word facts in data/");
    benchmark::DoNotOptimize(facts);
  }
}
BENCHMARK(BM_WordFactsLoad)->Unit(benchmark::kMillisecond);

void BM_CommonWordsLoad(benchmark::State& state) {
  for (auto _ : state) {
    dictionary::CommonWords list;
    if (!dictionary::CommonWords::Load(kData + "/" + dictionary::kCommonWordsFile, list))
      state.SkipWithError("no list of common words in data/");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_CommonWordsLoad)->Unit(benchmark::kMillisecond);

// Every 50th record of the first-letter file of n, the largest.
void BM_WordFactsOf(benchmark::State& state) {
  const dictionary::WordFacts facts = dictionary::WordFacts::Load(kData);
  std::vector<dictionary::WordRecord> records;
  platform::TextFileReader file;
  if (file.Open(kData + "/SLOVA/n.txt"))
    for (std::string line; file.ReadLine(line);) {
      dictionary::WordRecord record;
      if (records.size() < 20000 && dictionary::ParseWordRecord(line, record)) records.push_back(record);
    }
  if (records.empty() || facts.Empty()) state.SkipWithError("no shipped data");
  for (auto _ : state)
    for (const auto& r : records) benchmark::DoNotOptimize(facts.Of(r.Word, r.Class, r.Pattern));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_WordFactsOf)->Unit(benchmark::kMillisecond);

}  // namespace
