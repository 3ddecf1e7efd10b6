// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/record_facts.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "dictionary/import/part_of_speech.hpp"

namespace dictionary::importer {

// Decides for each record of one entry which word it belongs to. The confirmed forms are first
// labelled by word, then each record's forms vote with these labels. Word, Negated and Pos get
// exactly one value per record, in the order of records, because CollectWordFacts reads them by
// the record's index.
EntryRecordFacts FactsOfEntryRecords(const grammar::GrammarBlock& tables, const std::string& entryWord,
                                     const std::vector<ConfirmedForm>& forms, PartOfSpeech entryPos,
                                     const std::vector<WordRecord>& records, const AcceptsForm& accepts,
                                     const std::unordered_set<std::string>& unknownEntries) {
  // Each form's word: its part of speech where that differs from the
  // entry's (Unknown: the entry's own word), and whether it is negated.
  struct FormWord {
    PartOfSpeech Pos;
    PartOfSpeech Derived;
    bool Negated;
  };
  std::unordered_map<std::string, FormWord> words;
  std::map<PartOfSpeech, std::string> derivedWords;  // the dictionary form of each derived word
  for (const ConfirmedForm& form : forms) {
    const PartOfSpeech pos = FormPartOfSpeech(entryPos, form.Origin);
    const PartOfSpeech derived = pos == entryPos ? PartOfSpeech::Unknown : pos;
    const bool negated = IsNegated(form.Origin);
    // emplace keeps the first origin when several rules make the same form.
    words.emplace(form.Form, FormWord{pos, derived, negated});
    if (derived == PartOfSpeech::Unknown) continue;
    // The plain word's form, or the negated one's without its "ne".
    std::string plain = form.Form;
    if (negated) {
      if (!plain.starts_with("ne")) continue;
      // Taking off the "ne" lets a negated form stand for the plain word, since the negation is
      // kept as a flag beside it.
      plain.erase(0, 2);
    }
    auto [it, fresh] = derivedWords.try_emplace(derived, plain);
    // The shortest form stands for the derived word: "otcův" replaces "otcových". Of equally short
    // ones the first stays.
    if (!fresh && plain.size() < it->second.size()) it->second = plain;
  }
  // Falls back to the entry's word when no dictionary form was found for the derived one.
  auto wordOf = [&](PartOfSpeech derived) -> const std::string& {
    const auto it = derivedWords.find(derived);
    return derived == PartOfSpeech::Unknown || it == derivedWords.end() ? entryWord : it->second;
  };
  EntryRecordFacts facts;
  if (entryPos != PartOfSpeech::Unknown)
    for (const ConfirmedForm& form : forms) {
      // A claim says that a form which is also in unknownEntries belongs to this entry.
      // CollectWordFacts uses it for records that have no part of speech of their own.
      if (form.Form == entryWord || !unknownEntries.count(form.Form)) continue;
      const FormWord& word = words.at(form.Form);
      facts.Claims.push_back({form.Form, wordOf(word.Derived), word.Negated, word.Pos});
    }
  // For these classes the part of speech stays the entry's, whatever pattern a record fits:
  // "první" remains a numeral even if it is declined like an adjective.
  const bool closed = entryPos != PartOfSpeech::Noun && entryPos != PartOfSpeech::Adjective &&
                      entryPos != PartOfSpeech::Verb && entryPos != PartOfSpeech::Unknown;
  std::unordered_map<std::string, bool> verdicts;
  for (const WordRecord& record : records) {
    if (record.Class == Uninflected) {
      const auto it = words.find(record.Word);
      // A word outside the confirmed forms is taken as the entry's own, not negated.
      const FormWord word = it == words.end() ? FormWord{entryPos, PartOfSpeech::Unknown, false} : it->second;
      facts.Word.push_back(wordOf(word.Derived));
      facts.Negated.push_back(word.Negated);
      facts.Pos.push_back(word.Pos);
      continue;
    }
    std::map<std::pair<PartOfSpeech, bool>, std::size_t> votes;
    for (const std::string& form : RecordForms(tables, record)) {
      const auto it = words.find(form);
      if (it != words.end()) {
        // Each table cell votes, so a spelling that fills three cells counts three times.
        ++votes[{it->second.Derived, it->second.Negated}];
        continue;
      }
      // Only forms not confirmed already are put to accepts. The verdict is shared by all records
      // of the entry, so each form is asked about, and listed as rejected, at most once.
      auto [verdict, fresh] = verdicts.try_emplace(form, true);
      if (fresh) {
        verdict->second = accepts(form);
        if (!verdict->second) facts.Rejected.push_back(form);
      }
    }
    // The most votes; ties to the entry's own word, then the plain one.
    std::pair<PartOfSpeech, bool> best{PartOfSpeech::Unknown, false};
    std::size_t most = 0;
    for (const auto& [word, count] : votes)
      if (count > most) {
        best = word;
        most = count;
      }
    facts.Word.push_back(wordOf(best.first));
    facts.Negated.push_back(best.second);
    // Uninflected records have left the loop above, so the last branch is for verbs. The pattern's
    // class decides here and not the vote, so an adjective record of a verb entry is an Adjective.
    facts.Pos.push_back(closed                     ? entryPos
                        : record.Class == Noun      ? PartOfSpeech::Noun
                        : record.Class == Adjective ? PartOfSpeech::Adjective
                                                    : PartOfSpeech::Verb);
  }
  return facts;
}

// Works in steps that depend on each other: gather and sort all words so that they have numbers,
// pick the best facts for each distinct record, then let claims fill in those still unknown.
WordFactsContent CollectWordFacts(const std::vector<EntryShare>& entries) {
  WordFactsContent content;
  for (const EntryShare& entry : entries) content.Words.insert(content.Words.end(), entry.Facts.Word.begin(), entry.Facts.Word.end());
  for (const EntryShare& entry : entries)
    for (const EntryRecordFacts::Claim& claim : entry.Facts.Claims) content.Words.push_back(claim.Word);
  // idOf searches by halves and takes the position as the number, so the list must be complete,
  // sorted and free of duplicates before its first call. This is why the claims' words are added
  // above as well.
  std::sort(content.Words.begin(), content.Words.end());
  content.Words.erase(std::unique(content.Words.begin(), content.Words.end()), content.Words.end());
  auto idOf = [&](const std::string& word, bool negated) {
    const auto at = std::lower_bound(content.Words.begin(), content.Words.end(), word) - content.Words.begin();
    // A word and its negation get neighbouring numbers: the word at position 5 has 10, its
    // negation 11.
    return static_cast<std::uint32_t>(2 * at + (negated ? 1 : 0));
  };
  // A known part of speech first (noci is a form of noc more than the
  // flagless entry noci is a word), then the record's own word, then the
  // lowest WordId.
  using Key = std::tuple<std::string, std::uint8_t, std::uint8_t>;
  std::map<Key, std::pair<std::tuple<bool, bool, std::uint32_t>, RecordFacts>> chosen;
  for (const EntryShare& entry : entries) {
    for (std::size_t r = 0; r < entry.Records.size(); ++r) {
      const WordRecord& record = entry.Records[r];
      const std::string& word = entry.Facts.Word[r];
      const bool negated = entry.Facts.Negated[r];
      const std::uint32_t id = idOf(word, negated);
      const bool own = record.Word == (negated ? "ne" + word : word);
      // Tuples compare from the left and false is below true, so the lower rank is better: (false,
      // true, 40) beats (true, false, 3).
      const auto rank = std::make_tuple(entry.Facts.Pos[r] == PartOfSpeech::Unknown, !own, id);
      const RecordFacts facts{id, entry.Facts.Pos[r]};
      const auto [it, fresh] = chosen.try_emplace(Key(record.Word, record.Class, record.Pattern), rank, facts);
      if (!fresh && rank < it->second.first) it->second = {rank, facts};
    }
    // A form that two entries rejected appears twice, since nothing is merged here.
    content.RejectedForms.insert(content.RejectedForms.end(), entry.Facts.Rejected.begin(), entry.Facts.Rejected.end());
  }
  std::unordered_map<std::string, RecordFacts> claimed;
  for (const EntryShare& entry : entries)
    for (const EntryRecordFacts::Claim& claim : entry.Facts.Claims) {
      const RecordFacts facts{idOf(claim.Word, claim.Negated), claim.Pos};
      const auto [it, fresh] = claimed.try_emplace(claim.Form, facts);
      // Of several entries that claim a form, the one with the lowest WordId gets it.
      if (!fresh && facts.WordId < it->second.WordId) it->second = facts;
    }
  for (auto& [key, value] : chosen) {
    // Replaces both the WordId and the part of speech, so the record moves to the claiming word:
    // "noci" becomes a form of "noc". Records with a known part of speech or a pattern are left
    // alone.
    if (value.second.Pos == PartOfSpeech::Unknown && std::get<1>(key) == Uninflected)
      if (const auto it = claimed.find(std::get<0>(key)); it != claimed.end()) value.second = it->second;
    // The map hands out its keys in order, so Records comes out sorted by word, class and pattern,
    // without duplicates.
    content.Records.push_back({WordRecord{std::get<0>(key), std::get<1>(key), std::get<2>(key)}, value.second});
  }
  return content;
}

}  // namespace dictionary::importer
