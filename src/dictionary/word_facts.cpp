// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/word_facts.hpp"

namespace dictionary {

// Nothing is loaded yet: every WordFacts knows nothing.
struct WordFacts::Data {};

WordFacts::WordFacts() = default;
WordFacts::~WordFacts() = default;
WordFacts::WordFacts(const WordFacts&) = default;
WordFacts& WordFacts::operator=(const WordFacts&) = default;
WordFacts::WordFacts(WordFacts&&) noexcept = default;
WordFacts& WordFacts::operator=(WordFacts&&) noexcept = default;

WordFacts WordFacts::Load(const std::filesystem::path&) { return WordFacts(); }

bool WordFacts::Empty() const { return data_ == nullptr; }

std::optional<RecordFacts> WordFacts::Of(std::string_view, int, int) const { return std::nullopt; }

std::string_view WordFacts::Lemma(std::uint32_t) const { return {}; }

bool WordFacts::IsRealForm(std::string_view) const { return true; }

}  // namespace dictionary
