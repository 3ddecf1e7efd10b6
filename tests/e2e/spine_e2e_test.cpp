// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <termios.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include "vterm_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSaveFailed = "Nelze uložit tabulky!";
// ScreenText ends each row with a newline, so this text is found only if it stands on one row. Its
// 46 characters fit the 60 columns used below.
constexpr std::string_view kTooSmall = "Rymbar potřebuje terminál alespoň 80×25 znaků.";

// Looks at the screen as last read and reads nothing new itself, so a change still to come needs
// this inside WaitFor.
bool RowStartsWith(const VTermSession& s, int row, std::string_view text) {
  return s.RowText(row).starts_with(text);
}

std::string Clock(const VTermSession& s) { return s.TextAt(72, 1, 8); }

// Call it once the program has ended, since the emulator's state and the terminal's modes are
// final only then. The ASSERT leaves just this helper; the calling test goes on.
void ExpectTerminalGivenBack(VTermSession& s) {
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.PenIsDefault());
  EXPECT_FALSE(s.BracketedPaste());
  // The line discipline's modes (echo, canonical input, signal keys) as found.
  const auto modes = s.Modes();
  ASSERT_TRUE(modes);
  const termios& before = s.ModesAtStart();
  EXPECT_EQ(modes->c_iflag, before.c_iflag);
  EXPECT_EQ(modes->c_oflag, before.c_oflag);
  EXPECT_EQ(modes->c_cflag, before.c_cflag);
  EXPECT_EQ(modes->c_lflag, before.c_lflag);
  // Compared slot by slot, so that a failure names the control character that differs.
  for (std::size_t i = 0; i < NCCS; ++i) EXPECT_EQ(modes->c_cc[i], before.c_cc[i]) << "c_cc[" << i << "]";
}

// Colours are PC numbers as ColoursAt gives them: 4 is red, 15 is white (7 plus 8 for bright).
// Blink must be off for every cell checked here.
void ExpectSameColours(const CellColours& shown, int foreground, int background, bool bold) {
  EXPECT_EQ(shown.foreground, foreground);
  EXPECT_EQ(shown.background, background);
  EXPECT_EQ(shown.bold, bold);
  EXPECT_FALSE(shown.blink);
}

TEST(SpineEndToEnd, AboutBoxMainMenuClockAndQuit) {
  TempDirectory dir;
  VTermSession s({.directory = dir.path()});
  ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kAboutStatus); })) << s.ScreenText();
  EXPECT_TRUE(s.AltScreen());
  EXPECT_FALSE(s.CursorVisible());
  EXPECT_TRUE(s.BracketedPaste());
  ASSERT_TRUE(s.Modes());
  EXPECT_EQ(s.Modes()->c_lflag & (ICANON | ECHO), 0u) << "raw keys while it runs";
  EXPECT_EQ(s.TextAt(37, 16, 4), " OK ");
  EXPECT_EQ(s.TextAt(1, 1, 12), " Rymbar v1.0");
  ExpectSameColours(s.ColoursAt(1, 25), 4, 7, false);    // "F1" in red
  ExpectSameColours(s.ColoursAt(4, 25), 0, 7, false);    // "nápověda" in black
  ExpectSameColours(s.ColoursAt(25, 10), 15, 7, false);  // the window frame
  ExpectSameColours(s.ColoursAt(38, 16), 15, 2, false);  // the button
  ExpectSameColours(s.ColoursAt(72, 1), 6, 7, false);    // the clock

  s.Press(Key::Enter);
  ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kMenuStatus); })) << s.ScreenText();
  const std::string first = Clock(s);
  EXPECT_TRUE(std::regex_match(first, std::regex(R"(\d\d:\d\d:\d\d)"))) << first;
  // No key is sent here: the clock has to move by itself while the program waits for input.
  EXPECT_TRUE(s.WaitFor([&] { return Clock(s) != first; })) << "the clock stood at " << first;

  s.PressF(10);
  ASSERT_TRUE(s.WaitForText("Opravdu skončit (A/N)?")) << s.ScreenText();
  EXPECT_NE(s.RowText(12).find(" Konec? "), std::string::npos);
  EXPECT_TRUE(RowStartsWith(s, 25, "A = konec  N = návrat do programu"));
  s.Type("N");
  ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kMenuStatus); })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("Konec?"), std::string::npos);

  s.PressF(10);
  ASSERT_TRUE(s.WaitForText("Opravdu skončit (A/N)?")) << s.ScreenText();
  s.Type("A");
  EXPECT_EQ(s.WaitForExit(), 0);
  ExpectTerminalGivenBack(s);
  // The directory began empty, so the program itself made this file during the run.
  EXPECT_TRUE(fs::exists(dir.path() / "verse.cfg"));
}

