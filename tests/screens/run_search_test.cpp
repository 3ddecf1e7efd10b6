// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/run_search.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.hpp"
#include "pages/page_text.hpp"
#include "pages/text_page.hpp"
#include "support/temp_directory.hpp"

namespace {

using pagetext::Line;
using pagetext::PageLine;

// Runs the dictionary scan over small files written below SLOVA and checks the lines it leaves on
// the shared text page. Scan passes a typed word and a letter count to ScanToTextPage, and the
// tests read the page back through PageLine, PageAttr and PageLineCount. The fixture first fills
// the page and sets the console colours with leftovers, so a scan that failed to clear or reset
// them would be seen.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class DictionaryScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsoleState();
    // Left over from an earlier page and earlier drawing.
    pages::TextPage.fill('#');
    pages::PageLineCount = 7;
    console::SetBack(1);
    console::SetBlink(1);
  }

  void Scan(const char* typed, int letters) {
    search::SearchRequest request;
    request.TypedWord = typed;
    request.LetterCount = static_cast<std::uint8_t>(letters);
    search::ScanToTextPage(request);
  }

  TempDirectory directory_;
};

TEST_F(DictionaryScanTest, ReadsEveryOrdinaryFileOfTheDictionaryInByteOrder) {
  // The letters ad are characters 39 and 40 of 50, with ten x behind them. The word is still
  // expected in the result, shown as fifteen a and two dots.
  const std::string longWord = std::string(38, 'a') + "ad" + std::string(10, 'x');
  WriteFile("SLOVA/a.txt", "sad,4,0\r\n\r\n \r\nhrad,4,0\r\nlom,4,0\r\n" + longWord + ",4,0\r\n");
  WriteFile("SLOVA/b.txt", "pád,4,0\n");                  // UTF-8
  // The literal is split because d is a hex digit and would join the escape before it.
  WriteFile("SLOVA/c.txt", "\xFD\xA0" "d,4,0\r\n");       // code page 852: řád
  WriteFile("SLOVA/bad.txt", "日ad,4,0\nmad,4,0\n");      // UTF-8 of a letter code page 852 lacks: bytes
  WriteFile("SLOVA/notes.md", "slova na -ad\nhad\n\n");   // no commas: class 0
  WriteFile("SLOVA/č.txt", "kad,4,0");
  WriteFile("SLOVA/vlastní-slova.txt", "vad,4,0\r\n");  // shown as its first 12 characters
  WriteFile("SLOVA/.hidden", "zad,4,0\n");
  WriteFile("SLOVA/sub/d.txt", "vad,4,0\n");

  Scan("AD", 2);

  auto entry = [](const char* word, const char* file) {
    return Line({{0, word}, {18, "(nesklonné)"}, {43, std::string("\"") + file + "\""}, {59, "(AD)"}});
  };
  // Byte order puts č.txt last, as its first UTF-8 byte is greater than 'v'. The three bytes of
  // the letter in bad.txt appear as three code page 852 letters. The hidden file and the one in
  // the subdirectory add nothing.
  const std::string expected[] = {
      entry("sad", "a.txt"),  entry("hrad", "a.txt"), entry("aaaaaaaaaaaaaaa..", "a.txt"),
      entry("pád", "b.txt"),  entry("ŠŚąad", "bad.txt"), entry("mad", "bad.txt"), entry("řád", "c.txt"),
      entry("vad", "vlastní-slov"), entry("kad", "č.txt"),
  };
  ASSERT_EQ(pages::PageLineCount, std::size(expected));
  // Runs over the whole page, so leftover '#' cells below the last result would fail too.
  for (int line = 0; line < pages::kPageLines; ++line)
    EXPECT_EQ(PageLine(line), line < pages::PageLineCount ? expected[line] : "") << line;
  EXPECT_EQ(pages::PageMaxColumn, 79);
  // The writer's foreground on the run's background, without blink.
  EXPECT_EQ(pages::PageAttr(0, 0), 0x70);
  EXPECT_EQ(pages::PageAttr(43, 6), 0x78);
  // Column 17 lies between the word, at most 17 cells wide, and the next field at 18, so it is
  // never written.
  EXPECT_EQ(pages::PageAttr(17, 0), 0);
  // The console is left in the colours the page was written in.
  EXPECT_EQ(console::CurrentAttr(), 0x70);
}

TEST_F(DictionaryScanTest, APageFilledInTheMiddleOfAFileEndsTheScan) {
  std::string many;
  // Numbers from 1000 keep the words equally long and make the hundredth one w1099ad.
  for (int i = 0; i < 150; ++i) many += "w" + std::to_string(1000 + i) + "ad,4,0\r\n";
  WriteFile("SLOVA/a.txt", many);
  WriteFile("SLOVA/b.txt", "zad,4,0\r\n");

  Scan("ad", 1);

  ASSERT_EQ(pages::PageLineCount, 100);
  EXPECT_TRUE(PageLine(0).starts_with("w1000ad "));
  EXPECT_TRUE(PageLine(99).starts_with("w1099ad "));
  for (int line = 0; line < 100; ++line) EXPECT_EQ(PageLine(line).find("b.txt"), std::string::npos);
}

TEST_F(DictionaryScanTest, NoDictionaryGivesAnEmptyPage) {
  Scan("ad", 1);
  EXPECT_EQ(pages::PageLineCount, 0);
  // The first scan runs without the directory, the second with an empty one.
  std::filesystem::create_directory("SLOVA");
  Scan("ad", 1);
  EXPECT_EQ(pages::PageLineCount, 0);
  for (std::uint8_t byte : pages::TextPage) ASSERT_EQ(byte, 0);
}

}  // namespace
