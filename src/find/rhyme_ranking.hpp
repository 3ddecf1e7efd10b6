// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The rhyme ranking (--sort rhyme): the rhymes a poet would use first.
// Every form is heard (rhyme/pronunciation.hpp) and kept only when it
// rhymes by ear from the typed word's rhyme vowel, perfectly or near; the
// list holds one line a word, by its best-rhyming form, scored by how
// well it rhymes, by how often poets rhymed it with the typed word and
// ended lines with it, by its syllables against the typed word's and by
// how common it is. The typed word, its own forms and its family follow
// at the end only when asked for; forms the spelling dictionary rejects
// are left out.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/common_words.hpp"
#include "dictionary/word_facts.hpp"
#include "find/found_form.hpp"
#include "find/hit_formats.hpp"
#include "find/hit_selection.hpp"
#include "find/packed_form.hpp"
#include "find/rhyme_query.hpp"
#include "find/rhyme_score.hpp"
#include "find/spilled_runs.hpp"

namespace find {

struct RankOptions {
  bool Family = false;  // the typed word's own forms and family at the end
  bool Forms = false;   // every rhyming form of each word, after its best one
  std::optional<std::size_t> Limit{};  // output lines
  std::size_t Offset = 0;            // lines left out at the head, before the limit counts
  std::optional<SyllableRange> Syllables{};
  // What the ranking holds in memory at once, its buffers together; more
  // goes to temporary files (SpilledRuns).
  std::size_t MemoryBytes = std::size_t{32} << 20;
};

// The words are ranked in stages, each within a share of the memory:
// the forms of each run of one word's records, summed up as that word's
// part (its best form, under --forms each written form at its best), in
// runs ordered by word; the parts of each word merged into its line and
// ordered by score; the family told from the rest; the lines written,
// each written form at its first place. Whatever fits stays in memory,
// so a short list never touches a temporary file; the output is the same
// either way. Failures to get memory or a temporary file throw
// (std::bad_alloc, SpillError).
class RhymeRanker : public FormReceiver {
 public:
  RhymeRanker(const RhymeQuery& query, const RankEvidence& evidence, const RankOptions& options,
              HitWriter& writer);
  ~RhymeRanker();
  // Forms with Kind and Poets set (FormSink with the query).
  void Add(FoundForm&& form) override;
  // Forms that do not rhyme by ear are never ranked.
  bool WantsNonRhymes() const override { return false; }
  // Writes the ranked list and closes the output. The first
  // kDictionaryHead lines (before the offset) are words the dictionary
  // makes: a word only verse attests that would stand there waits until
  // they are written.
  static constexpr std::size_t kDictionaryHead = 20;
  void Finish();
  // Runs that went to temporary files so far, over every stage.
  std::size_t SpilledRunCount() const { return spilledRuns_; }

 private:
  struct Entry {
    FoundForm Form;
    double Score = 0;
    std::uint64_t Sequence = 0;
  };
  // The rhyming forms of one word: one dictionary word when the word
  // facts know the record, else one record. While the forms arrive it is
  // one part of the word (a run of its records); merged, the whole word.
  struct Group {
    std::string Key;            // the word's key: its id, or the record
    bool HasBest = false;
    Entry Best;
    std::vector<Entry> Others;  // --forms only: the other written forms
    std::string Lemma;          // the dictionary word, or the record's Word
    bool Own = false;           // the typed word is one of its forms
    std::uint64_t OwnPart = 0;  // when Own: the part in which the typed word came first
    dictionary::PartOfSpeech Pos = dictionary::PartOfSpeech::Unknown;  // as the word facts know it
    std::uint32_t WordRank = UINT32_MAX;  // the dictionary word's line in the common words, when known
  };
  // One word's line as the listing reads it back.
  struct Line {
    std::string Lemma;
    dictionary::PartOfSpeech Pos = dictionary::PartOfSpeech::Unknown;
    bool Own = false;
    FoundForm Best;
    std::vector<FoundForm> Others;  // in their order under it
  };
  struct Listing;

  // An entry into its group: each written form once, at its best.
  void Take(Group& group, Entry&& entry) const;
  // The part that is gathering goes to the runs by word.
  void EndPart();
  void PackPart(const Group& part, std::string& out);
  void UnpackPart(std::string_view in, Group& part) const;
  // A merged word's line, in the order by score.
  void AddLine(Group& group);
  void PackLine(const Group& group, std::string& out);
  void UnpackLine(std::string_view in, Line& line) const;
  bool InFamily(const Line& line) const;
  // A share of the budget for one of the stages' buffers.
  SpillLimits Share(std::size_t parts, std::size_t Keep = SIZE_MAX) const;

  const RhymeQuery& query_;
  RankEvidence evidence_;
  RhymeScorer scorer_;
  RankOptions options_;
  HitWriter& writer_;
  std::uint64_t sequence_ = 0;
  std::uint64_t parts_ = 0;
  Group part_;  // the part gathering, when its Key is set
  std::unique_ptr<SpilledRuns> byWord_, byScore_;
  packed::FormPacker packer_;  // one numbering of the files for every stage
  std::vector<std::pair<std::uint64_t, std::string>> ownLemmas_;  // by the part in which each word became own
  std::vector<std::string> ownLemmaTexts_;
  std::size_t spilledRuns_ = 0;
  std::string scratch_;
  struct LastRecord {
    std::string Word, Key;
    std::uint8_t Class = 0, Pattern = 0;
    std::optional<dictionary::RecordFacts> Facts;
    dictionary::WordFacts::LookupHint Hint;
  } lastRecord_;
  struct LastForm {
    std::string Form, Lower;
    std::optional<bool> Real;        // IsRealForm, once asked
    std::optional<double> LineEnds;  // LineEndBonus, once asked
  } lastForm_;
};

}  // namespace find
