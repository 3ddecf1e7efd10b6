// SPDX-License-Identifier: GPL-2.0-or-later
#include "vterm_session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/cp852.hpp"

namespace e2e {

namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Long enough for the program to tell a lone Esc from a key sequence.
constexpr milliseconds kEscapeSettle{100};
// The pause WaitFor makes between its two checks of a condition.
constexpr milliseconds kSettlePause{5};

// ANSI and PC numbering swap red with blue and yellow with cyan; bit 3, brightness, is the same in
// both. Bright red, ANSI 9, has low bits 1, which map to 4, and adding 8 gives 12.
int PcColourOfAnsi(int index) {
  static constexpr std::array<int, 8> kPcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPcOfAnsi[index & 7] + (index & 8);
}

// The default test comes first, so a default colour is never reported by its number. Palette
// entries from 16 up and RGB colours have no PC number and give kOtherColour.
int PcColour(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16)
    return PcColourOfAnsi(colour.indexed.idx);
  return kOtherColour;
}

// Gives an empty string if the file cannot be opened, for instance once the process is gone.
// Callers take that as "not known".
std::string ReadProcFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// Bytes the program has read so far (from the terminal and from files).
std::optional<unsigned long long> BytesRead(pid_t pid) {
  const std::string io = ReadProcFile(pid, "io");
  const auto at = io.find("rchar:");
  // Without the counter Send cannot tell what was read, and it stops waiting for that.
  if (at == std::string::npos) return std::nullopt;
  return std::stoull(io.substr(at + 6));
}

// Takes over the test runner's environment except for what would change the outcome. An unset
// `term` leaves TERM out altogether, and the locale is fixed so that the program's text is UTF-8
// on any host.
std::vector<std::string> ChildEnvironment(const std::optional<std::string>& term) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    // A stale size in LINES or COLUMNS would override the terminal's own.
    if (variable.starts_with("TERM=") || variable.starts_with("LINES=") ||
        variable.starts_with("COLUMNS=") || variable.starts_with("LC_ALL="))
      continue;
    environment.emplace_back(variable);
  }
  if (term) environment.push_back("TERM=" + *term);
  environment.push_back("LC_ALL=C.UTF-8");
  return environment;
}

