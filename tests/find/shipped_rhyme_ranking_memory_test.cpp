// SPDX-License-Identifier: GPL-2.0-or-later
// The rhyme ranking of the shipped dictionary within a small memory
// budget: its runs go to temporary files, and every list is the same as
// the one ranked in memory.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "find/find_command.hpp"
#include "find/find_data.hpp"
#include "find/form_sink.hpp"
#include "find/rhyme_ranking.hpp"
#include "rhyme/rhyme_match.hpp"
#include "search/dictionary_scan.hpp"

namespace find {
namespace {

const FindData& Shipped() {
  static const FindData data = [] {
    std::string error;
    std::optional<FindData> loaded = LoadFindData(RYMBAR_SOURCE_DIR "/data", error);
    EXPECT_TRUE(loaded) << error;
    return loaded ? std::move(*loaded) : FindData{};
  }();
  return data;
}

struct Ranking {
  std::string json;
  std::size_t spilledRuns = 0;
};

// The word's ranked list as JSON, from the letters of its last vowel and
// its other spellings of i and y, as rymbar-find searches.
Ranking Ranked(const std::string& word, RankOptions options) {
  const FindData& data = Shipped();
  FindCommand command;
  std::string error;
  EXPECT_TRUE(SetFindWord(command, word, error)) << error;
  search::SearchRequest request = command.Search;
  request.LetterCount =
      static_cast<std::uint8_t>(rhyme::RhymeLetterCount(request.TypedWord, rhyme::RhymeVowel::LastVowel));
  const RhymeQuery query(request.TypedWord, data.Verse);
  std::ostringstream out;
  const std::unique_ptr<HitWriter> writer = MakeHitWriter(HitFormat::Json, out);
  RhymeRanker ranker(query, {data.CommonWords, data.Verse, data.Facts}, options, *writer);
  FormSink sink(ranker, data.CommonWords, false, false, {.Rhyme = &query, .Facts = &data.Facts});
  search::ScanDictionary(request, data.Tables, data.WordFiles, sink);
  for (const std::string& other : rhyme::SoundAlikeSpellings(command.Search.TypedWord, request.LetterCount)) {
    request.TypedWord = other;
    search::ScanDictionary(request, data.Tables, data.WordFiles, sink);
  }
  ranker.Finish();
  return {out.str(), ranker.SpilledRunCount()};
}

TEST(ShippedRhymeRankingTest, ASmallBudgetSpillsAndWritesTheSameLists) {
  const RankOptions cases[] = {
      {.Family = true, .Forms = true},
      {.Family = true, .Forms = true, .Limit = 50, .Offset = 10},
      {.Family = true},
  };
  for (const char* word : {"láska", "krásná", "zpívat", "letí"}) {
    for (const RankOptions& base : cases) {
      RankOptions small = base;
      small.MemoryBytes = 256 << 10;
      const Ranking memory = Ranked(word, base), spilled = Ranked(word, small);
      EXPECT_EQ(memory.spilledRuns, 0u) << word;
      EXPECT_GT(spilled.json.size(), 100u) << word;
      EXPECT_EQ(spilled.json, memory.json) << word << " forms " << base.Forms << " limit " << base.Limit.value_or(0);
      if (base.Forms && !base.Limit) {
        EXPECT_GT(spilled.spilledRuns, 0u) << word;
      }
    }
  }
}

}  // namespace
}  // namespace find
