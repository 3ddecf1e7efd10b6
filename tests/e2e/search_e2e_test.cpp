// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vterm_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Takes one session through the whole search path: main menu, F3 dialog, results window, then Esc
// twice back to the menu and a normal quit. Each step waits for a text of the next screen before
// it sends more keys, so the order of the waits matters. The dictionary is one small file written
// before the program starts.
TEST(SearchEndToEnd, FindsRhymesShowsThemAndReturnsToTheDialogAndTheMenu) {
  TempDirectory dir;
  fs::copy_file(RYMBAR_SOURCE_DIR "/data/verse.cfg", dir.path() / "verse.cfg");
  fs::create_directory(dir.path() / "SLOVA");
  std::ofstream(dir.path() / "SLOVA" / "z.txt") << "žen,1,6\r\nrůž,1,7\r\nhrad,1,2\r\nmlad,3,1\r\n"
                                                   "děla,2,0\r\nkočka,4,0\r\n";
  VTermSession s({.directory = dir.path()});
  ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();

  s.PressF(3);
  ASSERT_TRUE(s.WaitForText(" Vyhledání rýmovaného slova ")) << s.ScreenText();
  s.Type("ženu");
  s.Press(Key::Tab);
  s.Type("++");
  // Waits for the two typed pluses to show as 3, so that Enter searches with that count.
  ASSERT_TRUE(s.WaitFor([&] { return s.TextAt(60, 19, 1) == "3"; })) << s.ScreenText();
  s.Press(Key::Enter);

  ASSERT_TRUE(s.WaitForText(" Výsledky hledání ")) << s.ScreenText();
  EXPECT_TRUE(s.RowText(25).starts_with("Esc zavři okno"));
  // One entry: the stem žen of pattern Žena, its form ženu on the continuation line.
  EXPECT_EQ(s.TextAt(12, 11, 3), "žen");
  EXPECT_EQ(s.TextAt(30, 11, 11), "(podst.jm.)");
  EXPECT_EQ(s.TextAt(43, 11, 6), "(žena)");
  EXPECT_EQ(s.TextAt(55, 11, 7), "\"z.txt\"");
  EXPECT_NE(s.RowText(12).find("... 4.p.r.ž.č.j."), std::string::npos) << s.ScreenText();
  // The entry fills rows 11 and 12. A blank row 13, columns 12 to 67, shows that none of the other
  // five words was listed.
  EXPECT_EQ(s.TextAt(12, 13, 56), std::string(56, ' ')) << s.ScreenText();

  s.Press(Key::Esc);
  // Waits for the title to vanish, because the dialog underneath has no new text to wait for.
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("Výsledky hledání") == std::string::npos; }))
      << s.ScreenText();
  EXPECT_EQ(s.TextAt(22, 5, 2), "_ ") << "the word field starts empty again";
  EXPECT_EQ(s.TextAt(60, 19, 1), "3") << "the letter count is kept";
  EXPECT_TRUE(s.RowText(25).starts_with("Písmena zadání"));

  s.Press(Key::Esc);
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with(kMenuStatus); })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("Vyhledání"), std::string::npos);
  EXPECT_EQ(s.QuitFromMainMenu(), 0) << s.ScreenText();
}

}  // namespace
}  // namespace e2e
