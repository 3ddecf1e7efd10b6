// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/shell.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/console.hpp"
#include "support/fake_platform.hpp"
#include "platform/files.hpp"
#include "support/child_process.hpp"
#include "support/temp_directory.hpp"

namespace {

using namespace console;
using platform::RowText;
using platform::TextAt;

// Runs whole sessions of the shell on scripted keys and checks what the user would have seen. A
// session test queues its keys, calls RunProgram and then looks up recorded screens by key number:
// index 3 is the screen shown just before the fourth key was handed over. Files are real ones in a
// temporary directory. The clock tests at the end call the drawing functions directly, without
// this fixture.
class ShellTest : public ::testing::Test {
 protected:
  // The members are constructed before SetUp runs, so the relative path SLOVA already lands in the
  // temporary directory. The console state is global and would otherwise carry over from an
  // earlier test.
  void SetUp() override {
    ResetConsoleState();
    std::filesystem::create_directory("SLOVA");
  }
  TempDirectory dir;
  platform::FakePlatform fake;
};

TEST_F(ShellTest, SessionFromAboutBoxToConfirmedQuit) {
  // The indices below count these keys from 0: 0 to 2 go to the about box, 3 and 5 open the quit
  // question, 4 declines it, 6 to 8 are ignored there, and 9 confirms it with a capital A.
  fake.Type({'x', kEsc, kEnter, kF10, 'n', kF10, kEsc, kEnter, 316, 'A'});
  EXPECT_EQ(shell::RunProgram(), 0);

  const auto& about = fake.ScreenAtKey(0);
  EXPECT_EQ(TextAt(about, 37, 16, 4), " OK ");
  EXPECT_NE(RowText(about, 12).find("Program:"), std::string::npos);
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the row open.
  EXPECT_EQ(RowText(about, 25).rfind("F1 nápověda  Enter pokračování v programu ...", 0), 0u);
  EXPECT_EQ(TextAt(about, 72, 1, 8), "09:05:07");
  EXPECT_EQ(platform::CellAt(about, 72, 1).attribute, 118);
  // Whole screens can be compared, clock included, because the fake clock stands still.
  for (std::size_t key : {1, 2})
    EXPECT_TRUE(fake.ScreenAtKey(key) == about) << "x and Esc only redraw the box";

  const auto& menu = fake.ScreenAtKey(3);
  EXPECT_EQ(RowText(menu, 25).rfind(
                "F1 nápověda  F3 hledej slovo  F4 přidej slovo  F5 gramatika  F10 konec", 0),
            0u);
  EXPECT_EQ(RowText(menu, 12).find("Program:"), std::string::npos) << "the box is gone";

  const auto& quit = fake.ScreenAtKey(4);
  EXPECT_EQ(TextAt(quit, 36, 12, 8), " Konec? ");
  EXPECT_EQ(TextAt(quit, 30, 13, 22), "Opravdu skončit (A/N)?");
  EXPECT_EQ(RowText(quit, 25).rfind("A = konec  N = návrat do programu", 0), 0u);

  EXPECT_TRUE(fake.ScreenAtKey(5) == menu) << "N returns to the main menu";
  for (std::size_t key : {7, 8, 9})
    EXPECT_EQ(TextAt(fake.ScreenAtKey(key), 36, 12, 8), " Konec? ") << "key " << key << " is ignored";

  // After the quit: empty screen, cursor back, no tick draws any more.
  for (const auto& cell : fake.LastFrame()) EXPECT_EQ(cell, (platform::Cell{0, 0}));
  EXPECT_EQ(fake.display.cursorCalls, (std::vector<bool>{false, true}));
  EXPECT_EQ(fake.display.resets, 1);
  std::size_t frames = fake.display.frames.size();
  platform::RunTick();
  EXPECT_EQ(fake.display.frames.size(), frames);
  EXPECT_EQ(platform::FileSize("verse.cfg"), 2220u) << "the tables are saved at quit";
}

TEST_F(ShellTest, QuitWhoseSaveFailsSaysSoAndReturnsOnceToTheMenu) {
  const std::string previous(2220, 'x');
  ASSERT_TRUE(platform::ReplaceFile("verse.cfg", previous));
  ASSERT_EQ(::chmod("verse.cfg", 0444), 0);
  // An edit whose save fails on leaving the editor (a box), then two quits.
  fake.Type({kEnter, kF5, kEnter, 'l', kEnter, kEsc, kEnter, kF10, 'a', kEsc, kEnter, kF10, 'a', kEnter});
  EXPECT_EQ(shell::RunProgram(), 0);
  EXPECT_EQ(fake.KeysRead(), 14u) << "the second quit ends the program";

  // Key 6 closes the box raised on leaving the editor. The box of the first quit is up at both 9
  // and 10, since Esc leaves it open and Enter closes it. Key 13 closes the box of the second
  // quit.
  for (std::size_t key : {6, 9, 10, 13}) {
    const auto& box = fake.ScreenAtKey(key);
    EXPECT_EQ(TextAt(box, 34, 10, 11), " CHYBA !!! ") << key;
    EXPECT_EQ(TextAt(box, 26, 11, 21), "Nelze uložit tabulky!") << key;
  }
  EXPECT_EQ(RowText(fake.ScreenAtKey(11), 25).rfind("F1 nápověda  F3 hledej slovo", 0), 0u)
      << "back in the main menu after the first box of a quit";
  EXPECT_EQ(fake.display.resets, 1);
  EXPECT_EQ(platform::ReadWholeFile("verse.cfg", 2220), previous);
}

// Keys that come in one burst with the key that opens a dialog are typed
// into it; only a key left over from before (typed ahead, as during a
// search) is dropped when a dialog opens.
TEST_F(ShellTest, ADialogKeepsTheKeysOfTheBurstThatOpenedItAndDropsOnlyALeftOverKey) {
  fake.Type({kEnter});
  fake.TypeBurst({KeyCode{kF1 + 3}, 'k', 'o', 't', 'e', 'l', 'n', 'a', kTab, kTab, kSpace, kEnter});
  fake.Type({KeyCode{kF1 + 3}});
  fake.TypeAhead('x');  // left over: dropped as the dialog opens
  fake.Type({'m', kTab, kTab, kSpace, kEnter});
  fake.TypeBurst({KeyCode{kF1 + 2}, 'h', 'r', 'a', 'd'});
  fake.Type({kEsc, kF10, 'a'});
  EXPECT_EQ(shell::RunProgram(), 0);
  EXPECT_EQ(platform::ReadWholeFile("SLOVA/k.txt", 100), "kotelna,2,0\r\n");
  EXPECT_EQ(platform::ReadWholeFile("SLOVA/m.txt", 100), "m,2,0\r\n");
  // Had x been kept, the word would have become xm and gone to x.txt, as the file is named after
  // the first letter.
  EXPECT_FALSE(std::filesystem::exists("SLOVA/x.txt"));
  // The last three keys read are Esc, F10 and a, so counting back from the end finds the screen
  // before Esc whatever was dropped earlier.
  EXPECT_EQ(TextAt(fake.ScreenAtKey(fake.KeysRead() - 3), 22, 5, 6), "hrad_ ");
}

TEST_F(ShellTest, F1InTheAboutBoxShowsItsHelpAndTheBoxComesBack) {
  ASSERT_TRUE(platform::ReplaceFile("help.txt", "[0]\nO programu\n[END]\n[2]\nMenu\n[END]\n"));
  fake.Type({kF1, kEsc, kEnter, kF10, 'a'});
  EXPECT_EQ(shell::RunProgram(), 0);
  const auto& help = fake.ScreenAtKey(1);
  EXPECT_NE(RowText(help, 11).find("O programu"), std::string::npos);
  EXPECT_EQ(RowText(help, 25).rfind("Esc zavři okno", 0), 0u);
  EXPECT_TRUE(fake.ScreenAtKey(2) == fake.ScreenAtKey(0)) << "the box as before, status line included";
}

// The clock hangs on the tick in front of whatever was there, and a
// confirmed quit takes it off again.
TEST_F(ShellTest, ClockChainsToThePreviousTickHandlerAndGivesItBackAtTheQuit) {
  static int ticks;
  ticks = 0;
  const platform::TickHandler counting = [] { ++ticks; };
  const platform::TickHandler before = platform::InstallTickHandler(counting);
  fake.Type({kEnter, kF10, 'a'});
  EXPECT_EQ(shell::RunProgram(), 0);
  EXPECT_GE(ticks, 3) << "one tick at least while each key was awaited";
  // Installing a handler returns the one it replaces, so this call both checks that the quit left
  // counting in place and puts the first handler back for later tests.
  EXPECT_EQ(platform::InstallTickHandler(before), counting);
}

TEST_F(ShellTest, KeysWaitingAfterTheAboutBoxAreDroppedOneAtEachStep) {
  fake.Type({kEnter});
  fake.TypeAhead('x');  // dropped by the about box after the pressed button
  fake.TypeAhead('y');  // dropped by the main menu's first key read
  fake.Type({kF10, 'a'});
  EXPECT_EQ(shell::RunProgram(), 0);
  // Dropped keys are read too: Enter, F10 and a act, x and y are thrown away, which makes five.
  EXPECT_EQ(fake.KeysRead(), 5u);
}

TEST_F(ShellTest, DictionaryDirectoryAtStartUp) {
  auto start = std::filesystem::current_path();
  EXPECT_TRUE(shell::EnsureDictionaryDirectory()) << "present";
  EXPECT_EQ(std::filesystem::current_path(), start);

  std::filesystem::remove("SLOVA");
  EXPECT_TRUE(shell::EnsureDictionaryDirectory()) << "missing: created";
  EXPECT_TRUE(std::filesystem::is_directory("SLOVA"));
  EXPECT_EQ(std::filesystem::current_path(), start);

  std::filesystem::remove("SLOVA");
  std::ofstream("SLOVA") << "not a directory";
  EXPECT_FALSE(shell::EnsureDictionaryDirectory()) << "a file of that name";
  EXPECT_EQ(shell::DictionaryDirectoryMessage(),
            "\nNelze vytvořit adresář SLOVA, který musí být u EXE souboru!\n");
}

TEST_F(ShellTest, DictionaryDirectoryThatCannotBeEnteredEndsTheStart) {
  childprocess::RunUnprivileged([this] {
    std::filesystem::permissions("SLOVA", std::filesystem::perms::none);
    // Some users can enter a directory whatever its permission bits say, so the test tries it
    // first and skips when the bits have no effect.
    const bool enterable = ::chdir("SLOVA") == 0;
    // Goes back whether or not the attempt got in, so that the relative name SLOVA resolves again
    // below.
    std::filesystem::current_path(dir.path());
    if (enterable) {
      std::filesystem::permissions("SLOVA", std::filesystem::perms::owner_all);
      GTEST_SKIP() << "permissions do not bind this user";
    }
    EXPECT_FALSE(shell::EnsureDictionaryDirectory());
    // Gives the rights back so that the clean-up can open the directory; TempDirectory ignores
    // removal errors, so a leftover would go unnoticed.
    std::filesystem::permissions("SLOVA", std::filesystem::perms::owner_all);
  });
}

TEST(ClockTest, TwoDigitText) {
  EXPECT_EQ(shell::TwoDigitText(0), "00");
  EXPECT_EQ(shell::TwoDigitText(7), "07");
  EXPECT_EQ(shell::TwoDigitText(23), "23");
  EXPECT_EQ(shell::TwoDigitText(100), "100");
}

TEST(ClockTest, TickDrawsTheTimeAndLeavesTheDrawingStateAlone) {
  ResetConsoleState();
  platform::FakePlatform fake;
  fake.clock.time = {0, 0, 0};
  GotoXY(10, 5);
  SetFore(3);
  SetBack(1);
  SetBlink(1);
  WriteText("ab");
  shell::ClockTick();
  WriteText("cd");
  EXPECT_EQ(TextAt(ScreenBuffer, 10, 5, 4), "abcd");
  // 128 for blink, 16 for background 1 and 3 for the foreground make 147. Column 13 holds the d
  // written after the tick, so both position and colours outlived the clock's own drawing.
  EXPECT_EQ(platform::CellAt(ScreenBuffer, 13, 5).attribute, 128 + 16 + 3);
  EXPECT_EQ(TextAt(ScreenBuffer, 72, 1, 8), "00:00:00");
  EXPECT_EQ(platform::CellAt(ScreenBuffer, 79, 1).attribute, 118);
  EXPECT_EQ(platform::CellAt(ScreenBuffer, 80, 1).character, 0) << "column 80 untouched";
  ASSERT_EQ(fake.display.frames.size(), 1u);
}

}  // namespace
