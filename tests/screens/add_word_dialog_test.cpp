// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/add_word_dialog.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "dictionary/temp_dictionary.hpp"
#include "platform/cp852.hpp"
#include "support/fake_platform.hpp"

namespace dictionary {
namespace {

using console::kBackspace;
using console::kEnter;
using console::kEsc;
using console::kF1;
using console::kShiftTab;
using console::kSpace;
using console::kTab;
using platform::CellAt;
using platform::KeyCode;
using platform::TextAt;

constexpr KeyCode kAltZ = 300;  // low byte 44, a comma
constexpr KeyCode kHome = 327, kDelete = 339;
constexpr KeyCode kCtrlZ = 26;

int helpShown = 0;

class AddWordDialogTest : public TempDictionary {
 protected:
  void SetUp() override {
    TempDictionary::SetUp();
    console::ResetConsoleState();
    // The clock's flush, so that every screen reaches the fake display.
    oldTick_ = platform::InstallTickHandler(console::FlushScreen);
  }
  void TearDown() override {
    platform::InstallTickHandler(oldTick_);
    TempDictionary::TearDown();
  }

  void Type(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) fake_.Type({key});
  }
  static std::vector<KeyCode> Repeat(KeyCode key, int times) { return std::vector<KeyCode>(times, key); }
  static std::vector<KeyCode> Keys(std::initializer_list<std::vector<KeyCode>> parts) {
    std::vector<KeyCode> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
  }

  // True when the dialog returned before the script ran out.
  static bool Run() {
    try {
      AddWordDialog();
      return true;
    } catch (const platform::ScriptEnded&) {
      return false;
    }
  }

  platform::FakePlatform fake_;

 private:
  platform::TickHandler oldTick_ = nullptr;
};

TEST_F(AddWordDialogTest, EnterEnterStoresANounOfTheFirstPattern) {
  fake_.TypeText("kost");
  Type({kEnter, kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadFile("SLOVA/k.txt"), "kost,1,0\r\n");

  const auto& chooser = fake_.ScreenAtKey(5);
  EXPECT_EQ(TextAt(chooser, 29, 8, 23), " Výběr vzoru pro slovo ");
  EXPECT_EQ(TextAt(chooser, 22, 9, 22), "Zvolte vzor pro podmět");
  EXPECT_EQ(TextAt(chooser, 22, 10, 6), "\"kost\"");
  EXPECT_EQ(TextAt(chooser, 23, 16, 31), "( ) Soudce  ( ) Moře    ( ) ---");
  EXPECT_EQ(TextAt(chooser, 24, 11, 1), "•");
  EXPECT_EQ(CellAt(chooser, 24, 11).attribute, 0x20);  // focused and chosen: green
  EXPECT_EQ(TextAt(chooser, 1, 25, 67),
            "F1 nápověda  Tab pohyb  Mezerník vybrat  Enter potvrdit  Esc zavřít");
}

TEST_F(AddWordDialogTest, VerbIsStoredAtOnceWithPatternZero) {
  fake_.TypeText("jít");
  Type({kTab, kTab, kSpace, kEnter});
  ASSERT_TRUE(Run());  // no chooser waits for a key
  EXPECT_EQ(ReadFile("SLOVA/j.txt"), std::string("jít,2,0\r\n"_cp));
}

TEST_F(AddWordDialogTest, ClassAndPatternChoices) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;  // after the word "x"
    std::string line;
  };
  const std::vector<Case> cases = {
      {"uninflected", {kTab, kTab, kTab, kTab, kSpace, kEnter}, "x,4,0"},
      {"adjective, third row", {kTab, kTab, kTab, kSpace, kEnter, kTab, kTab, kSpace, kEnter}, "x,3,2"},
      {"adjective chooser wraps",
       Keys({{kTab, kTab, kTab, kSpace, kEnter}, Repeat(kTab, 5), {kSpace, kEnter}}), "x,3,1"},
      {"Tab without Space keeps the choice", {kEnter, kTab, kSpace, kTab, kEnter}, "x,1,1"},
      {"Soudce to Zena", Keys({{kEnter}, Repeat(kTab, 6), {kSpace, kEnter}}), "x,1,6"},
      {"More to Kure", Keys({{kEnter}, Repeat(kTab, 12), {kSpace, kEnter}}), "x,1,12"},
      {"first ---", Keys({{kEnter}, Repeat(kTab, 14), {kSpace, kEnter}}), "x,1,14"},
      {"second ---", Keys({{kEnter}, Repeat(kTab, 15), {kSpace, kEnter}}), "x,1,15"},
      {"third ---", Keys({{kEnter}, Repeat(kTab, 16), {kSpace, kEnter}}), "x,1,16"},
      {"last ---", Keys({{kEnter}, Repeat(kTab, 17), {kSpace, kEnter}}), "x,1,17"},
      {"last --- back to Muz", Keys({{kEnter}, Repeat(kTab, 17), {kSpace, kTab, kSpace, kEnter}}), "x,1,0"},
      {"focus round to the word field",
       {kTab, kTab, kSpace, kTab, kTab, kTab, 'y', kTab, kTab, kSpace, kEnter}, "xy,2,0"},
      {"Space on the word field types", {kSpace, kTab, kTab, kSpace, kEnter}, "x ,2,0"},
      {"other keys on a class item do nothing", {kTab, kTab, 'a', console::kDown, kSpace, kEnter}, "x,2,0"},
      {"Shift+Tab from the word field to the last item", {kShiftTab, kSpace, kEnter}, "x,4,0"},
      {"Shift+Tab back to the word field", {kTab, kTab, kShiftTab, kShiftTab, 'y', kTab, kTab, kSpace, kEnter},
       "xy,2,0"},
      {"Shift+Tab from Muz to the last ---", {kEnter, kShiftTab, kSpace, kEnter}, "x,1,17"},
      {"Shift+Tab from Zena to Soudce", Keys({{kEnter}, Repeat(kTab, 6), {kShiftTab, kSpace, kEnter}}), "x,1,5"},
      {"Shift+Tab in the adjective chooser", {kTab, kTab, kTab, kSpace, kEnter, kShiftTab, kSpace, kEnter},
       "x,3,3"},
  };
  for (const Case& c : cases) {
    console::ResetConsoleState();
    std::filesystem::remove("SLOVA/x.txt");
    Type(Keys({{'x'}, c.keys}));
    ASSERT_TRUE(Run()) << c.name;
    EXPECT_EQ(ReadFile("SLOVA/x.txt"), c.line + "\r\n") << c.name;
  }
}

