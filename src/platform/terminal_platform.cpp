// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_platform.hpp"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

#include "platform/cp852.hpp"
#include "platform/terminal_colors.hpp"
#include "platform/terminal_keys.hpp"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;
const SteadyClock::duration kTickPeriod = std::chrono::duration_cast<SteadyClock::duration>(
    std::chrono::duration<double>(1.0 / kTicksPerSecond));

// Short, so that Esc alone is not mistaken for the start of a key sequence
// for longer than a user notices.
constexpr int kEscapeDelayMs = 25;

// Keys that come this close after one another belong to one burst.
constexpr std::chrono::milliseconds kBurstGap{50};

constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h", kBracketedPasteOff = "\x1b[?2004l";

constexpr std::wstring_view kTooSmallNotice = L"Rymbar potřebuje terminál alespoň 80×25 znaků.";

// Signals that end the program: the terminal is given back first.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Input read at one go, and keys queued, at most: a paste of megabytes is
// read a piece at a time, with the ticks and redraws going on between.
constexpr int kInputsPerRead = 1024;
constexpr std::size_t kMostKeysQueued = 256;

// What a signal handler needs to give the terminal back: prepared while
// the terminal is taken over, read only after `restoreArmed` is set.
std::string restoreBytes;
termios shellMode;
volatile std::sig_atomic_t restoreArmed = 0;

void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void RestoreTerminalAndDie(int signal) {
  if (restoreArmed) {
    WriteToTerminal(restoreBytes);
    ::tcsetattr(STDOUT_FILENO, TCSANOW, &shellMode);
  }
  // The handler was installed to reset itself, so this ends the process
  // with the signal's own status.
  std::raise(signal);
}

int CollectRestoreByte(int c) {
  restoreBytes += static_cast<char>(c);
  return c;
}

bool AppendCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return false;
  tputs(value, 1, CollectRestoreByte);
  return true;
}

void PrepareRestoreBytes() {
  // CAN first: it ends any escape sequence that the signal cut short.
  restoreBytes = "\x18";
  restoreBytes += kBracketedPasteOff;
  AppendCapability("sgr0");
  AppendCapability("cnorm");
  AppendCapability("rmkx");
  if (!AppendCapability("rmcup")) AppendCapability("clear");
}

// The interface speaks UTF-8; a locale that does not is overridden for
// the character type only.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Raw keys, except that Ctrl+C still interrupts (and so gives the terminal
// back through the signal handler); suspend and quit keys stay off.
void KeepOnlyTheInterruptKey() {
  termios mode;
  if (::tcgetattr(STDOUT_FILENO, &mode) != 0) return;
  mode.c_lflag |= ISIG;
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  ::tcsetattr(STDOUT_FILENO, TCSANOW, &mode);
  def_prog_mode();
}

class CursesTerminal final : public TerminalPlatform, Display, Keyboard, Clock {
 public:
  CursesTerminal();
  ~CursesTerminal() override;

  Platform& platform() override { return platform_; }

  void Show(const ScreenImage& image) override;
  void SetCursorVisible(bool visible) override;
  void Reset() override;

  bool KeyPressed() override;
  bool KeyLeftOver() override;
  KeyCode ReadKey() override;

  TimeOfDay Now() override;

 private:
  void InstallSignalHandlers();
  void RestoreSignalHandlers();
  void SetUpColours();

  bool TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }
  void DrawCell(int index, Cell cell);
  void DrawNotice();
  void Redraw();

  void Accept(int status, wint_t value);
  void TakeWaitingInput();
  void WaitForInput(SteadyClock::time_point until);
  void RunDueTick();

  SCREEN* screen_ = nullptr;
  struct sigaction previousActions_[std::size(kSignals)] = {};
  struct sigaction previousFileSizeAction_ = {};
  int colours_ = 0, pairs_ = 0;

  // What the terminal shows (valid once drawn) and the last image given,
  // kept to draw again after a resize.
  ScreenImage shown_{}, last_{};
  bool shownValid_ = false, haveImage_ = false, noticeShown_ = false;

  // Stamps the keys that the decoder has just queued with the time they
  // were taken from the terminal.
  void StampNewKeys();

  std::deque<KeyCode> pending_;
  std::deque<SteadyClock::time_point> arrivals_;  // of each pending key
  SteadyClock::time_point lastKeyArrival_{};     // of the key read last
  PasteMarks pasteMarks_{};
  KeyDecoder decoder_{pasteMarks_};
  SteadyClock::time_point nextTick_;

  Platform platform_{*this, *this, *this};
};

