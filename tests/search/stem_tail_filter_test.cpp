// SPDX-License-Identifier: GPL-2.0-or-later
// The fast scan against the exact one: over a dictionary of awkward
// records and ending tables, both must hand the same hits to the sink in
// the same order, for every option, both attempts and every letter count.

#include "search/stem_tail_filter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"
#include "search/dictionary_scan.hpp"
#include "support/temp_directory.hpp"

namespace {

using Options = search::SearchOptions;

std::string Cp(std::string_view utf8) { return platform::Utf8ToCp852(utf8).value(); }

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every hit as one line, and every end of an entry.
class RecordingSink : public search::HitSink {
 public:
  void Hit(const search::FormHit& hit) override {
    std::string line = std::string(hit.File) + "|" + std::string(hit.Word) + "|" +
                       std::to_string(hit.Class) + "|" + hit.Label.CaseDigit +
                       std::string(hit.Label.Text) + "|" + std::string(hit.Ending) + "|" +
                       std::string(hit.Letters);
    if (hit.Cell) line += "|" + std::to_string(grammar::CellOffset(hit.Cell->table, hit.Cell->row, hit.Cell->column));
    lines.push_back(line);
  }
  bool EndEntry() override {
    lines.push_back("end");
    return true;
  }
  std::vector<std::string> lines;
};

// A fixed pseudo-random sequence, so that a failure can be repeated.
class Sequence {
 public:
  unsigned Next(unsigned below) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>((state_ >> 33) % below);
  }
  template <class T>
  const T& Pick(const std::vector<T>& items) { return items[Next(static_cast<unsigned>(items.size()))]; }

 private:
  unsigned long long state_ = 852;
};

// Letters that make many rhymes: vowels of every key, consonants, and
// bytes the key leaves alone (ä, a space, a digit).
const std::vector<std::string> kLetters = {"a", "á", "d", "e", "ě", "é", "h", "i", "k", "r", "ř", "s",
                                           "t", "u", "ů", "y", "ý", "ž", "Ž", "ä", " ", "1", "D", "o"};
const std::vector<std::string> kEndings = {"", "", "a", "e", "y", "u", "ů", "ě", "i", "ám", "ech",
                                           "ami", "ovi", "ěti", "ový", "ými", "ovými", "d", "ád", "ä", "s"};

std::string Letters(Sequence& random, unsigned length) {
  std::string utf8;
  for (unsigned i = 0; i < length; ++i) utf8 += random.Pick(kLetters);
  return utf8;
}

class StemTailFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sequence random;
    // Every table cell an ending of 0..5 letters, from a few that rhyme.
    for (int table = 0; table < grammar::kTableCount; ++table) {
      const grammar::TableShape& shape = grammar::kTableShapes[table];
      for (int row = 0; row < shape.rows; ++row)
        for (int column = 0; column < shape.columns; ++column)
          grammar::SetEndingCell(tables_, table, row, column, Cp(random.Pick(kEndings)));
    }
    // Every class and pattern, stems of 0..45 letters (longer than the
    // 40 of a stem key), in UTF-8 and in code page 852, and lines that
    // read oddly: a clamped pattern, a class in hexadecimal, a class
    // field with spaces, a word with a character code page 852 lacks.
    std::string utf8File, cp852File;
    const std::vector<std::string> classes = {"1", "2", "3", "4", "0", " 1", "$3", "9", "1 "};
    for (int i = 0; i < 700; ++i) {
      const std::string word = Letters(random, random.Next(i % 7 == 0 ? 46 : 8));
      const std::string wordClass = random.Pick(classes);
      const unsigned pattern = random.Next(wordClass == "3" || wordClass == "$3" ? 5 : 15);
      const std::string line = word + "," + wordClass + "," + std::to_string(pattern) + "\r\n";
      if (i % 2) utf8File += line;
      else cp852File += Cp(line);
    }
    utf8File += "日ad,4,0\r\n\r\n \r\n";
    WriteFile("SLOVA/a.txt", utf8File);
    WriteFile("SLOVA/b.txt", cp852File);
    // Typed words of every length, and some the dictionary's stems end in.
    typed_ = {"a", "y", "d", "ä", " ", "hrad", "ruka", "dub", "ž", "kost", "ééé", "háďátko",
              "Děti", "ad1", "xyz", std::string(36, 'a')};
    for (int i = 0; i < 4; ++i) typed_.push_back(Letters(random, 1 + random.Next(8)));
  }

  void ExpectSameHits(const std::string& typed) {
    request_.TypedWord = Cp(typed);
    RecordingSink exact, fast;
    const search::ScanCounts exactCounts =
        search::ScanDictionary(request_, tables_, "SLOVA", exact, search::ScanPath::Exact);
    const search::ScanCounts fastCounts =
        search::ScanDictionary(request_, tables_, "SLOVA", fast, search::ScanPath::Fast);
    ASSERT_EQ(fast.lines, exact.lines) << typed;
    // The filter passes exactly the records with a hit, no more.
    const auto entries = static_cast<std::size_t>(std::count(exact.lines.begin(), exact.lines.end(), "end"));
    ASSERT_EQ(fastCounts.Matched, entries) << typed;
    ASSERT_EQ(fastCounts.Records, exactCounts.Records);
    hits_ += exact.lines.size();
  }

  TempDirectory directory_;
  search::SearchRequest request_;
  grammar::GrammarBlock tables_{};
  std::vector<std::string> typed_;
  std::size_t hits_ = 0;
};

TEST_F(StemTailFilterTest, EveryLetterCountBothAttempts) {
  for (bool changeEndings : {true, false})
    for (int letters = 1; letters <= 30; ++letters)
      for (const std::string& typed : typed_) {
        SCOPED_TRACE("letters " + std::to_string(letters) + (changeEndings ? "" : " first attempt only"));
        request_.Options.Flag(Options::kChangeEndings) = changeEndings;
        request_.LetterCount = static_cast<std::uint8_t>(letters);
        ExpectSameHits(typed);
      }
  // The fixture rhymes: the comparison has something to compare.
  EXPECT_GT(hits_, 20000u);
}

TEST_F(StemTailFilterTest, EachOptionOffOnItsOwn) {
  for (int off = 1; off <= Options::kCount; ++off)
    for (int letters : {1, 2, 4})
      for (const std::string& typed : typed_) {
        SCOPED_TRACE("option " + std::to_string(off) + " off, letters " + std::to_string(letters));
        request_.Options = {};
        request_.Options.Flag(off) = false;
        request_.LetterCount = static_cast<std::uint8_t>(letters);
        ExpectSameHits(typed);
      }
}

}  // namespace