std::string Printable(std::string_view bytes) {
  std::string shown;
  for (char ch : bytes) {
    // Where char is signed, the bytes of UTF-8 letters would be negative and count as control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte == 127) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += ch;
    }
  }
  return shown;
}

}  // namespace

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rymbar-e2e-XXXXXX").string();
  // mkdtemp writes the chosen name over the Xs in place, so the path is taken from `pattern` only
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  // The overload with an error code does not throw on a failed removal, as a destructor must not.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Sets up the emulator first, then the terminal pair, then the child. The callbacks get `this`, so
// the session must stay at one address while the emulator lives.
VTermSession::VTermSession(const SessionOptions& options)
    : rows_(options.rows), columns_(options.columns) {
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, OnEmulatorOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer, not a copy of the table.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = OnTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is made before the fork.
  std::vector<std::string> environment = ChildEnvironment(options.term);
  std::vector<char*> envp;
  // These pointers lead into the strings of `environment`, which must not change or go before
  // execve.
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program = options.program;
  const std::string directory = options.directory.string();
  char* argv[] = {program.data(), nullptr};
  winsize size{static_cast<unsigned short>(rows_), static_cast<unsigned short>(columns_), 0, 0};

  int slave = -1;
  // The size is set before the child exists, so the program finds it right at its start. The modes
  // are read next, also before the fork, so that they are those the program found.
  if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  ::tcgetattr(slave, &modesAtStart_);
  const rlimit noCore{0, 0};
  std::optional<rlimit> fileSize;
  if (options.fileSizeLimit) fileSize = rlimit{*options.fileSizeLimit, *options.fileSizeLimit};
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // login_tty makes the slave side the controlling terminal and the standard streams, so that keys
  // can raise signals. The child leaves by _exit, which skips the exit handlers and buffers copied
  // from the test. The parent closes its own slave end, or the master would never report that the
  // program has gone.
  if (pid_ == 0) {
    ::close(master_);
    // A signal that dumps core (SIGQUIT) leaves no core file behind.
    if (::login_tty(slave) != 0 || ::setrlimit(RLIMIT_CORE, &noCore) != 0) ::_exit(126);
    if (fileSize && ::setrlimit(RLIMIT_FSIZE, &*fileSize) != 0) ::_exit(126);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::close(slave);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// Reap comes first so that a process already collected is not killed by its old number. The
// blocking waitpid after the kill leaves no zombie.
VTermSession::~VTermSession() {
  Reap();
  if (!exitCode_) {
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  ::close(master_);
  vterm_free(vt_);
}

// Called by the emulator while Pump feeds it output. The "ever used" flag is only ever switched
// on.
int VTermSession::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* session = static_cast<VTermSession*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) {
    session->altScreen_ = value->boolean;
    session->altScreenEverUsed_ = session->altScreenEverUsed_ || value->boolean;
  } else if (prop == VTERM_PROP_CURSORVISIBLE) {
    session->cursorVisible_ = value->boolean;
  }
  return 1;
}

// Encoded keys and the emulator's answers to queries share this buffer, so whoever causes output
// must empty it before the next use.
void VTermSession::OnEmulatorOutput(const char* bytes, std::size_t length, void* user) {
  static_cast<VTermSession*>(user)->encoded_.append(bytes, length);
}

// Waits up to `timeout` for output, then reads all there is and passes it both to the log and to
// the emulator. The screen moves on only through this method, so every wait has to come back to
// it.
void VTermSession::Pump(milliseconds timeout) {
  if (closed_) {
    // A closed terminal would make poll return at once. The short sleep keeps a waiting loop from
    // spinning.
    std::this_thread::sleep_for(std::min(timeout, milliseconds(10)));
    return;
  }
  pollfd ready{master_, POLLIN, 0};
  if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    closed_ = true;  // EIO: the program and all that shared its terminal have gone
    break;
  }
  // The emulator's answers to the program's queries, if it asked any.
  if (!encoded_.empty()) {
    // Taken out before writing, because WriteToProgram may call Pump again and would then send the
    // same answers twice.
    const std::string answers = std::move(encoded_);
    encoded_.clear();
    WriteToProgram(answers);
  }
}

// Does not block, and may be called again after the exit was seen. Death by signal 9 is stored as
// 137.
void VTermSession::Reap() {
  if (exitCode_) return;
  int status;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void VTermSession::WriteToProgram(std::string_view bytes) {
  while (!bytes.empty() && !closed_) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The terminal's input is full. Reading the output meanwhile lets a program that is itself
      // stuck on writing go on and take its input.
      Pump(milliseconds(10));
    } else {
      return;
    }
  }
}

// Asleep in poll or select (curses waiting for a key) with nothing left
// unread on its terminal.
bool VTermSession::WaitingForInput() const {
  const std::string stat = ReadProcFile(pid_, "stat");
  // The line reads like "123 (name) S ...", and the name may itself hold spaces or brackets. So
  // the last bracket is sought, and the state letter stands two places after it.
  const auto end = stat.rfind(')');
  if (end == std::string::npos || end + 2 >= stat.size() || stat[end + 2] != 'S') return false;
  const std::string wchan = ReadProcFile(pid_, "wchan");
  // Some kernels hide the wait channel. Then the sleeping state and the empty input have to decide
  // alone.
  const bool known = !wchan.empty() && wchan != "0";
  if (known && wchan.find("poll") == std::string::npos && wchan.find("select") == std::string::npos)
    return false;
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) return false;
  // Unread input can be counted only from the slave side; O_NOCTTY keeps it from becoming the
  // test's own controlling terminal.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) return false;
  int unread = 0;
  const bool ok = ::ioctl(slave, FIONREAD, &unread) == 0;
  ::close(slave);
  return ok && unread == 0;
}

void VTermSession::SendRaw(std::string_view bytes) { WriteToProgram(bytes); }

// Returns when the program has taken the bytes and waits again, so a test may check the screen
// next. The counter is read before the write: at 5000, a two-byte letter needs 5002. Reads from
// files count as well, hence the further check that no input is left.
void VTermSession::Send(std::string_view bytes) {
  const auto before = BytesRead(pid_);
  WriteToProgram(bytes);
  const bool taken = WaitFor([&] {
    Reap();
    if (exitCode_ || !before) return true;
    const auto now = BytesRead(pid_);
    return !now || (*now >= *before + bytes.size() && WaitingForInput());
  });
  if (!taken) ADD_FAILURE() << "the program did not take \"" << Printable(bytes) << "\"\n" << ScreenText();
  // The condition never holds, so this only reads output for the whole time. A key sent sooner
  // could be taken together with the Esc as one sequence.
  if (bytes == "\x1b") WaitFor([] { return false; }, kEscapeSettle);
}

