// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/search_dialog.hpp"

#include <array>
#include <string_view>

#include "console/console.hpp"
#include "console/text_field.hpp"
#include "console/widgets.hpp"
#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"
#include "screens/run_search.hpp"

namespace search {

namespace {

using namespace console;

// Runs the search form: a word field at focus 0 and numbered options after it, redrawn whole after
// each key. SearchDialog passes LastKey to HandleSearchKey, which moves the focus, changes the
// letter count, toggles an option or types into the word. Enter hands a usable word to RunSearch
// and then clears the field, while the options and the letter count last until Esc. The option
// numbers tie the flags, the group rules and OptionPosition together.
constexpr std::uint8_t kWordFieldColumn = 22, kWordFieldRow = 5, kWordFieldWidth = 40;
constexpr std::uint8_t kFirstOption = 1, kLastOption = SearchOptions::kCount;

struct OptionRow {
  std::uint8_t Row;
  std::string_view Text;
};

// Drawn from column 7, so a bracket at text offset 0 has its mark in column 8. The spacing must
// agree with OptionPosition, which computes the mark's place apart from these texts.
constexpr std::array<OptionRow, 10> kOptionRows = {{
    {7, "[ ] podstatná jm.  [ ] přídavná jm.   [ ] přísudky"_cp},
    {8, "[ ] rod mužský     [ ] rod ženský     [ ] rod střední"_cp},
    {9, "[ ] jednotné č.    [ ] množné číslo"_cp},
    {11, "[ ] 1.  [ ] 2.  [ ] 3.  [ ] 4.  [ ] 5.  [ ] 6.  [ ] 7. pád"_cp},
    {13, "[ ] Jarní  [ ] Mladý  [ ] Otcův  [ ] Matčin"_cp},
    {14, "[ ] Muž    [ ] Pán    [ ] Hrad   [ ] Stroj  [ ] Předseda"_cp},
    {15, "[ ] Soudce [ ] Žena   [ ] Růže   [ ] Píseň  [ ] Kost"_cp},
    {16, "[ ] Město  [ ] Moře   [ ] Kuře   [ ] Stavení"_cp},
    {18, "[ ] Neskloňovat / Netvarovat     [ ] Měnit konce slov"_cp},
    {19, "[ ] Hledat i netvarová slova (nesklonná)     Písmen:"_cp},
}};

void SetOptionRange(SearchOptions& options, int first, int last, bool on) {
  for (int n = first; n <= last; ++n) options.Flag(n) = on;
}

constexpr int kLastCase = SearchOptions::kCases + 6;
constexpr int kLastAdjectivePattern = SearchOptions::kAdjectivePatterns + grammar::kAdjectivePatterns - 1;
constexpr int kLastNounPattern = SearchOptions::kNounPatterns + grammar::kNounPatterns - 1;

// The group rule of option n, decided on its value before it turns over.
// Cases belong to both nouns and adjectives: they go only with the last
// of the two classes.
void ApplyGroupRule(SearchOptions& options, int n) {
  const bool wasOn = options.Flag(n);
  // Turning a class on sets its patterns and the cases. Turning it off clears its patterns, but
  // the cases stay while the other class is on: with both on, switching nouns off keeps the cases,
  // and switching adjectives off after that clears them.
  auto classGroup = [&](int firstPattern, int lastPattern, bool otherClassOn) {
    SetOptionRange(options, firstPattern, lastPattern, !wasOn);
    if (!wasOn || !otherClassOn) SetOptionRange(options, SearchOptions::kCases, kLastCase, !wasOn);
  };
  switch (n) {
    case SearchOptions::kNoInflection:
      // Takes wasOn, not its opposite: choosing no inflection clears this run of options, and
      // giving it up sets the whole run.
      SetOptionRange(options, SearchOptions::kMasculine, kLastNounPattern, wasOn);
      break;
    case SearchOptions::kAdjectives:
      classGroup(SearchOptions::kAdjectivePatterns, kLastAdjectivePattern, options.Nouns());
      break;
    case SearchOptions::kNouns:
      classGroup(SearchOptions::kNounPatterns, kLastNounPattern, options.Adjectives());
      break;
    default:
      break;
  }
}

void ToggleOption(SearchOptions& options, int n) {
  // Must come before the flip, or the rule would set the groups the wrong way round.
  ApplyGroupRule(options, n);
  options.Flag(n) = !options.Flag(n);
}

// The keys of the dialog type nothing; "-" has become ó by now.
void TypeIntoWordField(std::string& word, KeyCode key) {
  // The key is a copy, so the mapping does not reach LastKey, which SearchDialog still tests for
  // Enter and Esc.
  MapCzechKey(key);
  if (key == kEnter || key == kEsc || key == kTab || key == kPlus) return;
  EditTextField(word, kMaxTypedWord, key);
}

void HandleSearchKey(SearchState& state, KeyCode key) {
  switch (key) {
    case kTab:
      state.Focus = state.Focus == kLastOption ? 0 : state.Focus + 1;
      break;
    case kShiftTab:
      state.Focus = state.Focus == 0 ? kLastOption : state.Focus - 1;
      break;
    case kPlus:
      if (state.Focus != 0 && state.LetterCount < kMaxLetterCount) ++state.LetterCount;
      break;
    case kMinus:
      if (state.Focus != 0 && state.LetterCount > 1) --state.LetterCount;
      break;
    case kSpace:
      if (state.Focus != 0) ToggleOption(state.Options, state.Focus);
      break;
    default:
      break;
  }
  // Reads the focus after the move: the Tab that arrives from the last option comes through here
  // too, and TypeIntoWordField drops it.
  if (state.Focus == 0) TypeIntoWordField(state.TypedWord, key);
}

bool HasWordToSearch(const std::string& word) { return !word.empty() && word != " "; }

}  // namespace

ScreenPosition OptionPosition(int n) {
  auto at = [](int column, int row) {
    return ScreenPosition{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
  };
  if (n <= 3) return at(8 + 19 * (n - 1), 7);
  if (n <= 6) return at(8 + 19 * (n - 4), 8);
  if (n <= 8) return at(8 + 19 * (n - 7), 9);
  // Each row counts from its own first number: option 12 is the fourth of 9 to 15, so its mark
  // stands at 8 + 8 * 3 = 32 in row 11.
  if (n <= 15) return at(8 + 8 * (n - 9), 11);
  if (n <= 19) return at(8 + 11 * (n - 16), 13);
  if (n <= 24) return at(8 + 11 * (n - 20), 14);
  if (n <= 29) return at(8 + 11 * (n - 25), 15);
  if (n <= 33) return at(8 + 11 * (n - 30), 16);
  if (n == 34) return at(8, 18);
  if (n == 35) return at(41, 18);
  return at(8, 19);
}

void DrawSearchDialog(const SearchState& state) {
  DrawWindow(5, 4, 74, 23, "Vyhledání rýmovaného slova"_cp);
  SetFore(0);
  for (const OptionRow& row : kOptionRows) {
    GotoXY(7, row.Row);
    WriteText(row.Text);
  }
  SetFore(15);
  GotoXY(60, 19);
  WriteText(ByteToText(state.LetterCount));
  SetFore(4);
  SetBlink(1);
  WriteCentered(state.TypedWord.empty() ? "Zadejte slovo ..."_cp : "Stiskněte Enter pro vyhledání..."_cp,
                40, 21);
  // Blinking is for the prompt; left on, it would reach the options.
  SetBlink(0);
  SetFore(0);
  for (int n = kFirstOption; n <= kLastOption; ++n) {
    SetBack(n == state.Focus ? 2 : 7);
    const ScreenPosition at = OptionPosition(n);
    GotoXY(at.Column, at.Row);
    WriteText(state.Options.Flag(n) ? "X" : " ");
  }
  DrawSearchWordField(state);
}

void DrawSearchWordField(const SearchState& state) {
  // The last option drawn may have left the background green. The label's text colour comes from
  // the caller.
  SetBack(7);
  GotoXY(7, kWordFieldRow);
  WriteText("Zadejte slovo:");
  SetBack(1);
  SetFore(15);
  GotoXY(kWordFieldColumn, kWordFieldRow);
  WriteText(std::string(kWordFieldWidth, ' '));
  GotoXY(kWordFieldColumn, kWordFieldRow);
  WriteText(state.TypedWord);
  if (state.Focus == 0) WriteText("_");
}

void SearchDialog() {
  SearchState state;
  DropWaitingKey();
  for (;;) {
    state.Focus = 0;
    state.TypedWord.clear();
    DrawDesktop();
    do {
      // Context 10 is the help section "[:]", as SectionHeader adds the number to '0'.
      HelpContext = state.Focus == 0 ? 7 : 10;
      DrawStatusLine();
      DrawSearchDialog(state);
      DispatchFunctionKey(DialogHandlers);
      HandleSearchKey(state, LastKey);
    } while (LastKey != kEnter && LastKey != kEsc);
    if (LastKey == kEsc) return;
    if (HasWordToSearch(state.TypedWord)) RunSearch(state);
  }
}

}  // namespace search
