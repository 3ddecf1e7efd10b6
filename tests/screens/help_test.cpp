// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/help_file.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "support/fake_platform.hpp"
#include "viewer_fixture.hpp"
#include "platform/files.hpp"
#include "support/temp_directory.hpp"

namespace {

using namespace console;

// Checks how F1 looks up a section of help.txt, turns its lines into coloured page cells and shows
// them. A test writes the file, PressF1 queues Esc and calls ShowHelp, and the assertions then
// read the shared page that is left filled after the viewer closes. The page, the text colours and
// HelpContext are globals, so the fixture resets the console and page before a test and some tests
// plant marker values to see what F1 changed. The last test reads the shipped file with a separate
// small reader and compares it with what F1 loads.
constexpr std::uint8_t kBlackOnGrey = 0x70;

class HelpTest : public ViewerFixture {
 protected:
  // ASSERT_TRUE needs a function returning void. A failed write ends this helper, not the test
  // that called it.
  static void WriteHelp(const std::string& bytes) { ASSERT_TRUE(platform::ReplaceFile("help.txt", bytes)); }

  // F1 in the given context, leaving the viewer with Esc; true when it opened.
  bool PressF1(std::uint8_t context) {
    HelpContext = context;
    // The count runs on through several calls in one test, so an opened viewer shows as growth
    // from this value, not as a nonzero count.
    const std::size_t before = fake_.KeysRead();
    // Esc has to be queued first, because ShowHelp returns only after the viewer it opens is left.
    fake_.Type({kEsc});
    pages::ShowHelp();
    EXPECT_EQ(HelpContext, context);
    return fake_.KeysRead() > before;
  }

  // Reads up to the first zero cell, which marks a cell never written, so a written space is kept
  // and " " differs from an empty string. The column bound is tested first, so a line filled to
  // the last column ends without a read past it.
  static std::string PageLineText(int line) {
    std::string text;
    for (int column = 0; column < pages::kPageColumns && pages::PageChar(column, line) != 0; ++column)
      text += static_cast<char>(pages::PageChar(column, line));
    return platform::Cp852ToUtf8(text);
  }
  static std::vector<std::string> PageLines() {
    std::vector<std::string> lines;
    for (int line = 0; line < pages::PageLineCount; ++line) lines.push_back(PageLineText(line));
    return lines;
  }

