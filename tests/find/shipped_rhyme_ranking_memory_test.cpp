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
#include "find/find_run.hpp"
#include "find/form_sink.hpp"
#include "find/rhyme_ranking.hpp"
#include "find/verse_only_words.hpp"
#include "support/shipped_find_data.hpp"

namespace find {
namespace {

struct Ranking {
  std::string json;
  std::size_t spilledRuns = 0;
};

// The word's ranked list as JSON, searched as rymbar-find searches.
Ranking Ranked(const std::string& word, RankOptions options) {
  const FindData& data = ShippedData();
  FindCommand command;
  std::string error;
  EXPECT_TRUE(SetFindWord(command, word, error)) << error;
  command.Format = HitFormat::Json;
  const RhymeQuery query(command.Search.TypedWord, data.Verse);
  std::ostringstream out;
  const std::unique_ptr<HitWriter> writer = MakeHitWriter(HitFormat::Json, out);
  RhymeRanker ranker(query, {data.CommonWords, data.Verse, data.Facts}, options, *writer);
  FormSink sink(ranker, data.CommonWords, false, false, {.Rhyme = &query, .Facts = &data.Facts});
  ScanForForms(command, data, sink, ranker);
  AddVerseOnlyRhymes(data.VerseOnly, query, data.CommonWords, false, ranker);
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