// A paste arrives in one burst, as pasted text; typed characters that
// code page 852 lacks are no keys.
TEST(SpineEndToEnd, TypedAndPastedTextReachesATextFieldWhole) {
  TempDirectory dir;
  VTermSession s({.directory = dir.path()});
  ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kAboutStatus); })) << s.ScreenText();
  s.Press(Key::Enter);
  s.PressF(3);
  ASSERT_TRUE(s.WaitForText("Zadejte slovo:")) << s.ScreenText();
  // The five letters take columns 22 to 26 and the field's underscore column 27, hence a length of
  // 6. One more letter moves the underscore on and makes it 7.
  s.Paste("kočka");
  EXPECT_TRUE(s.WaitFor([&] { return s.TextAt(22, 5, 6) == "kočka_"; })) << s.ScreenText();
  s.Type("€ř");  // € has no code page 852 code and is dropped
  EXPECT_TRUE(s.WaitFor([&] { return s.TextAt(22, 5, 7) == "kočkař_"; })) << s.ScreenText();
}

// Each case needs a fresh session, since the signal ends the program. The harness reports 128 plus
// the number both for death by a signal and for an exit with that code, so SIGTERM (15) gives 143
// and SIGINT (2) gives 130 either way.
TEST(SpineEndToEnd, SignalsGiveTheTerminalBack) {
  struct Case {
    const char* how;
    int signal;
    bool byKey;
  };
  const Case cases[] = {
      {"Ctrl+C", SIGINT, true},
      {"SIGTERM", SIGTERM, false},
      {"SIGHUP", SIGHUP, false},
      {"SIGQUIT", SIGQUIT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDirectory dir;
    VTermSession s({.directory = dir.path()});
    ASSERT_TRUE(s.WaitForText(kAboutStatus)) << s.ScreenText();
    // Ctrl+C goes in as byte 3 through the terminal, like a real key press. SendRaw does not wait
    // for the program to read it, which suits a byte that the terminal driver may turn into SIGINT
    // instead of passing on.
    if (c.byKey)
      s.SendRaw("\x03");
    else
      s.Signal(c.signal);
    EXPECT_EQ(s.WaitForExit(), 128 + c.signal);
    ExpectTerminalGivenBack(s);
  }
}

// SIGXFSZ, which a write past the file-size limit raises, no longer ends
// the program: the write fails and the program goes on.
TEST(SpineEndToEnd, AFileSizeLimitMakesWritesFailWithoutEndingTheProgram) {
  {
    SCOPED_TRACE("SIGXFSZ sent");
    TempDirectory dir;
    VTermSession s({.directory = dir.path()});
    ASSERT_TRUE(s.WaitForText(kAboutStatus)) << s.ScreenText();
    // The default action of SIGXFSZ ends a process, so reaching the menu afterwards shows that the
    // signal was not left at its default.
    s.Signal(SIGXFSZ);
    ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
    EXPECT_EQ(s.QuitFromMainMenu(), 0);
    ExpectTerminalGivenBack(s);
  }
  {
    SCOPED_TRACE("tables saved past the limit");
    TempDirectory dir;
    // Below the 2220 bytes of the tables: every save of them fails.
    VTermSession s({.directory = dir.path(), .fileSizeLimit = 1000});
    ASSERT_TRUE(s.EnterMainMenu()) << s.ScreenText();
    s.PressF(5);
    ASSERT_TRUE(s.WaitForText("Nastavení gramatiky")) << s.ScreenText();
    s.Press(Key::Esc);
    // The failed save is told as any failed save is, at the editor's Esc and at the quit.
    ASSERT_TRUE(s.WaitForText(kSaveFailed)) << s.ScreenText();
    s.Press(Key::Enter);
    ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kMenuStatus); })) << s.ScreenText();
    // The first quit whose save fails goes back to the menu; the second ends the program.
    for (int quit = 1; quit <= 2; ++quit) {
      s.PressF(10);
      ASSERT_TRUE(s.WaitForText("Opravdu skončit (A/N)?")) << s.ScreenText();
      s.Type("A");
      ASSERT_TRUE(s.WaitForText(kSaveFailed)) << quit << "\n" << s.ScreenText();
      s.Press(Key::Enter);
      // Only the first round has a menu to come back to. After the second, WaitForExit below takes
      // over.
      if (quit == 1) {
        ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kMenuStatus); })) << s.ScreenText();
      }
    }
    EXPECT_EQ(s.WaitForExit(), 0);
    ExpectTerminalGivenBack(s);
    // No table file cut short and no temporary file is left behind.
    std::vector<std::string> names;
    // The order of a directory iterator is unspecified, but a single expected name needs no
    // sorting.
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"SLOVA"});
  }
}