CursesTerminal::CursesTerminal() {
  ::tcgetattr(STDOUT_FILENO, &shellMode);
  UseUtf8Locale();
  // Installed before curses starts, so that it leaves these signals to us.
  InstallSignalHandlers();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RestoreSignalHandlers();
    std::fputs("rymbar: terminál nelze ovládat\n", stderr);
    std::exit(1);
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  KeepOnlyTheInterruptKey();
  SetUpColours();
  pasteMarks_ = DefineKeySequences();
  decoder_ = KeyDecoder(pasteMarks_);
  // Curses would hold back a screen update while input waits, and so stop
  // the clock for the whole of a long paste.
  typeahead(-1);
  WriteToTerminal(kBracketedPasteOn);
  PrepareRestoreBytes();
  restoreArmed = 1;
  nextTick_ = SteadyClock::now() + kTickPeriod;
}

CursesTerminal::~CursesTerminal() {
  BindPlatform(nullptr);
  restoreArmed = 0;
  WriteToTerminal(kBracketedPasteOff);
  endwin();
  delscreen(screen_);
  RestoreSignalHandlers();
}

void CursesTerminal::InstallSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = RestoreTerminalAndDie;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    ::sigaction(kSignals[i], &action, &previousActions_[i]);
  // A write past the file-size limit then fails (EFBIG) like any other
  // failed write, instead of killing the program mid-save.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &previousFileSizeAction_);
}

void CursesTerminal::RestoreSignalHandlers() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    ::sigaction(kSignals[i], &previousActions_[i], nullptr);
  ::sigaction(SIGXFSZ, &previousFileSizeAction_, nullptr);
}

void CursesTerminal::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  colours_ = COLORS;
  pairs_ = COLOR_PAIRS;
  for (int attribute = 0; attribute < 128; ++attribute) {
    const CellStyle style = StyleOfAttribute(static_cast<std::uint8_t>(attribute), colours_, pairs_);
    if (style.pair > 0) init_pair(style.pair, style.foreground, style.background);
  }
}

void CursesTerminal::DrawCell(int index, Cell cell) {
  const CellStyle style = StyleOfAttribute(cell.attribute, colours_, pairs_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  const wchar_t text[2] = {static_cast<wchar_t>(Cp852Glyph(cell.character)), L'\0'};
  cchar_t shown;
  setcchar(&shown, text, attributes, style.pair, nullptr);
  // The bottom right cell reports an error (the cursor cannot move past
  // it) but is drawn all the same.
  mvwadd_wch(stdscr, index / kScreenColumns, index % kScreenColumns, &shown);
}

void CursesTerminal::Show(const ScreenImage& image) {
  last_ = image;
  haveImage_ = true;
  if (TooSmall()) {
    if (!noticeShown_) DrawNotice();
    return;
  }
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
    const Cell cell = image[i];
    if (!shownValid_ || shown_[i].character != cell.character || shown_[i].attribute != cell.attribute)
      DrawCell(i, cell);
  }
  shown_ = image;
  shownValid_ = true;
  wrefresh(stdscr);
}

// The notice, broken into lines at spaces to fit the terminal's width.
void CursesTerminal::DrawNotice() {
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  const std::size_t width = COLS > 0 ? static_cast<std::size_t>(COLS) : 1;
  std::wstring_view rest = kTooSmallNotice;
  for (int row = 0; row < LINES && !rest.empty(); ++row) {
    std::size_t length = std::min(rest.size(), width);
    if (length < rest.size()) {
      const std::size_t space = rest.rfind(L' ', length);
      if (space != std::wstring_view::npos && space > 0) length = space;
    }
    mvwaddnwstr(stdscr, row, 0, rest.data(), static_cast<int>(length));
    rest.remove_prefix(length);
    while (!rest.empty() && rest.front() == L' ') rest.remove_prefix(1);
  }
  wrefresh(stdscr);
  noticeShown_ = true;
  shownValid_ = false;
}

// After a resize nothing on the terminal can be trusted: clear it and
// draw the last image (or the notice) anew.
void CursesTerminal::Redraw() {
  clearok(stdscr, TRUE);
  werase(stdscr);
  shownValid_ = false;
  noticeShown_ = false;
  if (haveImage_)
    Show(last_);
  else
    wrefresh(stdscr);
}

