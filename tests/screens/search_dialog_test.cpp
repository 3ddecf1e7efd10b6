// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/search_dialog.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "screens/help_file.hpp"
#include "pages/text_page.hpp"
#include "support/fake_platform.hpp"
#include "platform/files.hpp"
#include "support/temp_directory.hpp"

namespace {

using namespace console;
using platform::CellAt;
using platform::KeyCode;
using platform::ScreenImage;
using platform::TextAt;
using Flags = std::set<int>;

// Drives the search dialog with queued keys and checks the screens recorded as each key is read.
// RunDialog adds the closing Esc and runs the dialog to its end, after which ScreenAtKey(n) gives
// the screen after n keys, counted from the start of the test. Small readers turn a screen into
// the options that are off, the focused option, the word and the letter count. The tick handler
// flushes the screen buffer, so what the dialog draws reaches the recorded images.
constexpr char kWordStatus[] = "Písmena zadání  BackSpace vymaž  Tab pohyb  Enter potvrdit  Esc zavřít";
constexpr char kOptionStatus[] =
    "F1 nápověda  Tab pohyb  Mezerník vybrat  Enter potvrdit  Esc zavřít  K+/- počet";

// Both ends are included.
Flags Range(int first, int last) {
  Flags flags;
  for (int n = first; n <= last; ++n) flags.insert(n);
  return flags;
}
Flags Union(std::initializer_list<Flags> parts) {
  Flags all;
  for (const Flags& part : parts) all.insert(part.begin(), part.end());
  return all;
}
// Option 34 is the one box that is not ticked when the dialog opens.
const Flags kDefaultOff = {34};

std::string Trimmed(std::string text) {
  // For text of spaces alone the search gives npos, and adding 1 wraps it to 0, so the whole
  // string is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class SearchDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConsoleState();
    // Connects F1 in the dialog to the help viewer, which the F1 test relies on.
    DialogHandlers[0] = pages::ShowHelp;
    pages::ClearTextPage();
    pages::ViewerLarge = false;
    // The earlier handler is kept so that TearDown can put it back and no test leaves its own
    // installed.
    previousTick_ = platform::InstallTickHandler([] { FlushScreen(); });
    ASSERT_TRUE(platform::MakeDirectory("SLOVA"));
  }
  void TearDown() override { platform::InstallTickHandler(previousTick_); }

  // One F3: the keys, then Esc to leave the dialog.
  void RunDialog(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) fake_.Type({key});
    fake_.Type({kEsc});
    search::SearchDialog();
  }
  // The last key read is the Esc added by RunDialog, so this is the final state of the dialog. At
  // least one key must have been read.
  const ScreenImage& AtEsc() const { return fake_.ScreenAtKey(fake_.KeysRead() - 1); }

  // A box counts as off when its mark is anything but X.
  static Flags OptionsOff(const ScreenImage& screen) {
    Flags off;
    for (int n = 1; n <= 36; ++n) {
      const auto at = search::OptionPosition(n);
      if (CellAt(screen, at.Column, at.Row).character != 'X') off.insert(n);
    }
    return off;
  }
  // Finds the focus by the colour of the mark, black on green. 0 means that no option has it,
  // which is the case while the word field does.
  static int FocusedOption(const ScreenImage& screen) {
    for (int n = 1; n <= 36; ++n) {
      const auto at = search::OptionPosition(n);
      if (CellAt(screen, at.Column, at.Row).attribute == 0x20) return n;
    }
    return 0;
  }
  // Includes the "_" that marks the cursor while the field has the focus, so an empty focused
  // field reads as "_".
  static std::string WordField(const ScreenImage& screen) { return Trimmed(TextAt(screen, 22, 5, 40)); }
  // Two cells are read, so a count of one digit comes with a space after it.
  static std::string LetterCount(const ScreenImage& screen) { return TextAt(screen, 60, 19, 2); }
  static bool StatusIs(const ScreenImage& screen, const char* text) {
    return Trimmed(platform::RowText(screen, 25)) == text;
  }

  TempDirectory workDirectory_;
  platform::FakePlatform fake_;
  platform::TickHandler previousTick_ = nullptr;
};

