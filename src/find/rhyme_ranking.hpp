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
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/common_words.hpp"
#include "dictionary/word_facts.hpp"
#include "find/found_form.hpp"
#include "find/hit_formats.hpp"
#include "find/hit_selection.hpp"
#include "find/rhyme_query.hpp"
#include "find/rhyme_score.hpp"

namespace find {

struct RankOptions {
  bool Family = false;  // the typed word's own forms and family at the end
  bool Forms = false;   // every rhyming form of each word, after its best one
  std::optional<std::size_t> Limit{};  // output lines
  std::size_t Offset = 0;            // lines left out at the head, before the limit counts
  std::optional<SyllableRange> Syllables{};
};

class RhymeRanker : public FormReceiver {
 public:
  RhymeRanker(const RhymeQuery& query, const RankEvidence& evidence, const RankOptions& options,
              HitWriter& writer);
  // Forms with Kind and Poets set (FormSink with the query).
  void Add(FoundForm&& form) override;
  // Writes the ranked list and closes the output. The first
  // kDictionaryHead lines (before the offset) are words the dictionary
  // makes: a word only verse attests that would stand there waits until
  // they are written.
  static constexpr std::size_t kDictionaryHead = 20;
  void Finish();

 private:
  struct Entry {
    FoundForm Form;
    double Score = 0;
    std::uint64_t Sequence = 0;
  };
  // The rhyming forms of one word: one dictionary word when the word
  // facts know the record, else one record.
  struct Group {
    Entry Best;
    std::vector<Entry> Others;  // --forms only: the other written forms
    std::string Lemma;          // the dictionary word, or the record's Word
    bool Own = false;           // the typed word is one of its forms
    dictionary::PartOfSpeech Pos = dictionary::PartOfSpeech::Unknown;  // as the word facts know it
    std::uint32_t WordRank = UINT32_MAX;  // the dictionary word's line in the common words, when known
  };
  bool InFamily(const Group& group) const;

  const RhymeQuery& query_;
  RankEvidence evidence_;
  RhymeScorer scorer_;
  RankOptions options_;
  HitWriter& writer_;
  std::uint64_t sequence_ = 0;
  std::vector<Group> groups_;
  std::unordered_map<std::string, std::size_t> groupOf_;
  std::vector<std::string> ownLemmas_;
  struct LastRecord {
    std::string Word, Key;
    std::uint8_t Class = 0, Pattern = 0;
    std::optional<dictionary::RecordFacts> Facts;
  } lastRecord_;
};

}  // namespace find