void CursesTerminal::SetCursorVisible(bool visible) {
  curs_set(visible ? 1 : 0);
  wrefresh(stdscr);
}

void CursesTerminal::Reset() {
  wattrset(stdscr, A_NORMAL);
  wclear(stdscr);
  wrefresh(stdscr);
  shownValid_ = false;
}

void CursesTerminal::Accept(int status, wint_t value) {
  const bool isKeyCode = status == KEY_CODE_YES;
  if (isKeyCode && static_cast<int>(value) == KEY_RESIZE) {
    Redraw();
    return;
  }
  decoder_.Take(isKeyCode, static_cast<std::uint32_t>(value), pending_);
  StampNewKeys();
}

void CursesTerminal::StampNewKeys() {
  const auto now = SteadyClock::now();
  while (arrivals_.size() < pending_.size()) arrivals_.push_back(now);
}

// What is waiting, up to a bounded amount; the rest stays with the
// terminal for the next call.
void CursesTerminal::TakeWaitingInput() {
  wtimeout(stdscr, 0);
  wint_t value;
  for (int taken = 0; taken < kInputsPerRead && pending_.size() < kMostKeysQueued; ++taken) {
    const int status = wget_wch(stdscr, &value);
    if (status == ERR) {
      decoder_.Pause(pending_);
      StampNewKeys();
      return;
    }
    Accept(status, value);
  }
}

void CursesTerminal::WaitForInput(SteadyClock::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - SteadyClock::now());
  wtimeout(stdscr, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
  wint_t value;
  const int status = wget_wch(stdscr, &value);
  if (status == ERR) return;
  Accept(status, value);
  TakeWaitingInput();
}

// One tick at most: a backlog (after the process was stopped, say) is
// dropped rather than replayed.
void CursesTerminal::RunDueTick() {
  const auto now = SteadyClock::now();
  if (now < nextTick_) return;
  nextTick_ += kTickPeriod;
  if (nextTick_ <= now) nextTick_ = now + kTickPeriod;
  RunTick();
}

bool CursesTerminal::KeyPressed() {
  RunDueTick();
  TakeWaitingInput();
  // A paste is text: it never counts as a key left waiting.
  return !pending_.empty() && !IsPastedText(pending_.front());
}

bool CursesTerminal::KeyLeftOver() {
  if (!KeyPressed()) return false;
  // Keys of one burst are taken from the terminal at one go, or a few
  // milliseconds apart when a slow link splits it; a key the program found
  // only after a search or a drawing had kept it busy came later.
  return arrivals_.front() - lastKeyArrival_ > kBurstGap;
}

KeyCode CursesTerminal::ReadKey() {
  TakeWaitingInput();
  if (pending_.empty()) {
    // The program is about to wait: let the screen catch up at once.
    RunTick();
    nextTick_ = SteadyClock::now() + kTickPeriod;
  }
  while (pending_.empty()) {
    WaitForInput(nextTick_);
    RunDueTick();
  }
  const KeyCode key = pending_.front();
  pending_.pop_front();
  lastKeyArrival_ = arrivals_.front();
  arrivals_.pop_front();
  return key;
}

TimeOfDay CursesTerminal::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

bool TerminalPlatform::CanDrive(std::string& why) {
  if (!::isatty(STDIN_FILENO)) {
    why = "standardní vstup není terminál";
    return false;
  }
  if (!::isatty(STDOUT_FILENO)) {
    why = "standardní výstup není terminál";
    return false;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    why = "proměnná TERM není nastavena";
    return false;
  }
  const std::string unusable = "terminál typu \"" + std::string(type) + "\" je neznámý nebo jej nelze ovládat";
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    why = error == -1 ? "nelze najít databázi terminfo" : unusable;
    return false;
  }
  // A full screen needs cursor addressing: "dumb" and printing terminals
  // are known to terminfo but lack it.
  const char* address = tigetstr("cup");
  const bool addressable = address != nullptr && address != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!addressable) why = unusable;
  return addressable;
}

std::unique_ptr<TerminalPlatform> TerminalPlatform::Start() {
  auto terminal = std::make_unique<CursesTerminal>();
  BindPlatform(&terminal->platform());
  return terminal;
}

}  // namespace platform
