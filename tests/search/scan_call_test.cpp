// SPDX-License-Identifier: GPL-2.0-or-later
// The search as a call: it reads the word files of the folder it is
// given, whatever the current directory, and ends where the sink says.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "search/dictionary_scan.hpp"
#include "support/temp_directory.hpp"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps each hit's word and file, and ends the search after `entries`
// entries.
class StoppingSink : public search::HitSink {
 public:
  explicit StoppingSink(std::size_t entries) : entries_(entries) {}
  void Hit(const search::FormHit& hit) override { hits.push_back(std::string(hit.File) + ":" + std::string(hit.Word)); }
  bool EndEntry() override { return ++ended < entries_; }
  std::vector<std::string> hits;
  std::size_t ended = 0;

 private:
  std::size_t entries_;
};

TEST(ScanCallTest, ReadsTheFolderItIsGivenAndStopsWhereTheSinkSays) {
  TempDirectory directory;
  WriteFile("here/SLOVA/a.txt", "sad,4,0\r\nlom,4,0\r\nhrad,4,0\r\n");
  WriteFile("here/SLOVA/b.txt", "pad,4,0\r\n");
  WriteFile("SLOVA/a.txt", "zad,4,0\r\n");  // the current directory's, never read
  search::SearchRequest request;
  request.TypedWord = "ad";
  request.LetterCount = 2;
  const grammar::GrammarBlock tables{};
  const std::string folder = (directory.path() / "here/SLOVA").string();

  const struct {
    std::size_t entries;
    std::vector<std::string> hits;
  } cases[] = {
      {99, {"a.txt:sad", "a.txt:hrad", "b.txt:pad"}},
      {2, {"a.txt:sad", "a.txt:hrad"}},  // ends within its file
      {1, {"a.txt:sad"}},
  };
  for (const auto& c : cases) {
    StoppingSink sink(c.entries);
    const search::ScanCounts counts = search::ScanDictionary(request, tables, folder, sink);
    EXPECT_EQ(sink.hits, c.hits) << c.entries;
    EXPECT_EQ(sink.ended, c.hits.size());
    // Nothing is read past the entry that ended the search.
    if (c.entries == 1) {
      EXPECT_EQ(counts.Records, 1u);
    }
  }
}

}  // namespace