void VTermSession::SendEncoded() {
  // Emptied before Send, whose waiting calls Pump; that would send anything left here a second
  // time.
  const std::string bytes = std::move(encoded_);
  encoded_.clear();
  Send(bytes);
}

void VTermSession::Press(Key key) {
  VTermKey code = VTERM_KEY_NONE;
  VTermModifier modifier = VTERM_MOD_NONE;
  switch (key) {
    case Key::Enter: code = VTERM_KEY_ENTER; break;
    case Key::Esc: code = VTERM_KEY_ESCAPE; break;
    case Key::Tab: code = VTERM_KEY_TAB; break;
    case Key::ShiftTab: code = VTERM_KEY_TAB; modifier = VTERM_MOD_SHIFT; break;
    case Key::Backspace: code = VTERM_KEY_BACKSPACE; break;
    case Key::Up: code = VTERM_KEY_UP; break;
    case Key::Down: code = VTERM_KEY_DOWN; break;
    case Key::Left: code = VTERM_KEY_LEFT; break;
    case Key::Right: code = VTERM_KEY_RIGHT; break;
    case Key::Home: code = VTERM_KEY_HOME; break;
  }
  // The emulator picks the bytes by the modes the program has set, as a real terminal does.
  vterm_keyboard_key(vt_, code, modifier);
  SendEncoded();
}

void VTermSession::PressF(int number) {
  vterm_keyboard_key(vt_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(number)), VTERM_MOD_NONE);
  SendEncoded();
}

// Sends one character at a time and waits until each is taken, unlike Paste, which sends the whole
// text at once. The loop relies on DecodeUtf8 moving `pos` on.
void VTermSession::Type(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto c = platform::DecodeUtf8(utf8, pos);
    if (!c) throw std::invalid_argument("Type: not UTF-8");
    vterm_keyboard_unichar(vt_, *c, VTERM_MOD_NONE);
    SendEncoded();
  }
}

void VTermSession::PressAlt(char32_t c) {
  vterm_keyboard_unichar(vt_, c, VTERM_MOD_ALT);
  SendEncoded();
}

// Pastes the text, then goes on with filler while `more` holds. `limit` counts the opening mark
// and the text too, and false means that time ran out.
bool VTermSession::PasteFlood(std::string_view utf8, char filler, const std::function<bool()>& more,
                              std::size_t limit, milliseconds timeout) {
  const auto deadline = SteadyClock::now() + timeout;
  encoded_.clear();
  vterm_keyboard_start_paste(vt_);
  std::string pending = std::move(encoded_) + std::string(utf8);
  encoded_.clear();
  const std::string chunk(4096, filler);
  std::size_t written = 0;
  bool timedOut = false;
  while (!closed_) {
    if (pending.empty()) {
      if (!more() || written >= limit) break;
      if (SteadyClock::now() >= deadline) {
        timedOut = true;
        break;
      }
      // The last piece is cut to fit: with a limit of 5000 and 4106 bytes written, 894 go out.
      pending = chunk.substr(0, std::min(chunk.size(), limit - written));
    }
    const ssize_t n = ::write(master_, pending.data(), pending.size());
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      pending.erase(0, static_cast<std::size_t>(n));
      Pump(milliseconds(0));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    // Full: read what the program drew meanwhile, then go on as soon as
    // there is room again.
    pollfd ready{master_, POLLIN | POLLOUT, 0};
    ::poll(&ready, 1, 20);
    if (ready.revents & POLLIN) Pump(milliseconds(0));
  }
  // The paste is closed after a timeout as well, so that later keys are not taken for pasted text.
  vterm_keyboard_end_paste(vt_);
  SendEncoded();
  return !timedOut;
}

std::optional<termios> VTermSession::Modes() const {
  termios modes{};
  // On the master side this gives the terminal's own modes.
  if (::tcgetattr(master_, &modes) != 0) return std::nullopt;
  return modes;
}

