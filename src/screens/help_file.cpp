// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/help_file.hpp"

#include <algorithm>
#include <string_view>

#include "console/console.hpp"
#include "console/widgets.hpp"
#include "pages/text_page.hpp"
#include "screens/viewer.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace pages {

namespace {

using namespace console;

constexpr std::string_view kSectionEnd = "[END]";

// Reads up to and including the first line that is exactly the header.
bool FindSection(platform::TextFileReader& file, const std::string& header) {
  std::string line;
  while (file.ReadLine(line))
    if (line == header) return true;
  return false;
}

// An escape cut short by the line's end applies the digit it has and
// leaves the missing colour as it was.
void ApplyColourEscape(std::string_view line, std::size_t& i) {
  if (i + 1 < line.size()) SetFore(HexDigitValue(line[i + 1]));
  if (i + 2 < line.size()) SetBack(HexDigitValue(line[i + 2]));
  i += 2;
}

// Puts one section line on page line `line`; returns the cells it used.
int PutHelpLine(std::string_view text, int line) {
  int column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#') {
      ApplyColourEscape(text, i);
    } else if (line < kPageLines && column < kPageColumns) {
      PageChar(column, line) = static_cast<std::uint8_t>(text[i]);
      PageAttr(column, line) = CurrentAttr();
      ++column;
    }
  }
  return column;
}

// Every line up to "[END]" or the end of the file, the file's last line
// included; colours carry from line to line.
void LoadSection(platform::TextFileReader& file) {
  int line = 0;
  std::string text;
  while (file.ReadLine(text) && text != kSectionEnd) {
    platform::LineToCp852(text);
    if (text.empty()) text.push_back(' ');
    const int columns = PutHelpLine(text, line);
    ++line;
    if (columns - 1 > PageMaxColumn) PageMaxColumn = static_cast<std::uint8_t>(columns - 1);
  }
  PageLineCount = static_cast<std::uint8_t>(std::min(line, kPageLines));
}

void RestoreColours(const TextColorState& saved) {
  SetFore(saved.Fore);
  SetBack(saved.Back);
}

}  // namespace

std::uint8_t HexDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return static_cast<std::uint8_t>(ch - '0');
  if (ch >= 'a' && ch <= 'f') return static_cast<std::uint8_t>(ch - 'a' + 10);
  return 0;
}

std::string SectionHeader(std::uint8_t context) {
  return {'[', static_cast<char>('0' + context), ']'};
}

void ShowHelp() {
  platform::TextFileReader file;
  if (!file.Open(kHelpFileName)) return;
  const std::uint8_t context = HelpContext;
  HelpContext = 1;
  ClearTextPage();
  const bool found = FindSection(file, SectionHeader(context));
  PageMaxColumn = 0;
  const TextColorState saved = TextColor;
  SetFore(0);
  SetBack(7);
  if (found) LoadSection(file);
  file.Close();
  RestoreColours(saved);
  if (found) {
    DrawStatusLine();
    ShowTextPage("Nápověda"_cp);
    // The viewer's window leaves its own colours; the caller gets its back.
    RestoreColours(saved);
  }
  HelpContext = context;
}

}  // namespace pages
