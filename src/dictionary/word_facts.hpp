// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the importer knows about the records it made: which records are
// forms of one dictionary word, the part of speech of every record (the
// uninflected ones too), and the forms that the ending tables make of its
// records but that the spelling dictionary rejects. The importer writes it
// as kWordFactsFile beside "SLOVA", never inside it (the terminal program
// reads every file there as records). Texts are code page 852.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dictionary {

inline constexpr char kWordFactsFile[] = "word-facts.bin";

enum class PartOfSpeech : std::uint8_t {
  Unknown = 0,
  Noun,
  Adjective,
  Pronoun,
  Numeral,
  Verb,
  Adverb,
  Preposition,
  Conjunction,
  Particle,
  Interjection
};

struct RecordFacts {
  std::uint32_t WordId;
  PartOfSpeech Pos;
};

class WordFacts {  // immutable after Load; safe to share between threads
 public:
  // Knows nothing.
  WordFacts();
  ~WordFacts();
  WordFacts(const WordFacts&);
  WordFacts& operator=(const WordFacts&);
  WordFacts(WordFacts&&) noexcept;
  WordFacts& operator=(WordFacts&&) noexcept;

  // DIR's side data; a WordFacts that knows nothing when DIR has none
  // (user-made directories) or when it is not a file of this format.
  static WordFacts Load(const std::filesystem::path& dir);
  bool Empty() const;
  // A record by its Word, class and pattern as stored; nullopt for a
  // record the importer did not make (a word the user added).
  std::optional<RecordFacts> Of(std::string_view word, int wordClass, int pattern) const;
  // Where the last lookups ended, so that records asked in their order
  // are found without a search and without decoding the same entries
  // again. Each caller (and thread) keeps its own; the fields are the
  // lookup's own business.
  struct LookupHint {
    struct Cursor {
      std::ptrdiff_t Block = -1;  // the block of the last lookup
      bool Decoded = false;       // the fields below hold the entry at which it stopped
      std::size_t After = 0, Entries = 0;
      std::int64_t Id = 0;
      std::uint8_t Key = 0, Flags = 0, Pos = 0, AskedKey = 0;
      std::string Text, Asked;
    };
    Cursor Plain, Twin;  // the word, and the word without "ne" for a negated twin
  };
  std::optional<RecordFacts> Of(std::string_view word, int wordClass, int pattern, LookupHint& hint) const;
  // The dictionary word of a WordId, e.g. "dělat" for the record
  // "dělám,4,0"; empty for an id that no record has.
  std::string_view Lemma(std::uint32_t wordId) const;
  // False for a written form that the ending tables make of some record
  // but the spelling dictionary rejects ("matk", "lásk", "holk"); true
  // for every other form.
  bool IsRealForm(std::string_view writtenForm) const;

 private:
  struct Data;
  std::shared_ptr<const Data> data_;
};

}  // namespace dictionary
