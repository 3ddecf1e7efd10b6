// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/verse_only_words.hpp"

#include <fstream>
#include <sstream>

#include "find/rhyme_query.hpp"
#include "grammar/syllables.hpp"
#include "platform/cp852.hpp"
#include "rhyme/pronunciation.hpp"

namespace find {

VerseOnlyWords VerseOnlyWords::Load(const std::filesystem::path& dir) {
  std::ifstream in(dir / kVerseOnlyWordsFile, std::ios::binary);
  // A file that cannot be opened for whatever reason gives the same empty list as a missing one,
  // so no error reaches the caller.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

VerseOnlyWords VerseOnlyWords::Parse(std::string_view text) {
  VerseOnlyWords words;
  while (!text.empty()) {
    // Without a final newline, find gives npos and the minimum takes the rest of the text; the
    // clamp on the next removal then empties it and ends the loop.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Cut before the emptiness test, so a blank line ending in CR LF is skipped too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::optional<std::string> cp852 = platform::Utf8ToCp852(line);
    if (!cp852 || rhyme::Pronounce(rhyme::LowerCase(*cp852)).empty()) continue;
    words.words_ += rhyme::LowerCase(*cp852);
    // Each end is the next word's start, so no separator is stored: "moh" then "hled" give ends 3
    // and 7.
    words.ends_.push_back(static_cast<std::uint32_t>(words.words_.size()));
  }
  return words;
}

// Needs i below Size(). With ends 3 and 7, At(1) takes 4 characters from offset 3. The view points
// into words_, so it must not outlive this object.
std::string_view VerseOnlyWords::At(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(words_).substr(begin, ends_[i] - begin);
}

bool VerseOnlyWordsJoin(const search::SearchOptions& options) {
  // Flags are numbered from 1, so kCount itself is included; kNoInflection may be off without
  // keeping the words out.
  for (int flag = 1; flag <= search::SearchOptions::kCount; ++flag)
    if (flag != search::SearchOptions::kNoInflection && !options.Flag(flag)) return false;
  return true;
}

void AddVerseOnlyRhymes(const VerseOnlyWords& words, const RhymeQuery& query,
                        const dictionary::CommonWords& commonWords, bool commonOnly, FormReceiver& receiver) {
  std::string sounds;
  for (std::size_t i = 0; i < words.Size() && !receiver.Done(); ++i) {
    const std::string_view word = words.At(i);
    const rhyme::RhymeKind kind = query.Classify(word, sounds);
    // The dictionary's forms are searched by the rhyme's letters, so a
    // consonant of the rhyme that differs never reaches the list: neither
    // does it here.
    if (kind == rhyme::RhymeKind::None || kind == rhyme::RhymeKind::Consonant) continue;
    FoundForm form;
    form.Form = word;
    form.Rank = commonWords.Rank(form.Form);
    if (commonOnly && form.Rank == commonWords.Unlisted()) continue;
    form.Word = word;
    form.File = kVerseOnlyWordsFile;
    form.Syllables = grammar::CountSyllables(form.Form);
    form.Kind = kind;
    // Uses the sounds from the Classify call for this same word, so the two must stay in one pass.
    form.AgreeingSounds = query.Agreeing(sounds);
    form.Poets = query.Poets(form.Form);
    form.VerseOnly = true;
    receiver.Add(std::move(form));
  }
}

}  // namespace find