TEST_F(AddWordDialogTest, EscOrAnEmptyWordStoresNothing) {
  const std::vector<std::vector<KeyCode>> cases = {
      {'k', kEsc},
      {'k', kTab, kTab, kSpace, kEsc},
      {'k', kEnter, kTab, kSpace, kEsc},  // Esc in the chooser after choosing a cell
      {'k', kTab, kTab, kTab, kSpace, kEnter, kEsc},
      {kEnter},                           // empty word: no chooser, no error box
      {'k', kBackspace, kTab, kTab, kSpace, kEnter},
  };
  for (const auto& keys : cases) {
    console::ResetConsoleState();
    Type(keys);
    EXPECT_TRUE(Run()) << keys.size();
  }
  EXPECT_TRUE(std::filesystem::is_empty(kDictionaryDirectory));
}

TEST_F(AddWordDialogTest, WordFieldKeys) {
  helpShown = 0;
  console::DialogHandlers[0] = [] { ++helpShown; };
  // Digits arrive as Czech letters, 1 stays; Backspace on nothing does
  // nothing; a comma and the end mark are refused; F1 shows the help at
  // any point of the entry; keys without a character of their own (Alt+Z,
  // whose low byte is a comma, Up, Home, Delete, another function key)
  // add nothing.
  Type({kF1, kBackspace, '2', '1', ',', kAltZ, kCtrlZ, kF1, console::kUp, kHome, kDelete, 316, 'a',
        kBackspace, 'b', kTab, kTab, kSpace, kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(helpShown, 2);
  EXPECT_EQ(ReadFile("SLOVA/ě.txt"), std::string("ě1b,2,0\r\n"_cp));
}

// A control code typed with Ctrl reaches the field as on the PC, but a
// word holding one anywhere is refused with the error box.
TEST_F(AddWordDialogTest, AWordWithAControlCharacterIsRefused) {
  Type({'a', 1, 'b', kTab, kTab, kSpace, kEnter, kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(TextAt(fake_.LastFrame(), 26, 11, 28), "Nelze zapisovat do databáze!");
  EXPECT_TRUE(std::filesystem::is_empty(kDictionaryDirectory));
}

// Keys typed quickly into the field all arrive; a paste is taken as it
// is, past the Czech key map, and ends at its first line break.
TEST_F(AddWordDialogTest, TypedAheadAndPastedTextReachTheField) {
  Type({'h'});
  for (KeyCode key : {'r', 'a', 'd'}) fake_.TypeAhead(key);
  fake_.Paste("ní-zámek2\n\tfoo");
  Type({kTab, kTab, kSpace, kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadFile("SLOVA/h.txt"), std::string("hradní-zámek2,2,0\r\n"_cp));

  console::ResetConsoleState();
  fake_.Paste("xyzq\nfoo");
  Type({kEsc});
  ASSERT_TRUE(Run());
  EXPECT_EQ(TextAt(fake_.ScreenAtKey(fake_.KeysRead() - 1), 22, 7, 6), "xyzq_ ");
  EXPECT_FALSE(std::filesystem::exists("SLOVA/x.txt")) << "the line break confirmed nothing";
}

TEST_F(AddWordDialogTest, The37thCharacterIsRefused) {
  Type(Repeat('a', 40));
  Type({kBackspace, 'b', kTab, kTab, kSpace, kEnter});
  ASSERT_TRUE(Run());
  const auto& full = fake_.ScreenAtKey(40);
  EXPECT_EQ(TextAt(full, 22, 7, 38), std::string(36, 'a') + "_ ");
  EXPECT_EQ(CellAt(full, 58, 7).attribute, 0x1F);  // the field ends white on blue at column 58
  EXPECT_EQ(CellAt(full, 59, 7).attribute, 0x70);
  EXPECT_EQ(ReadFile("SLOVA/a.txt"), std::string(35, 'a') + "b,2,0\r\n");
}

TEST_F(AddWordDialogTest, DrawsFocusAndSelectedClass) {
  Type({'d', kTab, kTab, kSpace, kEsc});
  ASSERT_TRUE(Run());
  const auto& start = fake_.ScreenAtKey(0);
  EXPECT_EQ(TextAt(start, 27, 5, 27), " Přidání slova do slovníku ");
  EXPECT_EQ(TextAt(start, 22, 9, 22), "Způsob tvarování slov:");
  EXPECT_EQ(TextAt(start, 23, 10, 11), "(•)  Podmět");
  EXPECT_EQ(TextAt(start, 23, 13, 16), "( )  Netvarovat!");
  EXPECT_EQ(TextAt(start, 22, 7, 2), "_ ");
  EXPECT_EQ(TextAt(start, 1, 25, 15), "Písmena zadání ");

  const auto& onNoun = fake_.ScreenAtKey(2);  // focus on the selected item
  EXPECT_EQ(TextAt(onNoun, 22, 7, 2), "d ");  // no mark off the field
  EXPECT_EQ(CellAt(onNoun, 24, 10).attribute, 0x20);
  EXPECT_EQ(TextAt(onNoun, 24, 10, 1), "•");
  EXPECT_EQ(TextAt(onNoun, 1, 25, 26), "F1 nápověda  Tab pohyb  Me");

  const auto& onVerb = fake_.ScreenAtKey(3);  // focus on another item
  EXPECT_EQ(TextAt(onVerb, 24, 11, 1), " ");
  EXPECT_EQ(CellAt(onVerb, 24, 11).attribute, 0x20);
  EXPECT_EQ(CellAt(onVerb, 24, 10).attribute, 0x70);
  EXPECT_EQ(TextAt(onVerb, 24, 10, 1), "•");

  const auto& chosen = fake_.ScreenAtKey(4);
  EXPECT_EQ(TextAt(chosen, 23, 10, 3), "( )");
  EXPECT_EQ(TextAt(chosen, 23, 11, 3), "(•)");
  EXPECT_EQ(CellAt(chosen, 24, 11).attribute, 0x20);
}

TEST_F(AddWordDialogTest, ErrorBoxClosesOnlyOnEnter) {
  std::filesystem::create_directory("SLOVA/k.txt");  // the word's file cannot be opened
  fake_.TypeText("kost");
  Type({kTab, kTab, kSpace, kEnter, kEsc, kSpace, 'a', kEnter});
  ASSERT_TRUE(Run());
  for (std::size_t key = 8; key <= 11; ++key) {
    const auto& box = fake_.ScreenAtKey(key);
    EXPECT_EQ(TextAt(box, 34, 10, 11), " CHYBA !!! ") << key;
    EXPECT_EQ(TextAt(box, 26, 11, 28), "Nelze zapisovat do databáze!") << key;
    EXPECT_EQ(CellAt(box, 26, 11).attribute, 0x74) << key;
    EXPECT_EQ(TextAt(box, 1, 25, 33), "F1 nápověda  Enter pokračovat ...") << key;
  }
  EXPECT_EQ(fake_.KeysRead(), 12u);

  console::ResetConsoleState();
  fake_.TypeText("kost");
  Type({kTab, kTab, kSpace, kEnter, kEsc});
  EXPECT_FALSE(Run());  // still waiting in the box
}

}  // namespace
}  // namespace dictionary
