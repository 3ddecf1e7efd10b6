// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_keys.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace platform {
namespace {

// A curses screen of the named terminal type on /dev/null, with keypad
// decoding on, for as long as the object lives.
class CursesScreen {
 public:
  // Members are initialised in the order they are declared, so both streams are open before
  // newterm gets them. If either is missing, newterm is not called. keypad waits for a screen
  // because stdscr is only set up by newterm.
  explicit CursesScreen(const char* type)
      : output_(std::fopen("/dev/null", "w")), input_(std::fopen("/dev/null", "r")),
        screen_(output_ && input_ ? newterm(type, output_, input_) : nullptr) {
    if (screen_) keypad(stdscr, TRUE);
  }
  // endwin may still write to the output stream, so the screen is shut down and freed before the
  // streams are closed.
  ~CursesScreen() {
    if (screen_) {
      endwin();
      delscreen(screen_);
    }
    if (input_) std::fclose(input_);
    if (output_) std::fclose(output_);
  }
  // A copy would free the same screen and close the same streams a second time.
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;
  // newterm also gives null when the system has no description of the terminal type, so a test
  // must ask this before it defines or looks up keys.
  bool Ready() const { return screen_ != nullptr; }

 private:
  std::FILE* output_;
  std::FILE* input_;
  SCREEN* screen_;
};

TEST(TerminalKeys, KeysBecomeThePcKeyCodes) {
  struct Case {
    // Key codes and characters overlap in number: KEY_UP is 259, which is also the character ă.
    // The value alone cannot tell which was meant.
    bool isKeyCode;
    std::uint32_t value;
    std::optional<KeyCode> key;
  };
  // Keys without a character become 256 plus their PC scan code: F1 has 59 and gives 315, Up has
  // 72 and gives 328. Characters become their code page 852 byte, so ě gives 216. No value means
  // that the input is no key.
  const Case cases[] = {
      {true, static_cast<std::uint32_t>(KEY_F(1)), 315},
      {true, static_cast<std::uint32_t>(KEY_F(5)), 319},
      {true, static_cast<std::uint32_t>(KEY_F(10)), 324},
      {true, static_cast<std::uint32_t>(KEY_F(11)), std::nullopt},
      {true, KEY_UP, 328},
      {true, KEY_LEFT, 331},
      {true, KEY_RIGHT, 333},
      {true, KEY_DOWN, 336},
      {true, KEY_BTAB, 271},
      {true, KEY_ENTER, 13},
      {true, KEY_BACKSPACE, 8},
      {true, KEY_HOME, 327},
      {true, KEY_END, 335},
      {true, KEY_PPAGE, 329},
      {true, KEY_NPAGE, 337},
      {true, KEY_IC, 338},
      {true, KEY_DC, 339},
      {true, KEY_SLEFT, std::nullopt},
      {true, KEY_RESIZE, std::nullopt},
      {false, '\r', 13},
      {false, '\n', 13},
      {false, 127, 8},
      {false, 8, 8},
      {false, '\t', 9},
      {false, 27, 27},
      {false, ' ', 32},
      {false, 'a', 97},
      {false, 0, std::nullopt},
      {false, U'ě', 216},
      {false, U'Ř', 252},
      {false, U'ß', 225},
      {false, U'€', std::nullopt},
      {false, 0x9B, std::nullopt},  // a C1 control, not code page 852's ť
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyFromTerminal(c.isKeyCode, c.value), c.key) << c.isKeyCode << " " << c.value;
}

// One input of the decoder: a curses key code, or a character.
struct Input {
  bool isKeyCode;
  std::uint32_t value;
};
// Codes above KEY_MAX cannot be mistaken for one of curses' own keys.
constexpr PasteMarks kMarks{KEY_MAX + 1, KEY_MAX + 2};
constexpr Input kPasteBegin{true, KEY_MAX + 1}, kPasteEnd{true, KEY_MAX + 2}, kPause{true, 0};

// Each input is a whole Unicode character, as the terminal delivers it; turning it into code page
// 852 is left to the decoder.
std::vector<Input> Chars(std::u32string_view text) {
  std::vector<Input> inputs;
  for (char32_t c : text) inputs.push_back({false, c});
  return inputs;
}

// kPause stands for "nothing more is waiting".
std::vector<KeyCode> Decode(std::initializer_list<std::vector<Input>> parts) {
  // One decoder takes all the parts, so a held Esc or an open paste carries over from one part to
  // the next.
  KeyDecoder decoder(kMarks);
  std::deque<KeyCode> keys;
  for (const auto& part : parts)
    for (const Input& input : part) {
      if (input.isKeyCode && input.value == 0)
        decoder.Pause(keys);
      else
        decoder.Take(input.isKeyCode, input.value, keys);
    }
  return {keys.begin(), keys.end()};
}

// The parameter is unsigned because a byte such as 0xA1 in a signed char would be negative, and
// its sign bits would spill over the flag that marks pasted text.
KeyCode Pasted(unsigned char c) { return static_cast<KeyCode>(kPastedText | c); }

TEST(TerminalKeys, EscAndTheCharacterAfterItAreOneAltKey) {
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    std::vector<KeyCode> keys;
  };
  // An Esc is held until the next input or a pause decides what it was. With t it becomes 276, 256
  // plus the scan code 20. After Esc and [, everything up to the final letter is swallowed: in
  // "[1;5D" the D ends the sequence, and the x after it is typed as usual. After Esc and O a
  // single character is swallowed.
  const Case cases[] = {
      {"Alt+t is ignored by every loop: a code of its own", {{false, 27}, {false, 't'}, {false, 'a'}},
       {276, 'a'}},
      {"Alt+Shift+T is the same key", {{false, 27}, {false, 'T'}}, {276}},
      {"Alt with a digit", {{false, 27}, {false, '2'}}, {377}},
      {"Alt with a character that has no Alt code is no key", {{false, 27}, {false, U'č'}}, {}},
      {"a lone Esc is Esc once nothing more waits", {{false, 27}, kPause, {false, 't'}}, {27, 't'}},
      {"Esc Esc is two Escs", {{false, 27}, {false, 27}, kPause}, {27, 27}},
      {"Esc then Enter", {{false, 27}, {false, 13}}, {27, 13}},
      {"Alt with a cursor key is no key", {{false, 27}, {true, KEY_UP}, {false, 'a'}}, {'a'}},
      {"an unknown control sequence types nothing",
       {{false, 27}, {false, '['}, {false, '1'}, {false, ';'}, {false, '5'}, {false, 'D'}, {false, 'x'}},
       {'x'}},
      {"an unknown single-shift key types nothing", {{false, 27}, {false, 'O'}, {false, 'M'}, {false, 'x'}},
       {'x'}},
      {"a sequence cut short ends at the pause", {{false, 27}, {false, '['}, kPause, {false, '2'}}, {'2'}},
      {"an Esc before a paste is Esc", {{false, 27}, kPasteBegin, {false, 'a'}, kPasteEnd}, {27, Pasted('a')}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode({c.inputs}), c.keys) << c.name;
}

TEST(TerminalKeys, APasteIsTextCutAtItsFirstLineBreak) {
  std::vector<KeyCode> hrad;
  // The two escapes are í (0xA1) and á (0xA0) in code page 852, the bytes that the Unicode text
  // below must turn into.
  for (unsigned char c : std::string("hradn\xA1-z\xA0mek2")) hrad.push_back(Pasted(c));
  EXPECT_EQ(Decode({{kPasteBegin}, Chars(U"hradní-zámek2"), {kPasteEnd}}), hrad)
      << "no key map, code page 852";
  // After the line break c and d are dropped, but the paste stays open until its end mark. Only
  // then does e arrive as a typed key, without the flag.
  EXPECT_EQ(Decode({{kPasteBegin}, Chars(U"ab\ncd"), {kPasteEnd}, Chars(U"e")}),
            (std::vector<KeyCode>{Pasted('a'), Pasted('b'), 'e'}))
      << "the line break ends the paste, not the typing after it";
  EXPECT_EQ(Decode({{kPasteBegin}, Chars(U"a\rb"), {kPasteEnd}}), std::vector<KeyCode>{Pasted('a')});
  EXPECT_EQ(Decode({{kPasteBegin}, Chars(U"a\tb\x1b\x7f\x9b€c "), {{true, KEY_UP}}, {kPasteEnd}}),
            (std::vector<KeyCode>{Pasted('a'), Pasted('b'), Pasted('c'), Pasted(' ')}))
      << "control characters, characters code page 852 lacks and keys are skipped";
  // Enter ends the text even when it comes as a key code, unlike the cursor key above, which is
  // merely skipped.
  EXPECT_EQ(Decode({{kPasteBegin}, Chars(U"a"), {{true, KEY_ENTER}}, Chars(U"b"), {kPasteEnd}}),
            std::vector<KeyCode>{Pasted('a')});
  // The first paste is cut before it has any text; that cut must not last into the second.
  EXPECT_EQ(Decode({{kPasteBegin}, Chars(U"\r"), {kPasteEnd}, {kPasteBegin}, Chars(U"x"), {kPasteEnd}}),
            std::vector<KeyCode>{Pasted('x')})
      << "each paste starts afresh";
}

// A paste of any size queues no more than the longest field takes.
TEST(TerminalKeys, AHugePasteKeepsOnlyWhatAFieldCanTake) {
  KeyDecoder decoder(kMarks);
  std::deque<KeyCode> keys;
  decoder.Take(true, kPasteBegin.value, keys);
  // Nothing takes keys from the queue here, so its size shows directly how much the decoder let
  // through.
  for (int i = 0; i < 1'000'000; ++i) decoder.Take(false, 'x', keys);
  EXPECT_EQ(keys.size(), kLongestPaste);
  decoder.Take(true, kPasteEnd.value, keys);
  // The end mark must still count after the limit is reached: y is typed outside the paste, so it
  // is queued beyond the limit.
  decoder.Take(false, 'y', keys);
  ASSERT_EQ(keys.size(), kLongestPaste + 1);
  EXPECT_EQ(keys.back(), 'y');
}

// The Linux console's entry has CSI Z only as an extended key, numbered
// right above KEY_MAX: without help it is no Shift+Tab, and a paste mark
// under that code would swallow it; rxvt gives Ctrl+Shift+Delete such a code.
TEST(TerminalKeys, ShiftTabAndPasteMarksKeepCodesOfTheirOwn) {
  for (const char* type : {"linux", "rxvt-unicode-256color", "xterm-256color"}) {
    SCOPED_TRACE(type);
    // Made anew in each round, so one type's screen and key definitions are gone before the next
    // type is set up.
    const CursesScreen screen(type);
    ASSERT_TRUE(screen.Ready());
    // The codes come from the call instead of being fixed, because the numbers right above KEY_MAX
    // may already belong to keys of this terminal.
    const PasteMarks marks = DefineKeySequences();
    // key_defined gives the code bound to a sequence, 0 if there is none and -1 if it is only the
    // start of longer ones, so equality also rules out a clash.
    EXPECT_EQ(key_defined("\x1b[Z"), KEY_BTAB);
    // Each mark's code stands for its own sequence and nothing else.
    auto sequences = [](int code) {
      std::vector<std::string> bound;
      // keybound returns the sequences of a code one by one, each in memory the caller must free,
      // and null after the last.
      for (int i = 0; char* sequence = keybound(code, i); ++i) {
        bound.emplace_back(sequence);
        std::free(sequence);
      }
      return bound;
    };
    // Comparing the whole list also fails if another key's sequence has the same code, which would
    // make that key open a paste.
    EXPECT_EQ(sequences(marks.begin), std::vector<std::string>{"\x1b[200~"});
    EXPECT_EQ(sequences(marks.end), std::vector<std::string>{"\x1b[201~"});
  }
}

// A terminal may send the cursor keys of either cursor mode (CSI A or
// SS3 A), whichever its description names: both are the same key, not an
// unknown sequence that types nothing.
TEST(TerminalKeys, CursorKeysOfEitherCursorModeAreKeys) {
  for (const char* type : {"linux", "rxvt-unicode-256color", "xterm-256color"}) {
    SCOPED_TRACE(type);
    const CursesScreen screen(type);
    ASSERT_TRUE(screen.Ready());
    // Called for its effect on the current screen; the marks it returns are not needed here.
    DefineKeySequences();
    // The first entry names its type and the rest are converted to it, as plain braces alone would
    // give the list no element type. A failure prints the sequence from its second character, so
    // no raw Esc reaches the terminal.
    for (const auto& [sequence, code] : {std::pair{"\x1b[A", KEY_UP}, {"\x1bOA", KEY_UP}, {"\x1b[B", KEY_DOWN},
                                         {"\x1bOB", KEY_DOWN}, {"\x1b[C", KEY_RIGHT}, {"\x1bOD", KEY_LEFT},
                                         {"\x1b[H", KEY_HOME}, {"\x1bOF", KEY_END}})
      EXPECT_EQ(key_defined(sequence), code) << &sequence[1];
  }
}

}  // namespace
}  // namespace platform