  TempDirectory workDirectory_;
};

// An empty vector in lines means the window opens without text, while nullopt means it does not
// open at all.
struct LookupCase {
  const char* name;
  const char* file;
  std::uint8_t context;
  std::optional<std::vector<std::string>> lines;  // nothing: no viewer
};

TEST_F(HelpTest, FindsTheSectionOfTheContextAndReadsItToItsEnd) {
  using Lines = std::vector<std::string>;
  // Context 10 fits the one-character header because ':' stands ten places after '0' in ASCII. The
  // code page 852 text is split before "ec", since a hex escape takes in all hex digits that
  // follow and would swallow both letters.
  const LookupCase cases[] = {
      {"first matching header counts", "x\n[2]\nfirst\n[END]\n[2]\nsecond\n[END]\n", 2, Lines{"first"}},
      {"context 10 is [:], never [10]", "[10]\nwrong\n[END]\n[:]\nten\n[END]\n", 10, Lines{"ten"}},
      {"blank before the header", " [2]\ntext\n[END]\n", 2, std::nullopt},
      {"blank after the header", "[2] \ntext\n[END]\n", 2, std::nullopt},
      {"header within a line", "see [2]\ntext\n[END]\n", 2, std::nullopt},
      {"empty file", "", 0, std::nullopt},
      {"end mark only in upper case, alone",
       "[2]\na\n[end]\n[END] \n[3]\nb\n[END]\nc\n", 2, Lines{"a", "[end]", "[END] ", "[3]", "b"}},
      {"section ends at the end of the file, last line shown", "[2]\na\nlast", 2, Lines{"a", "last"}},
      {"final line break adds no line", "[2]\na\nlast\r\n", 2, Lines{"a", "last"}},
      {"header as the last line: empty window", "[0]\n[2]", 2, Lines{}},
      {"section closed at once: empty window", "[2]\n[END]\nmore\n", 2, Lines{}},
      {"empty lines are one space", "[2]\n\na\n\n[END]\n", 2, Lines{" ", "a", " "}},
      {"line of UTF-8 decoded", "[2]\nNápověda: žluťoučký kůň\n[END]\n", 2,
       Lines{"Nápověda: žluťoučký kůň"}},
      {"byte-order mark before the header", "\xEF\xBB\xBF[2]\nžluť\n[END]\n", 2, Lines{"žluť"}},
      {"code page 852 that is also valid UTF-8 kept", "[2]\nv\xD8\xA7 b\xD8\xA7" "ec\n[END]\n", 2,
       Lines{"věž běžec"}},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHelp(c.file);
    pages::PageChar(5, 5) = 'x';
    const bool shown = PressF1(c.context);
    EXPECT_EQ(pages::PageChar(5, 5), 0) << "the page is cleared whenever the file opens";
    ASSERT_EQ(shown, c.lines.has_value());
    if (shown) {
      EXPECT_EQ(PageLines(), *c.lines);
    }
  }
}

// No help.txt is written here. The page cell, the line count and the foreground get values that a
// cleared page or a fresh F1 would overwrite.
TEST_F(HelpTest, AMissingFileChangesNothing) {
  pages::PageChar(0, 0) = 'x';
  pages::PageLineCount = 7;
  SetFore(3);
  EXPECT_FALSE(PressF1(2));
  EXPECT_EQ(pages::PageChar(0, 0), 'x');
  EXPECT_EQ(pages::PageLineCount, 7);
  EXPECT_EQ(TextColor.Fore, 3);
}

struct EscapeCase {
  const char* name;
  const char* section;  // lines of the section, before [END]
  std::vector<std::vector<std::uint8_t>> attributes;  // of each line's cells
};

TEST_F(HelpTest, ColourEscapesSetForegroundAndBackground) {
  // The first digit after # is the foreground and the second the background, of which three bits
  // are kept. For #9a that is foreground 9 and background 10, reduced to 2, so the cell is 0x29.
  // An escape cut short changes the foreground alone: #4 turns 0x70 into 0x74.
  const EscapeCase cases[] = {
      {"plain text is black on light grey", "ab", {{0x70, 0x70}}},
      {"digits and lower-case hex; background never blinks", "#4fA#9aB#ceC", {{0x74, 0x29, 0x6C}}},
      {"upper-case letters give 0", "#F4A#4FB", {{0x40, 0x04}}},
      {"light grey on black and back", "#70A#07B", {{0x07, 0x70}}},
      {"neither digit nor a-f: black on black", "#zzA", {{0x00}}},
      {"colours carry into the next lines", "#4fA\nB\n\nC", {{0x74}, {0x74}, {0x74}, {0x74}}},
      {"escape-only line takes no cell", "#1e\n\nA", {{}, {0x61}, {0x61}}},
      {"escape cut short after one digit", "A#4\nB", {{0x70}, {0x74}}},
      {"bare # at the end of a line", "A#\nB", {{0x70}, {0x70}}},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHelp(std::string("[2]\n") + c.section + "\n[END]\n");
    ASSERT_TRUE(PressF1(2));
    // Must stop the test on a mismatch, because the loop below takes its line numbers from the
    // expected list.
    ASSERT_EQ(pages::PageLineCount, c.attributes.size());
    for (std::size_t line = 0; line < c.attributes.size(); ++line) {
      const auto& expected = c.attributes[line];
      std::vector<std::uint8_t> actual;
      for (int column = 0; pages::PageChar(column, static_cast<int>(line)) != 0; ++column)
        actual.push_back(pages::PageAttr(column, static_cast<int>(line)));
      EXPECT_EQ(actual, expected) << "line " << line;
    }
  }
}

// The first section ends in red, so the second F1 would show red text if colours carried over from
// one call to the next. The caller's 15 on 1 differs from both.
TEST_F(HelpTest, EachF1StartsBlackOnGreyAndLeavesTheCallersColours) {
  WriteHelp("[2]\n#4fred\n[END]\n[7]\nplain\n[END]\n");
  SetFore(15);
  SetBack(1);
  ASSERT_TRUE(PressF1(2));
  EXPECT_EQ(TextColor.Fore, 15);
  EXPECT_EQ(TextColor.Back, 1);
  ASSERT_TRUE(PressF1(7));
  EXPECT_EQ(pages::PageAttr(0, 0), kBlackOnGrey);
}

TEST_F(HelpTest, ThePageHoldsAtMost100LinesOf80Cells) {
  std::string section = "[2]\n";
  // Both limits are exceeded: 150 lines against 100, and 90 characters against 80. The escape in
  // front takes no cell.
  for (int i = 0; i < 150; ++i) section += "#1f" + std::string(90, static_cast<char>('!' + i % 90)) + "\n";
  WriteHelp(section + "[END]\n");
  ASSERT_TRUE(PressF1(2));
  EXPECT_EQ(pages::PageLineCount, 100);
  EXPECT_EQ(pages::PageMaxColumn, 79);
  EXPECT_EQ(PageLineText(99), std::string(80, static_cast<char>('!' + 99 % 90)));
}

TEST_F(HelpTest, PageMaxColumnFollowsTheLongestLine) {
  struct Case {
    const char* section;
    // The index of the last cell, not a length: "abcdef" gives 5. Escapes do not count, so
    // "#07ab#70cd" has four cells and gives 3, and an empty line counts as its one space, giving
    // 0.
    int maxColumn;
  } cases[] = {{"abc\nabcdef\n\n#4f", 5}, {"\n#4f\n", 0}, {"a", 0}, {"#07ab#70cd", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    WriteHelp(std::string("[2]\n") + c.section + "\n[END]\n");
    ASSERT_TRUE(PressF1(2));
    EXPECT_EQ(pages::PageMaxColumn, c.maxColumn);
  }
}

TEST_F(HelpTest, TheViewerShowsTheSectionUnderTheViewersStatusLine) {
  WriteHelp("[2]\nHelp text\n[END]\n");
  HelpContext = 2;
  fake_.Type({kEsc});
  pages::ShowHelp();
  const auto& screen = fake_.ScreenAtKey(0);
  EXPECT_NE(platform::RowText(screen, 10).find(" Nápověda "), std::string::npos);
  EXPECT_NE(platform::RowText(screen, 11).find("Help text"), std::string::npos);
  EXPECT_TRUE(platform::RowText(screen, 25).starts_with("Esc zavři okno"));
}

// The sections of the shipped file, read as the help author sees them.
struct ShippedSection {
  std::vector<std::string> lines;
  // Stays false when the file ends before [END], so the test can tell a closed section from one
  // that runs to the end of the file.
  bool closed = false;
};

// Takes the first line equal to the header and collects raw lines, escapes included. Nothing is
// returned both when the file cannot be opened and when the header is absent.
std::optional<ShippedSection> ReadShippedSection(const std::string& path, const std::string& header) {
  platform::TextFileReader file;
  if (!file.Open(path)) return std::nullopt;
  std::string line;
  while (file.ReadLine(line))
    if (line == header) {
      ShippedSection section;
      while (file.ReadLine(line)) {
        if (line == "[END]") {
          section.closed = true;
          break;
        }
        section.lines.push_back(line);
      }
      return section;
    }
  return std::nullopt;
}

TEST_F(HelpTest, TheShippedHelpHasEverySectionAndEachFitsTheViewer) {
  const std::string shipped = std::string(RYMBAR_SOURCE_DIR) + "/data/help.txt";
  ASSERT_TRUE(platform::CopyFile(shipped, "help.txt"));
  for (std::uint8_t context : {0, 2, 4, 5, 6, 7, 8, 9, 10}) {
    const std::string header = pages::SectionHeader(context);
    SCOPED_TRACE(header);
    auto section = ReadShippedSection(shipped, header);
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->closed);
    EXPECT_GE(section->lines.size(), 3u);
    EXPECT_LE(section->lines.size(), 100u);
    for (const std::string& line : section->lines) {
      SCOPED_TRACE(platform::Cp852ToUtf8(line));
      EXPECT_FALSE(platform::IsNonAsciiUtf8(line)) << "stored in code page 852";
      // In code page 852 a character is one byte, so the bytes outside escapes are the cells the
      // line will take.
      std::size_t cells = 0;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') {
          ++cells;
          continue;
        }
        ASSERT_LT(i + 2, line.size()) << "escape cut short";
        for (char digit : {line[i + 1], line[i + 2]})
          EXPECT_TRUE((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'));
        // Skips the two digits, and the loop's own step then passes the #.
        i += 2;
      }
      EXPECT_LE(cells, 80u);
    }
    ASSERT_TRUE(PressF1(context));
    EXPECT_EQ(pages::PageLineCount, section->lines.size());
  }
}

}  // namespace
