// SPDX-License-Identifier: GPL-2.0-or-later
// A "verse.cfg" of any bytes: loaded at start-up, walked through in the
// table editor and used by a search. A file of the wrong size is kept
// aside and replaced by 2220 bytes; every save writes 2220 bytes; and the
// fast scan finds what the exact one finds whatever the endings hold.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "screens/grammar_editor.hpp"
#include "grammar/grammar_tables.hpp"
#include "support/fake_platform.hpp"
#include "search/dictionary_scan.hpp"
#include "search/search_request.hpp"
#include "support/work_directory.hpp"

using fuzzing::Check;

namespace {

// A record of every class and pattern, and words that end like many forms.
constexpr char kDictionary[] =
    "mu\x9e,1,0\r\np\xa0n,1,1\r\nhrad,1,2\r\nstroj,1,3\r\np\xd8" "edsed,1,4\r\nsoudc,1,5\r\n\x9e" "en,1,6\r\n"
    "r\x85\x9e,1,7\r\np\xa1se\xe5,1,8\r\nkost,1,9\r\nm\xd8st,1,10\r\nmo\xfd,1,11\r\nku\xfd,1,12\r\n"
    "staven,1,13\r\njarn,3,0\r\nmlad,3,1\r\notc\x85v,3,2\r\nmat\x9f" "in,3,3\r\nd\xd8la,2,0\r\nhle,2,0\r\n"
    "a,4,0\r\nkdy\x9e,4,0\r\nx,1,20\r\ny,3,9\r\n";

constexpr const char* kTypedWords[] = {"a", "ou", "ech", "\x9e"};

class RecordingSink : public search::HitSink {
 public:
  void Hit(const search::FormHit& hit) override {
    hits.push_back(std::string(hit.Word) + "|" + std::string(hit.Label.Text) + "|" + std::string(hit.Ending) +
                   "|" + std::string(hit.Letters));
  }
  std::vector<std::string> hits;
};

std::string TablesAsBytes() {
  return {reinterpret_cast<const char*>(grammar::GrammarTables.data()), grammar::kGrammarSize};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::WorkDirectory dir;
  dir.Reset();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteFile("verse.cfg", bytes);

  grammar::GrammarTables.fill(0);
  grammar::LoadGrammar();
  const std::string saved = fuzzing::ReadFile("verse.cfg");
  Check(saved.size() == grammar::kGrammarSize, "verse.cfg holds 2220 bytes after the load");
  if (size == grammar::kGrammarSize) {
    Check(TablesAsBytes() == bytes, "a file of 2220 bytes is taken byte for byte");
  } else {
    Check(fuzzing::ReadFile("verse.cfg.bak") == bytes, "a file of another size is kept aside whole");
    Check(saved == std::string(grammar::kGrammarSize, '\0'), "and replaced by empty tables");
  }

  // Every cell of every table is drawn, one is rewritten, Esc saves.
  console::ResetConsoleState();
  platform::FakePlatform fake;
  for (int table = 0; table < 11; ++table) {
    for (int step = 0; step < 6; ++step) fake.Type({console::kRight, console::kDown});
    fake.Type({console::kTab});
  }
  fake.Type({console::kEnter, 'x', console::kEnter, console::kEsc});
  try {
    grammar::GrammarEditor();
  } catch (const platform::ScriptEnded&) {
    Check(false, "the editor leaves with Esc");
  }
  Check(fuzzing::ReadFile("verse.cfg") == TablesAsBytes(), "Esc saves the tables as they stand");

  std::filesystem::create_directory("SLOVA");
  fuzzing::WriteFile("SLOVA/a.txt", kDictionary);
  for (const char* word : kTypedWords) {
    for (std::uint8_t letters : {1, 3}) {
      search::SearchRequest request;
      request.TypedWord = word;
      request.LetterCount = letters;
      RecordingSink fastHits, exactHits;
      search::ScanDictionary(request, grammar::GrammarTables, "SLOVA", fastHits, search::ScanPath::Fast);
      search::ScanDictionary(request, grammar::GrammarTables, "SLOVA", exactHits, search::ScanPath::Exact);
      Check(fastHits.hits == exactHits.hits, "the fast scan finds what the exact one finds");
    }
  }
  return 0;
}