TEST(SpineEndToEnd, ScreenFollowsTheTerminalSize) {
  TempDirectory dir;
  VTermSession s({.directory = dir.path(), .rows = 20, .columns = 60});
  ASSERT_TRUE(s.WaitForText(kTooSmall)) << s.ScreenText();
  // The desktop pattern must not be drawn beside the message.
  EXPECT_EQ(s.ScreenText().find("▒"), std::string::npos);

  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kAboutStatus); })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find(kTooSmall), std::string::npos);
  // On a terminal of 30 rows and 100 columns the program keeps to the upper left 80×25 cells:
  // columns 81 to 100 and rows 26 to 30 stay blank.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.TextAt(81, row, 20), std::string(20, ' ')) << row;
  for (int row = 26; row <= 30; ++row) EXPECT_EQ(s.RowText(row), std::string(100, ' ')) << row;

  // One row short brings the message back, and 25 by 80 is the smallest size accepted. The Enter
  // that follows shows that the box still takes keys after all the resizing.
  s.Resize(24, 80);
  ASSERT_TRUE(s.WaitForText(kTooSmall)) << s.ScreenText();
  s.Resize(25, 80);
  ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kAboutStatus); })) << s.ScreenText();
  s.Press(Key::Enter);
  EXPECT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kMenuStatus); })) << s.ScreenText();
}

TEST(SpineEndToEnd, EightColourTerminalShowsBrightForegroundsBold) {
  TempDirectory dir;
  VTermSession s({.directory = dir.path(), .term = "xterm"});
  ASSERT_TRUE(s.WaitFor([&] { return RowStartsWith(s, 25, kAboutStatus); })) << s.ScreenText();
  // With eight colours a bright one becomes its base colour plus bold: 15 is 8 + 7 and arrives as
  // bold 7, and 8 arrives as bold 0.
  ExpectSameColours(s.ColoursAt(25, 10), 7, 7, true);   // white frame: bold light grey
  ExpectSameColours(s.ColoursAt(1, 25), 4, 7, false);
  ExpectSameColours(s.ColoursAt(56, 11), 0, 0, true);   // the shadow's dark grey: bold black
  ExpectSameColours(s.ColoursAt(1, 2), 7, 0, false);    // the desktop pattern
}

TEST(SpineEndToEnd, DictionaryDirectoryThatCannotBeMadeEndsTheStart) {
  TempDirectory dir;
  // The temporary stream closes at the end of this statement, so the file is there before the
  // program starts.
  std::ofstream(dir.path() / "SLOVA") << "a file in the way";
  VTermSession s({.directory = dir.path()});
  EXPECT_EQ(s.WaitForExit(), 1);
  // Nothing but the message reached the terminal (the line ends as the
  // terminal driver writes them).
  EXPECT_EQ(s.Output(), "\r\nNelze vytvořit adresář SLOVA, který musí být u EXE souboru!\r\n");
  // AltScreen alone would miss a switch to the alternate screen that was undone before the exit.
  // This flag stays set once it happened.
  EXPECT_FALSE(s.AltScreenEverUsed());
}

TEST(SpineEndToEnd, TerminalsThatCannotBeDrivenAreRefusedUntouched) {
  // nullopt leaves TERM out of the environment, while the empty string passes it with no value.
  const std::optional<std::string> terms[] = {std::nullopt, "", "no-such-terminal", "dumb"};
  for (const auto& term : terms) {
    SCOPED_TRACE(term.value_or("(TERM unset)"));
    TempDirectory dir;
    VTermSession s({.directory = dir.path(), .term = term});
    EXPECT_EQ(s.WaitForExit(), 1);
    const std::string& output = s.Output();
    EXPECT_TRUE(output.starts_with("rymbar: ")) << output;
    EXPECT_TRUE(output.ends_with("\r\n")) << output;
    // The first newline is also the last byte, so the message is exactly one line. With no escape
    // byte either, the terminal's state was not touched.
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    // The refusal comes before the program makes its dictionary directory.
    EXPECT_FALSE(fs::exists(dir.path() / "SLOVA"));
  }
}

// Standard input from /dev/null, output to pipes: no terminal at all.
TEST(SpineEndToEnd, StandardInputThatIsNotATerminalIsRefused) {
  TempDirectory dir;
  int out[2], err[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::pipe(err), 0);
  // Both strings are built before the fork, so that the child has only system calls left to make.
  const std::string program = RYMBAR_BUILD_DIR "/rymbar";
  const std::string directory = dir.path().string();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Codes 126 and 127 mark a failed set-up or exec. Both differ from the 1 expected of the
    // program, so neither can pass for a refusal.
    const int null = ::open("/dev/null", O_RDONLY);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0 ||
        ::chdir(directory.c_str()) != 0)
      ::_exit(126);
    ::execl(program.c_str(), program.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // Reads up to end of file, which a pipe gives only when every write end is closed. That is why
  // the parent closes its own two copies first; otherwise read would block for good.
  auto readAll = [](int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(fd);
    return text;
  };
  const std::string standardOutput = readAll(out[0]);
  const std::string standardError = readAll(err[0]);
  int status = 0;
  // Collected after both pipes are drained. WEXITSTATUS has a meaning only after WIFEXITED holds.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(standardOutput, "");
  EXPECT_TRUE(standardError.starts_with("rymbar: ")) << standardError;
  EXPECT_EQ(standardError.find('\n'), standardError.size() - 1) << standardError;
}

}  // namespace
}  // namespace e2e
