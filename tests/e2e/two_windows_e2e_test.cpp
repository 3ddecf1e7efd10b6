// SPDX-License-Identifier: GPL-2.0-or-later
// Two windows of the program in one directory: neither undoes what the
// other saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vterm_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The ending of the first cell of the first table, as the file holds it.
std::string FirstEnding(const fs::path& file) {
  const std::string tables = ReadAll(file);
  if (tables.size() != 2220) return "<not a table file>";
  return tables.substr(1, static_cast<unsigned char>(tables[0]));
}

// In the editor from the main menu: the first cell gets `typed` after its
// ending, then Esc leaves the editor (and saves).
void AppendToFirstCellAndLeave(VTermSession& s, std::string_view typed) {
  s.PressF(5);
  ASSERT_TRUE(s.WaitForText("Nastavení gramatiky")) << s.ScreenText();
  s.Press(Key::Enter);
  ASSERT_TRUE(s.WaitForText("Písmena změna koncovky")) << s.ScreenText();
  s.Type(typed);
  s.Press(Key::Enter);
  ASSERT_TRUE(s.WaitForText("Esc zpět do menu")) << s.ScreenText();
  s.Press(Key::Esc);
}

bool InMainMenu(VTermSession& s) {
  return s.WaitFor([&] { return s.RowText(25).starts_with(kMenuStatus); });
}

TEST(TwoWindowsEndToEnd, AQuitWithoutAnEditKeepsTheOtherWindowsTables) {
  TempDirectory dir;
  VTermSession first({.directory = dir.path()});
  ASSERT_TRUE(first.EnterMainMenu()) << first.ScreenText();
  VTermSession second({.directory = dir.path()});
  ASSERT_TRUE(second.EnterMainMenu()) << second.ScreenText();

  AppendToFirstCellAndLeave(first, "ab");
  ASSERT_TRUE(InMainMenu(first)) << first.ScreenText();
  EXPECT_EQ(FirstEnding(dir.path() / "verse.cfg"), "ab");
  // The second window holds the tables it loaded before the edit, and
  // did not change them: its quit writes nothing.
  EXPECT_EQ(second.QuitFromMainMenu(), 0);
  EXPECT_EQ(first.QuitFromMainMenu(), 0);
  EXPECT_EQ(FirstEnding(dir.path() / "verse.cfg"), "ab");
  EXPECT_FALSE(fs::exists(dir.path() / "verse.cfg.1"));
}

TEST(TwoWindowsEndToEnd, EditsInBothWindowsAreBothKept) {
  TempDirectory dir;
  VTermSession first({.directory = dir.path()});
  ASSERT_TRUE(first.EnterMainMenu()) << first.ScreenText();
  VTermSession second({.directory = dir.path()});
  ASSERT_TRUE(second.EnterMainMenu()) << second.ScreenText();

  AppendToFirstCellAndLeave(first, "ab");
  ASSERT_TRUE(InMainMenu(first)) << first.ScreenText();
  // The second window's edit finds the file changed by the first: it is
  // not overwritten, the tables go beside it, and a box says where.
  AppendToFirstCellAndLeave(second, "cd");
  ASSERT_TRUE(second.WaitForText("Tabulky uloženy do verse.cfg.1")) << second.ScreenText();
  EXPECT_EQ(second.TextAt(34, 10, 11), " POZOR !!! ") << second.ScreenText();
  EXPECT_NE(second.RowText(11).find("verse.cfg změnilo jiné okno!"), std::string::npos) << second.ScreenText();
  EXPECT_TRUE(second.RowText(25).starts_with("F1 nápověda  Enter pokračovat ...")) << second.ScreenText();
  second.Press(Key::Enter);
  ASSERT_TRUE(InMainMenu(second)) << second.ScreenText();
  EXPECT_EQ(FirstEnding(dir.path() / "verse.cfg"), "ab");
  EXPECT_EQ(FirstEnding(dir.path() / "verse.cfg.1"), "cd");

  // This window's later saves go to its own file, without a box.
  AppendToFirstCellAndLeave(second, "e");
  ASSERT_TRUE(InMainMenu(second)) << second.ScreenText();
  EXPECT_EQ(FirstEnding(dir.path() / "verse.cfg.1"), "cde");
  EXPECT_EQ(second.QuitFromMainMenu(), 0);
  EXPECT_EQ(first.QuitFromMainMenu(), 0);
  EXPECT_EQ(FirstEnding(dir.path() / "verse.cfg"), "ab");
  EXPECT_EQ(FirstEnding(dir.path() / "verse.cfg.1"), "cde");
  EXPECT_FALSE(fs::exists(dir.path() / "verse.cfg.2"));
}

}  // namespace
}  // namespace e2e
