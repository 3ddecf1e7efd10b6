// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/add_word_dialog.hpp"

#include <array>
#include <span>
#include <string_view>

#include "console/console.hpp"
#include "console/text_field.hpp"
#include "console/widgets.hpp"
#include "platform/cp852.hpp"

namespace dictionary {

using namespace console;

namespace {

constexpr char kBullet[] = "\x07";

constexpr std::array<std::string_view, 4> kClassItems = {
    "( )  Podmět"_cp, "( )  Přísudek"_cp, "( )  Přívlastek"_cp, "( )  Netvarovat!"_cp};

constexpr std::array<std::string_view, 6> kNounChooserLines = {
    "( ) Muž     ( ) Žena    ( ) Kuře"_cp,   "( ) Pán     ( ) Růže    ( ) Stavení"_cp,
    "( ) Hrad    ( ) Píseň   ( ) ---"_cp,    "( ) Stroj   ( ) Kost    ( ) ---"_cp,
    "( ) Předs.  ( ) Město   ( ) ---"_cp,    "( ) Soudce  ( ) Moře    ( ) ---"_cp};

constexpr std::array<std::string_view, 4> kAdjectiveChooserLines = {
    "( ) Jarní"_cp, "( ) Mladý"_cp, "( ) Otcův"_cp, "( ) Matčin"_cp};

constexpr std::uint8_t kHighestFocus = 4;

struct ChooserSize {
  std::uint8_t HighestRow, HighestColumn;
};

constexpr ChooserSize ChooserSizeOf(std::uint8_t wordClass) {
  return wordClass == Noun ? ChooserSize{5, 2} : ChooserSize{3, 0};
}

bool HasPattern(std::uint8_t wordClass) { return wordClass == Noun || wordClass == Adjective; }

// A comma would end the word field of the stored line, and the line ends
// and the end mark would break the line or hide the rest of the file.
bool BreaksStoredLine(char c) { return c == ',' || c == '\r' || c == '\n' || c == 26; }

void WriteWordWithMark(const std::string& word) {
  GotoXY(22, 7);
  WriteText(word);
  WriteText("_");
}

// Every key comes through the dispatcher: F1 shows the help of the word
// field, other function keys do nothing.
void EnterWord(std::string& word) {
  for (;;) {
    DrawWordField();
    WriteWordWithMark(word);
    if (LastKey == 0) DispatchFunctionKey(DialogHandlers);
    if (LastKey == 0) continue;
    MapCzechKey(LastKey);
    if (LastKey == kTab || LastKey == kShiftTab || LastKey == kEnter || LastKey == kEsc) return;
    EditTextField(word, kMaxTypedWord, LastKey, BreaksStoredLine);
    LastKey = 0;
  }
}

// Tab moves on, Shift+Tab back, both round from the last item to the
// first; leaving the word field brings back the dialog's status line.
void MoveFocus(AddWordState& state, bool back) {
  const std::uint8_t before = state.Focus;
  if (back)
    state.Focus = state.Focus == 0 ? kHighestFocus : state.Focus - 1;
  else
    state.Focus = state.Focus == kHighestFocus ? 0 : state.Focus + 1;
  if (before == 0) {
    HelpContext = 6;
    DrawStatusLine();
  }
}

// Tab walks down a column, then to the top of the next, and from the last
// cell back to the first; Shift+Tab walks the same way back.
void MoveChooserFocus(AddWordState& state, bool back) {
  const ChooserSize size = ChooserSizeOf(state.Class);
  if (back) {
    if (state.ChooserRow > 0) {
      --state.ChooserRow;
      return;
    }
    state.ChooserRow = size.HighestRow;
    state.ChooserColumn = state.ChooserColumn > 0 ? state.ChooserColumn - 1 : size.HighestColumn;
    return;
  }
  if (state.ChooserRow < size.HighestRow) {
    ++state.ChooserRow;
    return;
  }
  state.ChooserRow = 0;
  state.ChooserColumn = state.ChooserColumn < size.HighestColumn ? state.ChooserColumn + 1 : 0;
}

void ChoosePattern(AddWordState& state) {
  do {
    DrawPatternChooser(state);
    DispatchFunctionKey(DialogHandlers);
    if (LastKey == kTab || LastKey == kShiftTab) {
      MoveChooserFocus(state, LastKey == kShiftTab);
    } else if (LastKey == kSpace) {
      state.ChosenRow = state.ChooserRow;
      state.ChosenColumn = state.ChooserColumn;
    }
  } while (LastKey != kEnter && LastKey != kEsc);
}

}  // namespace

void DrawWordField() {
  GotoXY(22, 7);
  SetFore(15);
  SetBack(1);
  WriteText(std::string(kMaxTypedWord + 1, ' '));
}

void DrawAddWordDialog(const AddWordState& state) {
  DrawWindow(20, 5, 60, 15, "Přidání slova do slovníku"_cp);
  SetFore(0);
  GotoXY(22, 9);
  WriteText("Způsob tvarování slov:"_cp);
  for (std::uint8_t i = 0; i < kClassItems.size(); ++i) {
    GotoXY(23, 10 + i);
    WriteText(kClassItems[i]);
  }
  // The focused item is green; the selected one carries the bullet, in
  // green too when it is the focused one.
  if (state.Focus != 0) {
    SetBack(2);
    GotoXY(24, 9 + state.Focus);
    if (state.Focus == state.Class) {
      WriteText(kBullet);
    } else {
      WriteText(" ");
      SetBack(7);
    }
  }
  GotoXY(24, 9 + state.Class);
  WriteText(kBullet);
  DrawWordField();
  if (state.Focus == 0) {
    WriteWordWithMark(state.Word);
    HelpContext = 7;
    DrawStatusLine();
  } else if (!state.Word.empty()) {
    GotoXY(22, 7);
    WriteText(state.Word);
  }
}

void DrawPatternChooser(const AddWordState& state) {
  DrawWindow(20, 8, 60, 17, "Výběr vzoru pro slovo"_cp);
  SetFore(0);
  GotoXY(22, 9);
  WriteText("Zvolte vzor pro "_cp);
  WriteText(state.Class == Noun ? "podmět"_cp : "přívlastek"_cp);
  GotoXY(22, 10);
  WriteText("\"" + state.Word + "\"");
  const auto lines = state.Class == Noun ? std::span<const std::string_view>(kNounChooserLines)
                                         : std::span<const std::string_view>(kAdjectiveChooserLines);
  for (std::uint8_t i = 0; i < lines.size(); ++i) {
    GotoXY(23, 11 + i);
    WriteText(lines[i]);
  }
  SetBack(2);
  GotoXY(24 + 12 * state.ChooserColumn, 11 + state.ChooserRow);
  if (state.ChooserRow == state.ChosenRow && state.ChooserColumn == state.ChosenColumn) {
    WriteText(kBullet);
  } else {
    WriteText(" ");
    SetBack(7);
  }
  GotoXY(24 + 12 * state.ChosenColumn, 11 + state.ChosenRow);
  WriteText(kBullet);
}

void ShowWriteError() { ShowErrorBox("Nelze zapisovat do databáze!"_cp); }

void AddWordDialog() {
  HelpContext = 6;
  DrawDesktop();
  DrawStatusLine();
  AddWordState state;
  DropWaitingKey();
  do {
    DrawAddWordDialog(state);
    DispatchFunctionKey(DialogHandlers);
    if (state.Focus == 0) {
      DrawAddWordDialog(state);
      EnterWord(state.Word);
    }
    if (LastKey == kTab || LastKey == kShiftTab) {
      MoveFocus(state, LastKey == kShiftTab);
    } else if (LastKey == kSpace && state.Focus != 0) {
      state.Class = state.Focus;
    }
  } while (LastKey != kEnter && LastKey != kEsc);
  // The chooser opens (or the record is stored): a key typed after the
  // confirming Enter goes.
  DropWaitingKey();
  // An empty word names no file: confirming it stores nothing.
  if (state.Word.empty()) return;
  if (HasPattern(state.Class)) {
    HelpContext = 8;
    DrawDesktop();
    DrawStatusLine();
    if (LastKey == kEnter) ChoosePattern(state);
  }
  const std::uint8_t pattern =
      HasPattern(state.Class) ? state.ChosenRow + 6 * state.ChosenColumn : 0;
  if (LastKey != kEnter) return;
  // A control code typed with Ctrl makes the word unstorable: it is
  // refused whole, not stored.
  if (!AppendWordRecord(state.Word, state.Class, pattern)) ShowWriteError();
}

}  // namespace dictionary
