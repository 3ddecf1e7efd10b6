// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How the forms of one dictionary entry become records of "SLOVA": a few
// inflected records whose forms are (nearly) all the entry's, and an
// uninflected record for each form that none of them makes. Texts are
// code page 852, forms in their written spelling.

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/import/record_forms.hpp"
#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"

namespace dictionary::importer {

struct CoverRates {
  // Of an inflected record's distinct forms, at most this share (in
  // percent) may be neither the entry's nor accepted by the speller.
  int MaxWrongPercent = 25;
  // An inflected record is taken only while it makes at least this many
  // of the entry's forms that no record taken before makes.
  std::size_t MinForms = 3;
};

class FormCover {
 public:
  explicit FormCover(const grammar::GrammarBlock& tables);

  // The records that make the forms (distinct, written): greedily the
  // inflected record that makes most forms not yet made, ties to the one
  // with fewer wrong forms, then adjectives, nouns, verbs by pattern and
  // stem; then the rest uninflected. The same forms give the same records.
  std::vector<WordRecord> Cover(const std::vector<std::string>& forms, const AcceptsForm& accepts,
                                const CoverRates& rates) const;

 private:
  struct Shape {
    WordClass Class;
    std::uint8_t Pattern;
  };
  const grammar::GrammarBlock& tables_;
  std::vector<Shape> shapes_;
  // Every ending that some shape has, with the shapes that have it.
  std::vector<std::pair<std::string, std::vector<std::size_t>>> endings_;
};

}  // namespace dictionary::importer
