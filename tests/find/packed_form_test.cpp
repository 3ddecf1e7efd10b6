// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/packed_form.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace find::packed {
namespace {

// Starts from an empty string, so the result holds the score's bytes alone; std::string's <
// compares them as unsigned bytes.
std::string ScoreBytes(double score) {
  std::string bytes;
  PutDescendingScore(bytes, score);
  return bytes;
}

TEST(PackedFormTest, ScoreBytesCompareAsTheScoresDescend) {
  const double inf = std::numeric_limits<double>::infinity();
  // Must stay strictly descending. -3.5 before -3.7 matters because the raw bits of negative
  // doubles grow with magnitude, the reverse of their order.
  const double scores[] = {inf, 1e300, 7.5, 4.0, 0.5, 1e-300, 0.0, -1e-300, -0.5, -3.5, -3.7, -1e9, -inf};
  // Neighbours suffice, since < is transitive: 13 scores make 12 pairs.
  for (std::size_t i = 0; i + 1 < std::size(scores); ++i)
    EXPECT_LT(ScoreBytes(scores[i]), ScoreBytes(scores[i + 1])) << scores[i] << " before " << scores[i + 1];
  // Equal scores tie, and the ranking breaks ties by arrival.
  EXPECT_EQ(ScoreBytes(0.0), ScoreBytes(-0.0));
  EXPECT_EQ(ScoreBytes(-2.3 + 0.4), ScoreBytes(-2.3 + 0.4));
}

TEST(PackedFormTest, EveryFieldComesBackAndTheFilesByNumber) {
  FormPacker packer;
  std::vector<FoundForm> forms(3);
  // The label literal is split because \x91 would otherwise take the e as a further hex digit.
  // Rank exceeds a signed 32-bit integer, WordRank 16 bits and Poets one byte, so a narrower field
  // would lose them.
  forms[0] = {.Form = "p\xa0ska", .Word = "p\xa0sk", .Class = 1, .Pattern = 13, .File = "p.txt",
              .Label = "1 \x91" "en.j.", .Matched = "ASKA", .MatchedLetters = 4, .Syllables = 2,
              .Rank = 4000000000u, .WordRank = 70000, .Kind = rhyme::RhymeKind::Voicing, .AgreeingSounds = 5,
              .Poets = 300,
              .VerseOnly = false};
  forms[1].Form = forms[1].Word = "maska";
  forms[1].Syllables = -1;
  forms[1].Kind = rhyme::RhymeKind::Length;
  forms[1].VerseOnly = true;
  // Differs from the first form in its file alone.
  forms[2] = forms[0];
  forms[2].File = "z.txt";
  std::string bytes;
  for (const FoundForm& form : forms) packer.Pack(form, bytes);
  // A view into bytes, which must stay unchanged while forms are read; each Unpack moves its start
  // past one form.
  std::string_view in = bytes;
  for (const FoundForm& want : forms) {
    FoundForm got;
    got.Label = "left over";  // unpacking into a used form leaves nothing of it
    packer.Unpack(in, got);
    EXPECT_EQ(got.Form, want.Form);
    EXPECT_EQ(got.Word, want.Word);
    EXPECT_EQ(got.Class, want.Class);
    EXPECT_EQ(got.Pattern, want.Pattern);
    EXPECT_EQ(got.File, want.File);
    EXPECT_EQ(got.Label, want.Label);
    EXPECT_EQ(got.Matched, want.Matched);
    EXPECT_EQ(got.MatchedLetters, want.MatchedLetters);
    EXPECT_EQ(got.Syllables, want.Syllables);
    EXPECT_EQ(got.Rank, want.Rank);
    EXPECT_EQ(got.WordRank, want.WordRank);
    EXPECT_EQ(got.Kind, want.Kind);
    EXPECT_EQ(got.AgreeingSounds, want.AgreeingSounds);
    EXPECT_EQ(got.Poets, want.Poets);
    EXPECT_EQ(got.VerseOnly, want.VerseOnly);
  }
  // Leftover bytes would mean Pack and Unpack disagree on a form's length.
  EXPECT_TRUE(in.empty());
}

}  // namespace
}  // namespace find::packed
