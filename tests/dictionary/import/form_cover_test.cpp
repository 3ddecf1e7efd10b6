// SPDX-License-Identifier: GPL-2.0-or-later
// The records that make an entry's forms: on hand-made form sets, and on
// real entries of the Czech Hunspell dictionary.

#include "dictionary/import/form_cover.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dictionary/import/entry_forms.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary::importer {
namespace {

// Checks that FormCover turns the forms of one entry into few word records, storing as class 4 the
// forms that no chosen record makes. The hand-made cases run backwards: FormsOf expands known
// records with the shipped ending tables, adds or removes some forms, and Cover has to find the
// expected records again. The last test takes real entries through selection, affix expansion and
// the speller before covering them. Forms and records are in code page 852 throughout, and Lines
// turns the records into UTF-8 text for comparison.
const std::string kHunspell = "/usr/share/hunspell/cs_CZ";

// Uses EXPECT because ASSERT needs a function that returns void. A file of the wrong size
// therefore fails the test but still yields a block: the copy stops at the shorter of the two
// sizes and the rest stays zero.
grammar::GrammarBlock ShippedTables() {
  grammar::GrammarBlock tables{};
  const auto bytes = platform::ReadWholeFile(RYMBAR_SOURCE_DIR "/data/verse.cfg", grammar::kGrammarSize);
  EXPECT_TRUE(bytes && bytes->size() == tables.size());
  if (bytes) std::copy_n(bytes->begin(), std::min(bytes->size(), tables.size()), tables.begin());
  return tables;
}

// Records as "word,class,pattern" in UTF-8, sorted.
std::set<std::string> Lines(const std::vector<WordRecord>& records) {
  // The set makes comparisons independent of the order in which Cover returns its records.
  std::set<std::string> lines;
  for (const WordRecord& r : records)
    lines.insert(platform::Cp852ToUtf8(r.Word) + "," + std::to_string(r.Class) + "," + std::to_string(r.Pattern));
  return lines;
}

// The forms of some records (UTF-8 "word,class,pattern"), plus and less some forms.
std::vector<std::string> FormsOf(const grammar::GrammarBlock& tables, const std::vector<std::string>& records,
                                 const std::vector<std::string_view>& plus, const std::vector<std::string_view>& less) {
  // Records can share forms, so the set keeps each form once and hands them on in byte order.
  std::set<std::string> forms;
  for (const std::string& line : records) {
    WordRecord record;
    EXPECT_TRUE(ParseWordRecord(*platform::Utf8ToCp852(line), record)) << line;
    for (std::string& form : RecordForms(tables, record)) forms.insert(std::move(form));
  }
  for (std::string_view form : plus) forms.insert(*platform::Utf8ToCp852(form));
  // Removal comes last, so a form named in both lists ends up absent.
  for (std::string_view form : less) forms.erase(*platform::Utf8ToCp852(form));
  return {forms.begin(), forms.end()};
}

TEST(FormCoverTest, TakesTheRecordsThatMakeMostFormsAndStoresTheRestUninflected) {
  const grammar::GrammarBlock tables = ShippedTables();
  const FormCover cover(tables);
  // With a speller that accepts nothing, each form a record makes beyond the given ones counts as
  // wrong.
  const AcceptsForm nothingElse = [](const std::string&) { return false; };
  struct Case {
    const char* what;
    std::vector<std::string> records;
    std::vector<std::string_view> plus, less;
    // The largest share of wrong forms in percent, then the fewest forms of the entry a record
    // must make. For example, ruk,1,6 makes 10 forms; without ruke and ruk 2 of them are wrong,
    // which is 20 percent: {20, 3} takes the record and {10, 3} refuses it. Of the forms of
    // děla,2,0 only dělal and dělalo are left in the case with too few, below the 3 required.
    CoverRates rates;
    std::set<std::string> expected;
  } cases[] = {
      {"one record", {"hrad,1,2"}, {}, {}, {}, {"hrad,1,2"}},
      {"a soft stem", {"koť,1,12"}, {}, {}, {}, {"koť,1,12"}},
      {"the adjective over the noun whose forms it includes", {"jarn,3,0"}, {}, {}, {}, {"jarn,3,0"}},
      // As an adjective it would make staveního and stavenímu too.
      {"the noun with fewer wrong forms", {"staven,1,13"}, {}, {}, {}, {"staven,1,13"}},
      {"two records and the forms neither makes", {"děla,2,0", "neděla,2,0"}, {"dělat", "dělá"}, {}, {},
       {"děla,2,0", "neděla,2,0", "dělat,4,0", "dělá,4,0"}},
      // Žena makes ruke and ruk; ruce and ruk are the word's.
      {"wrong forms within the rate", {"ruk,1,6"}, {"ruce"}, {"ruke", "ruk"}, {20, 3}, {"ruk,1,6", "ruce,4,0"}},
      {"wrong forms beyond the rate", {"ruk,1,6"}, {}, {"ruke", "ruk"}, {10, 3},
       {"ruka,4,0", "ruky,4,0", "ruku,4,0", "ruko,4,0", "rukou,4,0", "rukám,4,0", "rukách,4,0", "rukami,4,0"}},
      {"too few forms for a record", {"děla,2,0"}, {}, {"dělala", "dělali", "dělaly"}, {20, 3},
       {"dělal,4,0", "dělalo,4,0"}},
      {"nothing fits", {}, {"včera"}, {}, {}, {"včera,4,0"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> forms = FormsOf(tables, c.records, c.plus, c.less);
    EXPECT_EQ(Lines(cover.Cover(forms, nothingElse, c.rates)), c.expected) << c.what;
  }
}

TEST(FormCoverTest, AFormThatTheSpellerAcceptsIsNoWrongForm) {
  const grammar::GrammarBlock tables = ShippedTables();
  const FormCover cover(tables);
  // Only 5 of the 9 forms of hrad,1,2 are the entry's; the speller knows the others.
  const std::vector<std::string> forms = FormsOf(tables, {"hrad,1,2"}, {}, {"hradu", "hrade", "hradem", "hradům"});
  // Cover asks about forms in code page 852, so hradům needs converting; the other three are plain
  // ASCII and the same in both encodings.
  const std::set<std::string> others = {"hradu", "hrade", "hradem", std::string("hradům"_cp)};
  const AcceptsForm knowsOthers = [&](const std::string& form) { return others.count(form) > 0; };
  const AcceptsForm knowsNone = [](const std::string&) { return false; };
  // A rate of 0 allows no wrong form at all. The record passes here because the speller knows the
  // 4 forms outside the entry; in the next check the same 4 count as wrong and rule it out.
  EXPECT_EQ(Lines(cover.Cover(forms, knowsOthers, {0, 3})), (std::set<std::string>{"hrad,1,2"}));
  EXPECT_EQ(Lines(cover.Cover(forms, knowsNone, {0, 3})).count("hrad,1,2"), 0u);
}

// Skipping in SetUp keeps the test body from running, so a machine without the dictionary reports
// a skip and not a failure.
class RealEntryCoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::PathExists(kHunspell + ".dic") || !platform::PathExists(kHunspell + ".aff"))
      GTEST_SKIP() << "the Czech Hunspell dictionary (hunspell-cs) is not installed";
  }
};

