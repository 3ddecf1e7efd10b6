// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// End-to-end sessions: a program runs in a pseudo-terminal whose output
// feeds a real terminal emulator (libvterm), so a test sees the screen,
// the colours and the terminal modes as a user's terminal would.
//
//   e2e::TempDirectory dir;
//   e2e::VTermSession s({.directory = dir.path()});
//   ASSERT_TRUE(s.WaitForText("Enter pokračování")) << s.ScreenText();
//   s.Press(e2e::Key::Enter);
//   s.PressF(3);
//   s.Type("kočka");
//   ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).starts_with("F1"); }));
//   s.PressF(10);
//   s.Type("a");
//   EXPECT_EQ(s.WaitForExit(), 0);
//
// Keys go in the way the emulator encodes them (so cursor and function
// keys follow the modes the program set). Press, PressF, Type, Paste and
// Send return once the program has read the bytes and is waiting for
// input again, so a following key is never taken for one left over from
// before a screen opened (which the program drops). Waits poll the
// program's output up to a generous timeout; they are not timing
// assertions.
//
// Not thread-safe; one session per test is the rule, several are fine.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace e2e {

inline constexpr std::chrono::milliseconds kPatience{10000};

// A fresh directory under the system's temporary directory, removed with
// all it holds when the object goes. The current directory is not changed.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct SessionOptions {
  std::string program = RYMBAR_BUILD_DIR "/rymbar";
  std::filesystem::path directory = ".";
  int rows = 25;
  int columns = 80;
  // The terminal type the program is told (the emulator stays the same);
  // nothing leaves TERM unset.
  std::optional<std::string> term = "xterm-256color";
  // The program's limit on the size of the files it writes (RLIMIT_FSIZE).
  std::optional<rlim_t> fileSizeLimit = std::nullopt;
};

enum class Key { Enter, Esc, Tab, ShiftTab, Backspace, Up, Down, Left, Right, Home };

// A cell's colours in the PC palette numbers that the program draws with
// (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light
// grey, 8-15 their bright forms); kDefaultColour for the terminal's own
// colour, kOtherColour for any colour outside those 16.
inline constexpr int kDefaultColour = -1, kOtherColour = -2;

struct CellColours {
  int foreground, background;
  bool bold, blink, reverse;
};

// The status lines of the about box and of the main menu, which most
// sessions pass through.
inline constexpr std::string_view kAboutStatus = "F1 nápověda  Enter pokračování v programu ...";
inline constexpr std::string_view kMenuStatus =
    "F1 nápověda  F3 hledej slovo  F4 přidej slovo  F5 gramatika  F10 konec";

class VTermSession {
 public:
  explicit VTermSession(const SessionOptions& options = {});
  ~VTermSession();  // a program still running is killed
  VTermSession(const VTermSession&) = delete;
  VTermSession& operator=(const VTermSession&) = delete;

  // Input. Send writes raw bytes ("\r", "\x1bOP" for F1, "\x1b[21~" for
  // F10); SendRaw does not wait for the program to take them (for keys
  // typed ahead on purpose). Type sends one character at a time; Paste
  // sends the text as the terminal pastes it, inside bracketed paste
  // marks when the program has asked for them.
  void Send(std::string_view bytes);
  void SendRaw(std::string_view bytes);
  void Press(Key key);
  void PressF(int number);  // F1 .. F12
  void Type(std::string_view utf8);
  void PressAlt(char32_t c);
  void Paste(std::string_view utf8);
  // A paste of `utf8` followed by `filler` over and over, written as fast
  // as the program takes it (its output read meanwhile), for as long as
  // `more` holds, at most `limit` bytes; then the paste's end. False when
  // it was still going on after the timeout.
  bool PasteFlood(std::string_view utf8, char filler, const std::function<bool()>& more,
                  std::size_t limit, std::chrono::milliseconds timeout = kPatience);
  // New terminal size: the emulator is resized and the program gets SIGWINCH.
  void Resize(int rows, int columns);
  void Signal(int signal);

  // Waiting, while the program's output is read: true as soon as the
  // condition holds on a complete screen (the program waits for input, or
  // has ended), false when the timeout passes first.
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience);
  bool WaitForText(std::string_view utf8, std::chrono::milliseconds timeout = kPatience);
  // The exit code (128 + the signal for a program killed by one), or
  // nothing when it is still running after the timeout.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kPatience);

  // The two ends of most sessions: from the about box into the main menu
  // (false when either screen does not come), and from the main menu
  // through F10 and A to the exit code.
  bool EnterMainMenu();
  std::optional<int> QuitFromMainMenu();

  // The screen: rows and columns count from 1. RowText is the whole row
  // in UTF-8 (an empty cell is a space); TextAt `length` cells from a column.
  std::string RowText(int row) const;
  std::string TextAt(int column, int row, int length) const;
  std::string ScreenText() const;  // every row, for failure messages
  CellColours ColoursAt(int column, int row) const;

  // The terminal's modes (termios) as the program found them, and now.
  const termios& ModesAtStart() const { return modesAtStart_; }
  std::optional<termios> Modes() const;

  // Terminal modes as the program left them.
  bool AltScreen() const { return altScreen_; }
  bool AltScreenEverUsed() const { return altScreenEverUsed_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool BracketedPaste();
  // The drawing colours and attributes are the terminal's defaults.
  bool PenIsDefault() const;

  // Every byte the program wrote to the terminal.
  const std::string& Output() const { return output_; }
  pid_t pid() const { return pid_; }

 private:
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static void OnEmulatorOutput(const char* bytes, std::size_t length, void* user);

  // Reads what the program wrote, waiting at most `timeout` for it.
  void Pump(std::chrono::milliseconds timeout);
  void Reap();
  void WriteToProgram(std::string_view bytes);
  // Sends what the emulator produced for a key or text, then waits.
  void SendEncoded();
  bool WaitingForInput() const;
  bool Settled();

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  int rows_, columns_;
  std::optional<int> exitCode_;
  termios modesAtStart_{};
  bool closed_ = false;
  bool altScreen_ = false, altScreenEverUsed_ = false, cursorVisible_ = true;
  std::string output_;
  std::string encoded_;  // the emulator's bytes for the program, not yet sent
};

}  // namespace e2e
