// SPDX-License-Identifier: GPL-2.0-or-later
// The dictionary shipped in data/SLOVA, read the way the search reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "dictionary/common_words.hpp"
#include "dictionary/import/dictionary_figures.hpp"
#include "dictionary/import/dictionary_import.hpp"
#include "dictionary/import/hunspell_source.hpp"
#include "dictionary/import/record_forms.hpp"
#include "dictionary/word_facts.hpp"
#include "dictionary/word_record.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary::importer {
namespace {

// Loads the records of the shipped dictionary once for the whole suite and checks them from
// several sides: file layout, order by rank, word facts and agreement with Hunspell.
// SetUpTestSuite fills two parallel vectors in the order of the file listing, and the tests only
// read them. Forms are made from the records with the shipped grammar tables. The two tests that
// compare with Hunspell are skipped where its Czech dictionary is not installed; the others need
// nothing outside the data directory.
const std::string kShipped = RYMBAR_SOURCE_DIR "/data/";
// A path without its extension: ".dic" and ".aff" are added where it is used.
const std::string kHunspell = "/usr/share/hunspell/cs_CZ";
// Counted over inflected records, so the 1st, 21st, 41st and so on have their forms checked.
constexpr std::size_t kSampleStep = 20;
// Every 50th entry of the .dic file and every 50th distinct form.
constexpr std::size_t kFormSampleStep = 50;

class ShippedDictionaryTest : public ::testing::Test {
 protected:
  static bool HunspellInstalled() {
    return platform::PathExists(kHunspell + ".dic") && platform::PathExists(kHunspell + ".aff");
  }
  // If the file cannot be read, the test is marked as failed but goes on with zeroed tables.
  static grammar::GrammarBlock Tables() {
    const auto tableBytes = platform::ReadWholeFile(kShipped + "verse.cfg", grammar::kGrammarSize);
    EXPECT_TRUE(tableBytes && tableBytes->size() == grammar::kGrammarSize);
    grammar::GrammarBlock tables{};
    if (tableBytes) std::copy_n(tableBytes->begin(), std::min(tableBytes->size(), tables.size()), tables.begin());
    return tables;
  }
  // Runs once before the first test of the suite. A failed ASSERT returns from here at once, so
  // the vectors then hold just the records read up to that line.
  static void SetUpTestSuite() {
    for (const std::string& name : platform::ListOrdinaryFiles(kShipped + kDictionaryDirectory)) {
      platform::TextFileReader file;
      ASSERT_TRUE(file.Open(kShipped + kDictionaryDirectory + "/" + name)) << name;
      std::string line;
      while (file.ReadLine(line)) {
        WordRecord record;
        // The copy must be taken before the conversion, which works on the line in place. Compared
        // afterwards, a line stored in another encoding could pass as code page 852.
        const std::string stored = line;
        platform::LineToCp852(line);
        ASSERT_TRUE(ParseWordRecord(line, record)) << name;
        // Every line is its record in code page 852, as the add-word dialog writes it.
        ASSERT_EQ(stored, FormatWordRecord(record.Word, record.Class, record.Pattern))
            << platform::Cp852ToUtf8(line);
        // Words that a user adds with F4 must land in the same files.
        const bool common = name == kCommonRecordsFile;
        // The file of common words gathers records whatever their word, so its name cannot be
        // derived from them.
        if (!common) {
          ASSERT_EQ(DictionaryFileName(record.Word), std::string(kDictionaryDirectory) + "/" + name)
              << platform::Cp852ToUtf8(line);
        }
        // Both vectors grow together, which keeps index i the same record in each. The move comes
        // last because the checks above still read the record.
        records_.push_back(std::move(record));
        common_.push_back(common);
      }
    }
  }
  static inline std::vector<WordRecord> records_;
  static inline std::vector<bool> common_;  // by record: it stands in the file of common words
};

TEST_F(ShippedDictionaryTest, HoldsWellOverAHundredThousandRecordsOfAClass) {
  EXPECT_GT(records_.size(), 100000u);
  for (const WordRecord& record : records_) {
    ASSERT_GE(record.Class, Noun) << platform::Cp852ToUtf8(record.Word);
    ASSERT_LE(record.Class, Uninflected) << platform::Cp852ToUtf8(record.Word);
    // Only nouns and adjectives choose among patterns; the other two classes must carry 0.
    if (record.Class == Verb || record.Class == Uninflected) {
      ASSERT_EQ(record.Pattern, 0);
    }
  }
}

TEST_F(ShippedDictionaryTest, HunspellAcceptsNinetyFivePercentOfTheFormsOfASample) {
  if (!HunspellInstalled()) GTEST_SKIP() << "the Czech Hunspell dictionary (hunspell-cs) is not installed";
  const grammar::GrammarBlock tables = Tables();

  Speller speller(kHunspell + ".aff", kHunspell + ".dic");
  std::size_t forms = 0, accepted = 0, inflected = 0;
  for (const WordRecord& record : records_) {
    // The counter moves only for inflected records, as the left side of the condition is tested
    // first. Uninflected ones thus neither enter the sample nor shift it.
    if (record.Class == Uninflected || inflected++ % kSampleStep != 0) continue;
    for (const std::string& form : RecordForms(tables, record)) {
      ++forms;
      accepted += speller.Accepts(form);
    }
  }
  // Guards the division below.
  ASSERT_GT(forms, 0u);
  const double share = static_cast<double>(accepted) / static_cast<double>(forms);
  // Recorded before the check, so the report shows the share of a passing run too.
  RecordProperty("AcceptedShare", std::to_string(share));
  EXPECT_GE(share, 0.95) << accepted << " of " << forms << " forms accepted";
}

TEST_F(ShippedDictionaryTest, EveryRecordStandsOnceAndCommonOnesFirstByRank) {
  std::set<std::tuple<std::string, int, int>> seen;
  for (const WordRecord& r : records_)
    EXPECT_TRUE(seen.emplace(r.Word, r.Class, r.Pattern).second)
        << platform::Cp852ToUtf8(FormatWordRecord(r.Word, r.Class, r.Pattern));
  // The listing reads the file of common words first.
  ASSERT_FALSE(common_.empty());
  // The first record and the first file name are both checked, as the listing order is what puts
  // common words at the front of a search.
  EXPECT_TRUE(common_.front());
  EXPECT_EQ(platform::ListOrdinaryFiles(kShipped + kDictionaryDirectory).front(), kCommonRecordsFile);

  CommonWords list;
  ASSERT_TRUE(CommonWords::Load(kShipped + kCommonWordsFile, list));
  const grammar::GrammarBlock tables = Tables();
  std::uint32_t previous = 0;
  std::size_t common = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    // Starts from the rank of a word not in the list, which is above every listed rank. A record
    // then takes the lowest rank among its forms: with forms ranked 40 and 7 it counts as 7.
    std::uint32_t rank = list.Unlisted();
    for (const std::string& form : RecordForms(tables, records_[i])) rank = std::min(rank, list.Rank(form));
    const std::string shown = platform::Cp852ToUtf8(records_[i].Word);
    if (!common_[i]) {
      ASSERT_EQ(rank, list.Unlisted()) << shown << " has a listed form but stands in its letter file";
      continue;
    }
    ++common;
    ASSERT_LT(rank, list.Unlisted()) << shown;
    // Equal ranks are allowed, since two records can share their most common form.
    ASSERT_GE(rank, previous) << shown << " stands after a less common record";
    previous = rank;
  }
  EXPECT_GT(common, 5000u);
}

