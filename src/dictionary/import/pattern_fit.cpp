/*
 * Turns a word into a record by trial: each pattern whose nominative ending can be taken off the
 * word yields a stem, the stem is declined or conjugated in full, and a caller's function judges
 * the forms. The pattern with the most accepted forms wins if it also reaches its class's share.
 * FitPattern drives this, taking the patterns from Candidates, the stem from NominativeStem and
 * the forms from RecordForms. A word that no pattern fits is kept whole as Uninflected.
 */
#include "dictionary/import/pattern_fit.hpp"

#include <array>
#include <unordered_map>

#include "platform/cp852.hpp"

namespace dictionary::importer {

namespace {

// The stem of a softened consonant before e, ě, i, í: kotě is koť + e.
constexpr std::string_view kHard = "dtn";
// Paired with kHard by position, so both need the same order. Each letter is one byte in code page
// 852, which is why a single index serves both.
constexpr std::string_view kSoft = "ďťň"_cp;
constexpr std::string_view kVerbInfinitive = "t";

struct Candidate {
  WordClass Class;
  std::uint8_t Pattern;
  std::string_view Nominative;
};

// Adjectives first: where jarní and stavení both fit, the adjective's
// forms include the noun's, and ties go to the earlier candidate.
std::vector<Candidate> Candidates(const grammar::GrammarBlock& tables) {
  std::vector<Candidate> candidates;
  grammar::CellRef cell{};
  for (std::uint8_t pattern = 0; pattern <= 3; ++pattern) {
    grammar::AdjectiveCell(pattern, 1, 0, cell);
    candidates.push_back({Adjective, pattern, grammar::EndingCell(tables, cell.table, cell.row, cell.column)});
  }
  // Case 1 in the singular, the form under which a dictionary lists a noun.
  for (std::uint8_t pattern = 0; pattern <= 13; ++pattern) {
    grammar::NounCell(pattern, 1, false, cell);
    candidates.push_back({Noun, pattern, grammar::EndingCell(tables, cell.table, cell.row, cell.column)});
  }
  // The infinitive is not among the forms that RecordForms builds for a verb, so its ending is a
  // constant and not a table cell.
  candidates.push_back({Verb, 0, kVerbInfinitive});
  return candidates;
}

std::string_view Ending(const grammar::GrammarBlock& tables, const grammar::CellRef& cell) {
  return grammar::EndingCell(tables, cell.table, cell.row, cell.column);
}

}  // namespace

int MinAcceptedPercent(WordClass wordClass) {
  switch (wordClass) {
    case Adjective: return 90;
    case Noun: return 85;
    default: return 80;
  }
}

bool NominativeStem(std::string_view word, std::string_view ending, std::string& stem) {
  // Leaves at least one letter for the stem, which plain.back() below relies on.
  if (word.size() <= ending.size()) return false;
  std::string plain(word.substr(0, word.size() - ending.size()));
  // Joining can change the spelling, so a stem counts only if joining it with the ending gives the
  // word back.
  if (grammar::WrittenForm(plain, ending) == word) {
    stem = std::move(plain);
    return true;
  }
  const auto hard = kHard.find(plain.back());
  if (hard == std::string_view::npos) return false;
  // For "kotě" with the ending e, "kot" does not give the word back, so the t is changed to ť and
  // "koť" is tried.
  plain.back() = kSoft[hard];
  if (grammar::WrittenForm(plain, ending) != word) return false;
  stem = std::move(plain);
  return true;
}

// Gives 14 forms for a noun, 42 for an adjective and 6 for a verb. Forms that are spelled alike
// are repeated, because the shares count table cells and not distinct spellings.
std::vector<std::string> RecordForms(const grammar::GrammarBlock& tables, const WordRecord& record) {
  std::vector<std::string> forms;
  grammar::CellRef cell{};
  switch (record.Class) {
    case Noun:
      for (int grammaticalCase = 1; grammaticalCase <= 7; ++grammaticalCase)
        for (bool plural : {false, true}) {
          grammar::NounCell(record.Pattern, grammaticalCase, plural, cell);
          forms.push_back(grammar::WrittenForm(record.Word, Ending(tables, cell)));
        }
      break;
    case Adjective:
      // Per case the singular masculine, feminine, neuter, then the plural ones.
      for (int grammaticalCase = 1; grammaticalCase <= 7; ++grammaticalCase)
        for (int column : {0, 2, 4, 1, 3, 5}) {
          grammar::AdjectiveCell(record.Pattern, grammaticalCase, column, cell);
          forms.push_back(grammar::WrittenForm(record.Word, Ending(tables, cell)));
        }
      break;
    case Verb:
      for (bool plural : {false, true})
        for (int gender = 0; gender < 3; ++gender)
          forms.push_back(grammar::WrittenForm(record.Word, Ending(tables, grammar::VerbCell(gender, plural))));
      break;
    case Uninflected:
      forms.push_back(record.Word);
      break;
    default:
      break;
  }
  return forms;
}

WordRecord FitPattern(std::string_view word, const grammar::GrammarBlock& tables,
                      const AcceptsForm& accepts) {
  // Patterns share many forms (hradem is a form of Hrad and of Stroj).
  std::unordered_map<std::string, bool> verdicts;
  auto accepted = [&](const std::string& form) {
    auto [it, fresh] = verdicts.try_emplace(form, false);
    if (fresh) it->second = accepts(form);
    return it->second;
  };

  WordRecord best{std::string(word), Uninflected, 0};
  std::size_t bestAccepted = 0;
  std::string stem;
  for (const Candidate& candidate : Candidates(tables)) {
    if (!NominativeStem(word, candidate.Nominative, stem)) continue;
    WordRecord record{stem, candidate.Class, candidate.Pattern};
    const std::vector<std::string> forms = RecordForms(tables, record);
    // Rounds up: a noun needs (14 * 85 + 99) / 100 = 12 forms, an adjective 38 of 42, a verb 5 of
    // 6.
    const std::size_t needed = (forms.size() * MinAcceptedPercent(candidate.Class) + 99) / 100;
    // A pattern that cannot pass any more is dropped without asking further.
    std::size_t yes = 0, no = 0;
    for (const std::string& form : forms) {
      (accepted(form) ? yes : no) += 1;
      // For a noun this happens at the third refusal, as 14 - 3 = 11 is below 12. yes is then
      // below needed too, so the test after the loop fails.
      if (forms.size() - no < needed) break;
    }
    // Counts are compared, not shares: an adjective with 38 of 42 forms beats a noun with 14 of
    // 14. The strict comparison lets the earlier candidate keep a tie.
    if (yes >= needed && yes > bestAccepted) {
      best = std::move(record);
      bestAccepted = yes;
    }
  }
  return best;
}

}  // namespace dictionary::importer
