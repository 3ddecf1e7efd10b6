// SPDX-License-Identifier: GPL-2.0-or-later
// Keys and pastes as a terminal delivers them: several bytes in one
// write, bracketed pastes, Alt as Esc and a letter, a paste that goes on
// for megabytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "vterm_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWordStatus = "Písmena zadání  BackSpace vymaž  Tab pohyb  Enter potvrdit  Esc zavřít";

// The two text fields that take a word: where they are and how they open.
struct WordField {
  const char* name;
  int functionKey, column, row;
};
constexpr WordField kSearchField{"search field", 3, 22, 5}, kAddWordField{"add-word field", 4, 22, 7};

std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class KeysEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir.path() / "help.txt") << "[7]\nnápověda k psaní slova\n[END]\n";
    fs::create_directory(dir.path() / "SLOVA");
  }

  // The main menu, then the dialog of the field with its word field taking keys.
  void Open(VTermSession& s, const WordField& field) {
    ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
    s.PressF(field.functionKey);
    ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with(kWordStatus); })) << s.ScreenText();
  }
  static std::string Field(const VTermSession& s, const WordField& field, int length) {
    return s.TextAt(field.column, field.row, length);
  }

  TempDirectory dir;
};

// All four letters come in one write; every one of them reaches the field.
TEST_F(KeysEndToEnd, LettersArrivingTogetherAllReachTheField) {
  for (const WordField& field : {kSearchField, kAddWordField}) {
    SCOPED_TRACE(field.name);
    VTermSession s({.directory = dir.path()});
    Open(s, field);
    s.Send("hrad");
    EXPECT_TRUE(s.WaitFor([&] { return Field(s, field, 6) == "hrad_ "; })) << s.ScreenText();
  }
}

// The function key that opens the dialog and the word come in one write
// (a key macro, a slow link): the dialog drops none of the word's letters.
TEST_F(KeysEndToEnd, AWordArrivingWithTheKeyThatOpensItsDialogReachesTheFieldWhole) {
  struct Case {
    const WordField& field;
    std::string_view functionKey;  // as xterm sends it
    std::string word;
  };
  const Case cases[] = {{kSearchField, "\x1bOR", "hrad"}, {kAddWordField, "\x1bOS", "kotelna"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field.name);
    VTermSession s({.directory = dir.path()});
    ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
    s.Send(std::string(c.functionKey) + c.word);
    EXPECT_TRUE(s.WaitFor([&] { return Field(s, c.field, static_cast<int>(c.word.size()) + 2) == c.word + "_ "; }))
        << s.ScreenText();
  }
}

TEST_F(KeysEndToEnd, APasteIsTextUpToItsFirstLineBreak) {
  {
    SCOPED_TRACE(kSearchField.name);
    VTermSession s({.directory = dir.path()});
    Open(s, kSearchField);
    s.Paste("hradní-zámek2");
    EXPECT_TRUE(s.WaitFor([&] { return Field(s, kSearchField, 15) == "hradní-zámek2_ "; })) << s.ScreenText();
  }
  {
    SCOPED_TRACE(kAddWordField.name);
    VTermSession s({.directory = dir.path()});
    Open(s, kAddWordField);
    s.Paste("xyzq\nfoo");
    EXPECT_TRUE(s.WaitFor([&] { return Field(s, kAddWordField, 6) == "xyzq_ "; })) << s.ScreenText();
    EXPECT_TRUE(s.RowText(25).starts_with(kWordStatus)) << "the line break confirmed nothing";
    EXPECT_TRUE(fs::is_empty(dir.path() / "SLOVA"));
    s.Press(Key::Esc);
    ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with(kMenuStatus); })) << s.ScreenText();
    EXPECT_EQ(s.QuitFromMainMenu(), 0);
    EXPECT_TRUE(fs::is_empty(dir.path() / "SLOVA"));
  }
}

// Home and Alt+t type nothing (Alt+t, Esc and t from the terminal, no
// longer closes the dialog), F1 shows the field's help and gives the word
// back, Shift+Tab moves back; a lone Esc still closes.
TEST_F(KeysEndToEnd, KeysWithoutACharacterOfTheirOwnTypeNothing) {
  for (const WordField& field : {kSearchField, kAddWordField}) {
    SCOPED_TRACE(field.name);
    VTermSession s({.directory = dir.path()});
    Open(s, field);
    s.Type("ab");
    s.Press(Key::Home);
    s.PressAlt('t');
    s.PressF(1);
    ASSERT_TRUE(s.WaitForText("nápověda k psaní slova")) << s.ScreenText();
    s.Press(Key::Esc);
    ASSERT_TRUE(s.WaitFor([&] { return Field(s, field, 4) == "ab_ "; })) << s.ScreenText();
    EXPECT_TRUE(s.RowText(25).starts_with(kWordStatus));
    s.Press(Key::ShiftTab);
    ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with("F1 nápověda  Tab pohyb"); }))
        << s.ScreenText();
    EXPECT_EQ(Field(s, field, 3), "ab ") << "the focus left the field";
    if (field.functionKey == kAddWordField.functionKey) {
      s.Press(Key::Enter);  // on the last class item: the chooser, for a noun
      ASSERT_TRUE(s.WaitForText("Zvolte vzor pro podmět")) << s.ScreenText();
      s.Press(Key::Enter);
      ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with(kMenuStatus); })) << s.ScreenText();
      EXPECT_EQ(FileText(dir.path() / "SLOVA" / "a.txt"), "ab,1,0\r\n");
    } else {
      s.Press(Key::Esc);
      ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with(kMenuStatus); })) << s.ScreenText();
    }
    EXPECT_EQ(s.QuitFromMainMenu(), 0);
  }
}

// A paste that goes on and on: the clock keeps going meanwhile, and the
// field keeps the first 36 characters.
TEST_F(KeysEndToEnd, APasteWithoutEndKeepsTheClockGoingAndTheFieldBounded) {
  VTermSession s({.directory = dir.path()});
  Open(s, kSearchField);
  std::string clock = s.TextAt(72, 1, 8);
  int changes = 0;
  const bool ended = s.PasteFlood("hradní-zámek2", 'x', [&] {
    const std::string now = s.TextAt(72, 1, 8);
    if (now != clock) ++changes, clock = now;
    return changes < 2;
  }, std::size_t{256} << 20);
  EXPECT_TRUE(ended) << "the clock stood at " << clock << " while the paste went on";
  EXPECT_GE(changes, 2);
  const std::string expected = "hradní-zámek2" + std::string(23, 'x') + "_ ";
  EXPECT_TRUE(s.WaitFor([&] { return Field(s, kSearchField, 38) == expected; })) << s.ScreenText();
  s.Press(Key::Esc);
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with(kMenuStatus); })) << s.ScreenText();
  EXPECT_EQ(s.QuitFromMainMenu(), 0);
}

}  // namespace
}  // namespace e2e