TEST_F(SearchDialogTest, DrawsTheWindowWithDefaultOptionsAndTheWordFieldFocused) {
  RunDialog({});
  const ScreenImage& screen = AtEsc();
  EXPECT_NE(platform::RowText(screen, 4).find(" Vyhledání rýmovaného slova "), std::string::npos);
  EXPECT_EQ(TextAt(screen, 7, 5, 15), "Zadejte slovo: ");
  EXPECT_EQ(TextAt(screen, 22, 5, 2), "_ ");
  EXPECT_EQ(CellAt(screen, 22, 5).attribute, 0x1F);
  EXPECT_EQ(CellAt(screen, 61, 5).attribute, 0x1F) << "the field is 40 cells wide";
  EXPECT_EQ(CellAt(screen, 62, 5).attribute & 0x70, 0x70);
  const std::pair<int, std::string> rows[] = {
      {7, "[X] podstatná jm.  [X] přídavná jm.   [X] přísudky"},
      {8, "[X] rod mužský     [X] rod ženský     [X] rod střední"},
      {9, "[X] jednotné č.    [X] množné číslo"},
      {11, "[X] 1.  [X] 2.  [X] 3.  [X] 4.  [X] 5.  [X] 6.  [X] 7. pád"},
      {13, "[X] Jarní  [X] Mladý  [X] Otcův  [X] Matčin"},
      {14, "[X] Muž    [X] Pán    [X] Hrad   [X] Stroj  [X] Předseda"},
      {15, "[X] Soudce [X] Žena   [X] Růže   [X] Píseň  [X] Kost"},
      {16, "[X] Město  [X] Moře   [X] Kuře   [X] Stavení"},
      {18, "[ ] Neskloňovat / Netvarovat     [X] Měnit konce slov"},
      {19, "[X] Hledat i netvarová slova (nesklonná)     Písmen: 1"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(Trimmed(TextAt(screen, 7, row, 67)), text);
  EXPECT_EQ(CellAt(screen, 60, 19).attribute, 0x7F);
  EXPECT_EQ(TextAt(screen, 32, 21, 17), "Zadejte slovo ...");
  EXPECT_EQ(CellAt(screen, 32, 21).attribute, 0xF4) << "red, blinking";
  EXPECT_EQ(CellAt(screen, 8, 7).attribute, 0x70);
  EXPECT_TRUE(StatusIs(screen, kWordStatus));
}

TEST_F(SearchDialogTest, EveryF3StartsFromTheDefaults) {
  // Tab reaches option 1, Space turns it off together with 20 to 33, and + raises the count to 2.
  // Three more Tabs reach option 4, which goes off alone.
  RunDialog({kTab, kSpace, kPlus, kTab, kTab, kTab, kSpace});
  ASSERT_EQ(OptionsOff(AtEsc()), Union({{1, 4, 34}, Range(20, 33)}));
  ASSERT_EQ(LetterCount(AtEsc()), "2 ");
  const std::size_t secondStart = fake_.KeysRead();
  RunDialog({});
  // Compares whole screens, so anything kept from the first dialog, not just an option, would
  // show.
  EXPECT_EQ(fake_.ScreenAtKey(secondStart), fake_.ScreenAtKey(0));
}

TEST_F(SearchDialogTest, TabAndShiftTabWrapBetweenTheWordFieldAndOption36) {
  std::vector<KeyCode> keys = {kShiftTab, kTab};
  // The word field and 36 options make 37 stops. After the first two keys the focus is on the
  // field, 36 Tabs lead to option 36, seen at key 38, and the last one returns to the field.
  for (int i = 0; i < 37; ++i) keys.push_back(kTab);
  RunDialog(keys);
  const ScreenImage& onLast = fake_.ScreenAtKey(1);
  EXPECT_EQ(FocusedOption(onLast), 36);
  EXPECT_EQ(WordField(onLast), "");
  EXPECT_TRUE(StatusIs(onLast, kOptionStatus));
  const ScreenImage& onWord = fake_.ScreenAtKey(2);
  EXPECT_EQ(FocusedOption(onWord), 0);
  EXPECT_EQ(WordField(onWord), "_");
  EXPECT_TRUE(StatusIs(onWord, kWordStatus));
  EXPECT_EQ(FocusedOption(fake_.ScreenAtKey(38)), 36);
  EXPECT_EQ(WordField(AtEsc()), "_") << "Tab back into the field types nothing";
}

TEST_F(SearchDialogTest, LetterCountStaysWithin1And30) {
  // The Tab is needed because + and - change the count only among the options; in the word field -
  // types a letter.
  std::vector<KeyCode> keys = {kTab};
  for (int i = 0; i < 31; ++i) keys.push_back(kPlus);
  for (int i = 0; i < 31; ++i) keys.push_back(kMinus);
  RunDialog(keys);
  // After Tab and 29 presses of + the count is 1 + 29 = 30. Two more leave it there, and the first
  // - gives 29, so presses beyond the limit are not remembered.
  EXPECT_EQ(LetterCount(fake_.ScreenAtKey(30)), "30");
  EXPECT_EQ(LetterCount(fake_.ScreenAtKey(32)), "30");
  EXPECT_EQ(LetterCount(fake_.ScreenAtKey(33)), "29");
  EXPECT_EQ(LetterCount(AtEsc()), "1 ");
  EXPECT_EQ(OptionsOff(AtEsc()), kDefaultOff);
}

struct GroupCase {
  const char* name;
  std::vector<int> spaceOn;  // options toggled, in this order
  Flags off;
};

TEST_F(SearchDialogTest, GroupRulesSwitchPatternsAndCases) {
  // Options 9 to 15 are the cases, 16 to 19 the adjective patterns and 20 to 33 the noun patterns.
  // The cases go off once both 1 and 2 are off, in either order. Switching a group back on sets
  // all its boxes, including those cleared singly before.
  const GroupCase cases[] = {
      {"nouns off: patterns go, cases stay for adjectives", {1}, Union({{1, 34}, Range(20, 33)})},
      {"adjectives off: patterns go, cases stay for nouns", {2}, Union({{2, 34}, Range(16, 19)})},
      {"nouns then adjectives off: cases go too", {1, 2}, Union({{1, 2, 34}, Range(9, 33)})},
      {"adjectives then nouns off: cases go too", {2, 1}, Union({{1, 2, 34}, Range(9, 33)})},
      {"nouns on again: every pattern and case", {9, 20, 1, 1}, kDefaultOff},
      {"adjectives on again while nouns are off", {1, 2, 2}, Union({{1, 34}, Range(20, 33)})},
      {"no inflection on clears genders to patterns only", {34}, Range(4, 33)},
      {"no inflection off sets them all, cleared ones too", {5, 20, 34, 34}, kDefaultOff},
      {"other options turn over alone", {35, 3, 12, 36, 7}, {3, 7, 12, 34, 35, 36}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<KeyCode> keys;
    int focus = 0;
    for (int n : c.spaceOn) {
      // Counts Tabs forward round the 37 stops. From option 20 to option 1 that is (1 - 20 + 37) %
      // 37 = 18, passing option 36 and the word field. The same option twice needs none.
      for (int i = 0; i < (n - focus + 37) % 37; ++i) keys.push_back(kTab);
      keys.push_back(kSpace);
      focus = n;
    }
    RunDialog(keys);
    EXPECT_EQ(OptionsOff(AtEsc()), c.off);
  }
}

struct TypingCase {
  const char* name;
  std::vector<KeyCode> keys;
  std::string field;
};

TEST_F(SearchDialogTest, KeysInTheWordField) {
  // The expected fields include the cursor mark. Text is limited to 36 characters although the
  // field is 40 cells wide.
  const TypingCase cases[] = {
      {"digits give Czech letters, 1 stays", {'2', '3', '4', '5', '6', '7', '8', '9', '0', '1'}, "ěščřžýáíé1_"},
      {"keys without a character of their own type nothing",
       {'a', kUp, kLeft, kRight, kDown, 327, 335, 329, 337, 338, 339, 276 /* Alt+T */, kF1}, "a_"},
      {"space types, + nothing, - types ó", {'a', kSpace, kPlus, kMinus}, "a ó_"},
      {"a function key types nothing", {'a', 316}, "a_"},
      {"backspace removes the last, nothing when empty", {kBackspace, 'a', 'b', kBackspace}, "a_"},
      {"among the options nothing is typed", {'a', kTab, 'b', kUp, kLeft, kDown, kRight, kShiftTab}, "a_"},
      {"the 37th character is refused", std::vector<KeyCode>(37, 'x'), std::string(36, 'x') + "_"},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunDialog(c.keys);
    EXPECT_EQ(WordField(AtEsc()), c.field);
    // Keys typed into the field must not act as option keys, so the boxes and the count are
    // checked after each case as well.
    EXPECT_EQ(OptionsOff(AtEsc()), kDefaultOff);
    EXPECT_EQ(LetterCount(AtEsc()), "1 ");
  }
}

// Keys that arrive together all reach the field; a paste is text, taken
// as it is and never as keys: among the options it changes nothing.
TEST_F(SearchDialogTest, TypedAheadAndPastedTextReachTheWordField) {
  fake_.Type({'h'});
  for (KeyCode key : {'r', 'a', 'd'}) fake_.TypeAhead(key);
  fake_.Paste("ní-zámek2");
  fake_.Type({kTab});
  // As keys these would toggle option 1, change the count and move the focus.
  fake_.Paste(" +-\t");
  RunDialog({kShiftTab});
  // The pasted - and 2 stay as they are, while the same keys pressed would give ó and ě.
  EXPECT_EQ(WordField(AtEsc()), "hradní-zámek2_");
  EXPECT_EQ(OptionsOff(AtEsc()), kDefaultOff);
  EXPECT_EQ(LetterCount(AtEsc()), "1 ");

  fake_.Paste(std::string(40, 'x'));
  RunDialog({});
  EXPECT_EQ(WordField(AtEsc()), std::string(36, 'x') + "_");
}

// What waits as the results open, and after them, is left over from the
// search: one key each time goes.
TEST_F(SearchDialogTest, AKeyLeftOverFromTheSearchIsDroppedAtTheResultsAndAfterThem) {
  ASSERT_TRUE(platform::ReplaceFile("SLOVA/h.txt", "hrad,4,0\r\n"));
  fake_.Type({'h', kEnter});
  fake_.TypeAhead('x');
  fake_.Type({kEsc});
  fake_.TypeAhead('y');
  RunDialog({'z'});
  // The keys are h, Enter, x, Esc, y, z and Esc. The dropped x and y count as read too.
  EXPECT_EQ(fake_.KeysRead(), 7u);
  EXPECT_EQ(WordField(AtEsc()), "z_");
}

TEST_F(SearchDialogTest, ThePromptChangesWithTheFirstCharacter) {
  RunDialog({'a', kTab});
  EXPECT_EQ(TextAt(fake_.ScreenAtKey(0), 32, 21, 17), "Zadejte slovo ...");
  for (const ScreenImage* screen : {&fake_.ScreenAtKey(1), &AtEsc()}) {
    // The longer prompt fills columns 24 to 55, so column 56 is the first cell after it.
    EXPECT_EQ(TextAt(*screen, 24, 21, 32), "Stiskněte Enter pro vyhledání...");
    EXPECT_EQ(CellAt(*screen, 24, 21).attribute, 0xF4);
    EXPECT_EQ(CellAt(*screen, 56, 21).attribute & 0x80, 0) << "blink ends with the prompt";
  }
  EXPECT_EQ(WordField(AtEsc()), "a") << "no cursor mark while an option has the focus";
}

TEST_F(SearchDialogTest, EnterOnAnEmptyFieldOrOneSpaceSearchesNothing) {
  // The entry is a single space, so a search for one space would have something to look through.
  ASSERT_TRUE(platform::ReplaceFile("SLOVA/a.txt", " ,4,0\r\n"));
  RunDialog({kEnter, kSpace, kEnter, 'a'});
  EXPECT_EQ(fake_.KeysRead(), 5u) << "no viewer took a key";
  // Enter on the lone space also empties the field.
  EXPECT_EQ(WordField(fake_.ScreenAtKey(3)), "_");
  EXPECT_EQ(WordField(AtEsc()), "a_");
}

TEST_F(SearchDialogTest, TwoSearchesKeepOptionsAndCountAndClearTheWord) {
  ASSERT_TRUE(platform::ReplaceFile("SLOVA/h.txt", "hrad,4,0\r\nkočka,4,0\r\n"));
  RunDialog({kTab, kPlus, kPlus, kSpace, kShiftTab, 'h', 'r', 'a', 'd', kEnter,  // results
             kEsc, 'k', 'o', '4', 'k', 'a', kEnter,                                // results
             kEsc});
  // Ten keys lead to the first results, so the viewer waits at key 10 and the dialog is back at
  // key 11. Six more open the second results, seen at key 17, and the last Esc is key 18.
  ASSERT_EQ(fake_.KeysRead(), 19u);

  const ScreenImage& first = fake_.ScreenAtKey(10);
  EXPECT_NE(platform::RowText(first, 10).find(" Výsledky hledání "), std::string::npos);
  // Page column c shows at screen column 12 + c.
  EXPECT_EQ(TextAt(first, 12, 11, 4), "hrad");
  EXPECT_EQ(TextAt(first, 30, 11, 11), "(nesklonné)");
  EXPECT_EQ(TextAt(first, 55, 11, 7), "\"h.txt\"");
  EXPECT_EQ(Trimmed(TextAt(first, 12, 12, 56)), "");
  EXPECT_TRUE(StatusIs(first, "Esc zavři okno  Kurz.šipky posun textu  F5 velikost okna"));

  const ScreenImage& again = fake_.ScreenAtKey(11);
  EXPECT_EQ(WordField(again), "_");
  EXPECT_EQ(LetterCount(again), "3 ");
  EXPECT_EQ(OptionsOff(again), Union({{1, 34}, Range(20, 33)}));
  EXPECT_EQ(TextAt(again, 32, 21, 17), "Zadejte slovo ...");

  const ScreenImage& second = fake_.ScreenAtKey(17);
  EXPECT_EQ(TextAt(second, 12, 11, 5), "kočka");
  // A single result shows that the page was cleared of hrad before the second search.
  EXPECT_EQ(Trimmed(TextAt(second, 12, 12, 56)), "");
}

TEST_F(SearchDialogTest, F1ShowsTheHelpOfTheFocusedPartAndKeepsTheWord) {
  // [7] belongs to the word field and [:], context 10, to the options.
  ASSERT_TRUE(platform::ReplaceFile("help.txt", "[7]\nword help\n[END]\n[:]\noption help\n[END]\n"));
  RunDialog({'a', kF1, kEsc, kTab, kF1, kEsc});
  EXPECT_EQ(TextAt(fake_.ScreenAtKey(2), 12, 11, 9), "word help");
  EXPECT_EQ(WordField(fake_.ScreenAtKey(3)), "a_");
  EXPECT_TRUE(StatusIs(fake_.ScreenAtKey(3), kWordStatus));
  EXPECT_EQ(TextAt(fake_.ScreenAtKey(5), 12, 11, 11), "option help");
  EXPECT_EQ(FocusedOption(AtEsc()), 1);
  EXPECT_EQ(WordField(AtEsc()), "a");
}

}  // namespace
