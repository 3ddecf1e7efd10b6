// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The F4 dialog: the user types a word, chooses its word class and, for a
// noun or an adjective, its declension pattern in a second window; the
// record is then appended to the dictionary.

#include <cstdint>
#include <string>

#include "dictionary/word_record.hpp"

namespace dictionary {

inline constexpr std::size_t kMaxTypedWord = 36;

// One run of the dialog; the word is not kept for the next run.
struct AddWordState {
  std::string Word;             // code page 852
  std::uint8_t Focus = 0;       // 0 the word field, 1..4 the class item of that number
  std::uint8_t Class = Noun;    // 1..4
  std::uint8_t ChooserRow = 0, ChooserColumn = 0;  // focused cell of the pattern chooser
  std::uint8_t ChosenRow = 0, ChosenColumn = 0;    // selected cell
};

void AddWordDialog();

void DrawAddWordDialog(const AddWordState& state);
// The empty word field, white on blue; its colours stay set for the word.
void DrawWordField();
void DrawPatternChooser(const AddWordState& state);
// The "CHYBA !!!" box; only Enter closes it.
void ShowWriteError();

}  // namespace dictionary