// The word facts beside SLOVA were made with it: every record has facts,
// a word's forms share its WordId, and the forms Hunspell rejects are known.
TEST_F(ShippedDictionaryTest, WordFactsMatchTheRecords) {
  const WordFacts facts = WordFacts::Load(kShipped);
  ASSERT_FALSE(facts.Empty());
  std::size_t known = 0;
  for (const WordRecord& r : records_) {
    const auto got = facts.Of(r.Word, r.Class, r.Pattern);
    ASSERT_TRUE(got) << platform::Cp852ToUtf8(FormatWordRecord(r.Word, r.Class, r.Pattern));
    ASSERT_FALSE(facts.Lemma(got->WordId).empty()) << platform::Cp852ToUtf8(r.Word);
    // Adds 1 for a known part of speech and 0 otherwise. Facts without one are tolerated here, up
    // to the limit below.
    known += got->Pos != PartOfSpeech::Unknown;
  }
  RecordProperty("PartOfSpeechShare", std::to_string(static_cast<double>(known) / static_cast<double>(records_.size())));
  // Multiplied before dividing, so that integer arithmetic keeps the percentage: 100000 records
  // need 99000 known ones.
  EXPECT_GE(known, records_.size() * 99 / 100) << known << " of " << records_.size() << " with a part of speech";

  // Several records may lead to one lemma: the stem "lásk" and the separately stored form "lásek"
  // both belong to "láska". A negated record keeps its own lemma, as "nedělám" has "nedělat".
  struct Case {
    const char* record;  // UTF-8
    const char* lemma;
    PartOfSpeech pos;
  } cases[] = {
      {"dělám,4,0", "dělat", PartOfSpeech::Verb},          {"děla,2,0", "dělat", PartOfSpeech::Verb},
      {"nedělám,4,0", "nedělat", PartOfSpeech::Verb},      {"hledat,4,0", "hledat", PartOfSpeech::Verb},
      {"hledej,4,0", "hledat", PartOfSpeech::Verb},        {"lásk,1,6", "láska", PartOfSpeech::Noun},
      {"lásek,4,0", "láska", PartOfSpeech::Noun},          {"šťastn,3,1", "šťastný", PartOfSpeech::Adjective},
      {"nešťastn,3,1", "nešťastný", PartOfSpeech::Adjective}, {"šťastně,4,0", "šťastně", PartOfSpeech::Adverb},
      {"šťastnost,1,9", "šťastnost", PartOfSpeech::Noun},  {"a,4,0", "a", PartOfSpeech::Conjunction},
      {"v,4,0", "v", PartOfSpeech::Preposition},           {"ten,4,0", "ten", PartOfSpeech::Pronoun},
      // Forms that the dictionary lists as entries of their own.
      {"jsem,4,0", "být", PartOfSpeech::Verb},             {"dne,4,0", "den", PartOfSpeech::Noun},
      {"mě,4,0", "já", PartOfSpeech::Pronoun},             {"noci,4,0", "noc", PartOfSpeech::Noun},
  };
  for (const Case& c : cases) {
    WordRecord record;
    // Records and facts are kept in code page 852, so the UTF-8 literal is converted before it is
    // parsed and looked up.
    ASSERT_TRUE(ParseWordRecord(platform::Utf8ToCp852(c.record).value(), record)) << c.record;
    const auto got = facts.Of(record.Word, record.Class, record.Pattern);
    ASSERT_TRUE(got) << c.record;
    EXPECT_EQ(platform::Cp852ToUtf8(facts.Lemma(got->WordId)), c.lemma) << c.record;
    EXPECT_EQ(got->Pos, c.pos) << c.record;
  }
  // A word the user adds has none.
  EXPECT_FALSE(facts.Of("xylofonek", Noun, 2));
  // The rejected ones are bare stems, which the tables would give as forms; the real forms have an
  // inserted vowel, as "matek" for "matk".
  for (const char* rejected : {"matk", "lásk", "holk"})
    EXPECT_FALSE(facts.IsRealForm(platform::Utf8ToCp852(rejected).value())) << rejected;
  for (const char* real : {"matek", "lásek", "holek", "láska", "matka"})
    EXPECT_TRUE(facts.IsRealForm(platform::Utf8ToCp852(real).value())) << real;
}

TEST_F(ShippedDictionaryTest, MakesNinetyPercentOfHunspellsFormsNinetySevenPercentOfThemRight) {
  if (!HunspellInstalled()) GTEST_SKIP() << "the Czech Hunspell dictionary (hunspell-cs) is not installed";
  const auto figures = MeasureForms(kHunspell + ".aff", kHunspell + ".dic", DictionaryForms(records_, Tables()),
                                    kFormSampleStep);
  ASSERT_TRUE(figures);
  // Shares of a small sample would say little, so both sides must be large before they are judged.
  ASSERT_GT(figures->HunspellForms, 10000u);
  ASSERT_GT(figures->DictionaryForms, 10000u);
  RecordProperty("Coverage", std::to_string(figures->Coverage()));
  RecordProperty("Precision", std::to_string(figures->Precision()));
  // The two limits hold each other in check: making more forms helps coverage but can cost
  // precision, and making fewer does the reverse.
  EXPECT_GE(figures->Coverage(), 0.90) << figures->Made << " of " << figures->HunspellForms << " forms made";
  EXPECT_GE(figures->Precision(), 0.97) << figures->Accepted << " of " << figures->DictionaryForms << " accepted";
}

}  // namespace
}  // namespace dictionary::importer