void VTermSession::Paste(std::string_view utf8) {
  vterm_keyboard_start_paste(vt_);
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto c = platform::DecodeUtf8(utf8, pos);
    if (!c) throw std::invalid_argument("Paste: not UTF-8");
    vterm_keyboard_unichar(vt_, *c, VTERM_MOD_NONE);
  }
  vterm_keyboard_end_paste(vt_);
  SendEncoded();
}

void VTermSession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator changes first, to be ready for the redraw that the new terminal size sets off in
  // the program.
  vterm_set_size(vt_, rows, columns);
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void VTermSession::Signal(int signal) { ::kill(pid_, signal); }

// The screen is complete: the program has gone, or waits for input with
// everything it wrote read. A screen is written in several pieces, and a
// condition met halfway through one would let a test see half a frame.
bool VTermSession::Settled() {
  if (closed_) return true;
  pollfd ready{master_, POLLIN, 0};
  return ::poll(&ready, 1, 0) == 0 && WaitingForInput();
}

// The condition is checked at least once, even with no time left. Waiting goes in slices of at
// most 20 ms, because an exit or a return to sleep may bring no output that would wake poll.
bool VTermSession::WaitFor(const std::function<bool()>& condition, milliseconds timeout) {
  const auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    if (condition() && Settled()) {
      // Once more after a pause, for bytes that were still on their way.
      Pump(kSettlePause);
      if (condition() && Settled()) return true;
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) return false;
    Pump(std::min(left, milliseconds(20)));
  }
}

bool VTermSession::WaitForText(std::string_view utf8, milliseconds timeout) {
  return WaitFor([&] { return ScreenText().find(utf8) != std::string::npos; }, timeout);
}

bool VTermSession::EnterMainMenu() {
  if (!WaitFor([&] { return RowText(25).starts_with(kAboutStatus); })) return false;
  Press(Key::Enter);
  return WaitFor([&] { return RowText(25).starts_with(kMenuStatus); });
}

// Empty both when the question does not appear and when the program does not end in time.
std::optional<int> VTermSession::QuitFromMainMenu() {
  PressF(10);
  if (!WaitForText("Opravdu skončit (A/N)?")) return std::nullopt;
  Type("A");
  return WaitForExit();
}

std::optional<int> VTermSession::WaitForExit(milliseconds timeout) {
  // The exit and every byte written before it.
  WaitFor([&] {
    Reap();
    return exitCode_ && closed_;
  }, timeout);
  // Output can still be unread when the process is gone, so an exit code counts only once the
  // terminal is closed too.
  return closed_ ? exitCode_ : std::nullopt;
}

// Columns and rows count from 1, and `length` is in cells, not bytes. Cells past the right edge
// are left out, and empty ones give a space so that columns keep their place.
std::string VTermSession::TextAt(int column, int row, int length) const {
  std::string text;
  for (int x = column - 1; x < column - 1 + length && x < columns_; ++x) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, x}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // right half of a wide character
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      platform::AppendUtf8(text, cell.chars[i]);
  }
  return text;
}

std::string VTermSession::RowText(int row) const { return TextAt(1, row, columns_); }

std::string VTermSession::ScreenText() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += RowText(row) + "\n";
  return text;
}

CellColours VTermSession::ColoursAt(int column, int row) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return {PcColour(cell.fg, true), PcColour(cell.bg, false), cell.attrs.bold != 0,
          cell.attrs.blink != 0, cell.attrs.reverse != 0};
}

// The emulator writes a paste mark only if the program asked for bracketed paste, so any bytes
// mean "on". They are dropped, not sent.
bool VTermSession::BracketedPaste() {
  encoded_.clear();
  vterm_keyboard_start_paste(vt_);
  const bool on = !encoded_.empty();
  vterm_keyboard_end_paste(vt_);
  encoded_.clear();
  return on;
}

// Looks at the attributes the next character would get, not at those of cells already drawn.
bool VTermSession::PenIsDefault() const {
  VTermState* state = vterm_obtain_state(vt_);
  VTermValue value;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_BG(&value.color)) return false;
  for (VTermAttr attribute : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
    vterm_state_get_penattr(state, attribute, &value);
    if (value.boolean) return false;
  }
  return true;
}

}  // namespace e2e
