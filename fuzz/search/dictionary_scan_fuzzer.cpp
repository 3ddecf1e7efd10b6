// SPDX-License-Identifier: GPL-2.0-or-later
// A search over a dictionary file of any bytes, with any typed word, letter
// count and options, on the shipped ending tables: the fast scan finds
// exactly the hits of the exact one, and the page stays within its bounds.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "search/dictionary_scan.hpp"
#include "search/form_matching.hpp"
#include "search/rhyme_key.hpp"
#include "search/page_sink.hpp"
#include "search/search_request.hpp"
#include "support/work_directory.hpp"

using fuzzing::Check;

namespace {

class RecordingSink : public search::HitSink {
 public:
  void Hit(const search::FormHit& hit) override {
    hits.push_back(std::string(hit.File) + "|" + std::string(hit.Word) + "|" + hit.Label.CaseDigit +
                   std::string(hit.Label.Text) + "|" + std::string(hit.Ending) + "|" + std::string(hit.Letters));
  }
  bool EndEntry() override {
    hits.emplace_back("end");
    return true;
  }
  std::vector<std::string> hits;
};

// Input: letter count, five bytes of option flags, the typed word up to a
// zero byte, then the dictionary file.
bool ReadState(std::string_view& input, search::SearchRequest& state) {
  if (input.size() < 6) return false;
  state.LetterCount = static_cast<std::uint8_t>(1 + static_cast<unsigned char>(input[0]) % search::kMaxLetterCount);
  for (int flag = 1; flag <= search::SearchOptions::kCount; ++flag)
    state.Options.Flag(flag) = (static_cast<unsigned char>(input[1 + (flag - 1) / 8]) >> ((flag - 1) % 8)) & 1;
  input.remove_prefix(6);
  const std::size_t end = std::min(input.find('\0'), input.size());
  state.TypedWord = std::string(input.substr(0, std::min(end, search::kMaxTypedWord)));
  input.remove_prefix(std::min(end + 1, input.size()));
  return !state.TypedWord.empty();
}

// The scan done as plainly as it can be: the file line by line, every line
// decoded and parsed, every record matched.
void PlainScan(const search::SearchRequest& request, const grammar::GrammarBlock& tables, search::HitSink& sink) {
  search::MatchState state(request, tables);
  state.TypedKey = search::MakeRhymeKey(request.TypedWord);
  state.FileName = "a.txt";
  platform::TextFileReader file;
  Check(file.Open("SLOVA/a.txt"), "the dictionary file opens");
  for (std::string line; file.ReadLine(line);) {
    platform::LineToCp852(line);
    if (!dictionary::ParseWordRecord(line, state.CurrentRecord)) continue;
    state.StemKey = search::MakeRhymeKey(std::string_view(state.CurrentRecord.Word).substr(0, search::kMaxStemKey));
    search::MatchRecord(state, sink);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::WorkDirectory dir;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  search::SearchRequest request;
  if (!ReadState(input, request)) return -1;
  dir.Reset();
  std::filesystem::create_directory("SLOVA");
  fuzzing::WriteFile("SLOVA/a.txt", input);
  grammar::GrammarBlock tables{};
  std::copy(fuzzing::ShippedTables().begin(), fuzzing::ShippedTables().end(), tables.begin());

  RecordingSink fastHits, exactHits;
  search::ScanDictionary(request, tables, "SLOVA", fastHits, search::ScanPath::Fast);
  search::ScanDictionary(request, tables, "SLOVA", exactHits, search::ScanPath::Exact);
  Check(fastHits.hits == exactHits.hits, "the fast scan finds what the exact one finds");
  RecordingSink plainHits;
  PlainScan(request, tables, plainHits);
  Check(exactHits.hits == plainHits.hits, "the scan finds what a plain reading of the lines finds");

  search::PageSink page;
  search::ScanDictionary(request, tables, "SLOVA", page);
  Check(page.Lines() <= pages::kPageLines, "the page holds at most 100 lines");
  return 0;
}