TEST_F(RealEntryCoverTest, GivesTheRecordsOfHledatLaskaStastnyAndByt) {
  const auto rules = AffixRules::Read(kHunspell + ".aff");
  const auto dic = ReadDicEntries(kHunspell + ".dic");
  ASSERT_TRUE(rules && dic);
  const SourceSelection selection = SelectEntries(*dic, *rules, false);
  Speller speller(kHunspell + ".aff", kHunspell + ".dic");
  const grammar::GrammarBlock tables = ShippedTables();
  const FormCover cover(tables);
  // Asks the whole dictionary, not just the entry, so a made form that belongs to another word is
  // not held against the record.
  const AcceptsForm accepts = [&](const std::string& form) { return speller.Accepts(form); };
  struct Case {
    std::u32string word;
    std::set<std::string> includes;  // among the records
    // Forms that a chosen record already makes must not be stored a second time: hleda,2,0 gives
    // hledal, so hledal,4,0 may not appear.
    std::set<std::string> excludes;
    // Keeps the cover from passing as a long list of single forms. Where it equals the size of
    // includes, as for láska with 3 and být with 4, the records must be exactly those.
    std::size_t atMost;  // records in all
  } cases[] = {
      // The past tense is the verb's; present, infinitive, imperative,
      // passive and the forms with -s are uninflected.
      {U"hledat",
       {"hleda,2,0", "nehleda,2,0", "hledat,4,0", "hledá,4,0", "hledám,4,0", "hledají,4,0", "hledej,4,0",
        "hledati,4,0", "hledán,4,0", "hledalas,4,0", "nehledá,4,0"},
       {"hledal,4,0", "hledala,4,0"},
       42},
      {U"láska", {"lásk,1,6", "lásce,4,0", "lásek,4,0"}, {"lásky,4,0"}, 3},
      {U"šťastný",
       {"šťastn,3,1", "nešťastn,3,1", "šťastnost,1,9", "nešťastnost,1,9", "šťastně,4,0", "šťastnýma,4,0"},
       {"šťastná,4,0"},
       8},
      {U"být", {"být,4,0", "býti,4,0", "nebýt,4,0", "nebýti,4,0"}, {}, 4},
  };
  for (const Case& c : cases) {
    const auto entry = std::find_if(selection.Entries.begin(), selection.Entries.end(),
                                    [&](const SourceEntry& e) { return e.Word == c.word; });
    ASSERT_NE(entry, selection.Entries.end());
    // Only forms that the rules make, the word list does not forbid and the speller accepts go
    // into the cover.
    const std::vector<std::string> forms = ConfirmedForms(*entry, *rules, selection.Forbidden, speller);
    const std::set<std::string> records = Lines(cover.Cover(forms, accepts, CoverRates{}));
    std::string shown;
    for (const std::string& line : records) shown += line + " ";
    for (const std::string& line : c.includes) EXPECT_EQ(records.count(line), 1u) << line << " in " << shown;
    for (const std::string& line : c.excludes) EXPECT_EQ(records.count(line), 0u) << line << " in " << shown;
    EXPECT_LE(records.size(), c.atMost) << shown;
  }
}

}  // namespace
}  // namespace dictionary::importer
