// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "vterm_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The help file is copied in before the session starts on that directory, so the text checked
// below is the shipped one.
TEST(HelpEndToEnd, F1InTheMainMenuShowsItsSectionOfTheShippedHelp) {
  TempDirectory dir;
  fs::copy_file(RYMBAR_SOURCE_DIR "/data/help.txt", dir.path() / "help.txt");
  VTermSession s({.directory = dir.path()});
  ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();

  s.PressF(1);
  // The screen changes some time after the key, so this polls; the fixed cells read below mean
  // something only once the window is up.
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(10).find(" Nápověda ") != std::string::npos; }))
      << s.ScreenText();
  EXPECT_TRUE(s.RowText(25).starts_with("Esc zavři okno  Kurz.šipky posun textu  F5 velikost okna"));
  // Section [2]: its heading in blue, key names in red, text in black.
  EXPECT_EQ(s.TextAt(12, 11, 11), "Hlavní menu");
  // Colour numbers here put blue at 1 and red at 4, the reverse of the ANSI order.
  EXPECT_EQ(s.ColoursAt(12, 11).foreground, 1);
  EXPECT_EQ(s.TextAt(12, 14, 2), "F3");
  EXPECT_EQ(s.ColoursAt(12, 14).foreground, 4);
  EXPECT_EQ(s.TextAt(17, 14, 7), "hledání");
  EXPECT_EQ(s.ColoursAt(17, 14).foreground, 0);
  EXPECT_EQ(s.ColoursAt(17, 14).background, 7);

  s.Press(Key::Esc);
  // Waiting for the menu's status line first keeps the absence check below from reading a screen
  // that still shows the window.
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with(kMenuStatus); })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("Nápověda"), std::string::npos);
  EXPECT_EQ(s.QuitFromMainMenu(), 0) << s.ScreenText();
}

}  // namespace
}  // namespace e2e
