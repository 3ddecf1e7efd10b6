// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The words that poets ended rhyming lines with but that the dictionary
// does not make (přec, hled, moh, obzoře): data/verse-only-words.txt,
// made by scripts/make-verse-evidence. The rhyme ranking hears them like
// the dictionary's forms; what they are is not known, so they have no
// class, pattern or label and join only a search that leaves no kind of
// word out. Code page 852, lower case. Immutable after Load; safe to
// share between threads.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/common_words.hpp"
#include "find/found_form.hpp"
#include "search/search_request.hpp"

namespace find {

class RhymeQuery;

inline constexpr char kVerseOnlyWordsFile[] = "verse-only-words.txt";

class VerseOnlyWords {
 public:
  // None: a directory without the file (a user's own, or an older one).
  VerseOnlyWords() = default;
  static VerseOnlyWords Load(const std::filesystem::path& dir);
  // From the file's text (UTF-8, one word a line, # comments); a line that
  // code page 852 cannot write, or that holds no letter, is passed over.
  static VerseOnlyWords Parse(std::string_view text);

  std::size_t Size() const { return ends_.size(); }
  std::string_view At(std::size_t i) const;

 private:
  std::string words_;               // the words one after another
  std::vector<std::uint32_t> ends_;  // where each ends in words_
};

// Whether the words only verse attests may join a search with these
// options: only when every kind of word, gender, number, case and pattern
// is on.
bool VerseOnlyWordsJoin(const search::SearchOptions& options);

// Hands the receiver every word of the list that rhymes by ear with the
// query's word, as a FoundForm marked VerseOnly, its rank in the list of
// common words set (commonOnly: only the words the list holds).
void AddVerseOnlyRhymes(const VerseOnlyWords& words, const RhymeQuery& query,
                        const dictionary::CommonWords& commonWords, bool commonOnly, FormReceiver& receiver);

}  // namespace find
