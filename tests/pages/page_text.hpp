// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading the TextPage back as text, for tests of what the search writes.

#include <initializer_list>
#include <string>
#include <utility>

#include "pages/text_page.hpp"
#include "platform/cp852.hpp"

namespace pagetext {

// Cells from..79 of a page line in UTF-8, an empty cell as a space,
// trailing spaces removed.
inline std::string PageLine(int line, int from = 0) {
  std::string text;
  for (int column = from; column < pages::kPageColumns; ++column) {
    const std::uint8_t ch = pages::PageChar(column, line);
    text += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return platform::Cp852ToUtf8(text);
}

// The line that holds each UTF-8 text at its column, spaces between, as
// PageLine reads it back.
inline std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string cp852;
  for (const auto& [column, text] : parts) {
    cp852.resize(column, ' ');
    cp852 += platform::Utf8ToCp852(text).value();
  }
  cp852.erase(cp852.find_last_not_of(' ') + 1);
  return platform::Cp852ToUtf8(cp852);
}

// Every hit of the entry that starts on a line, its continuation lines
// joined on, as one text.
inline std::string EntryHits(int line) {
  std::string hits = PageLine(line, 59);
  while (++line < pages::kPageLines && PageLine(line).starts_with("                   ... "))
    hits += PageLine(line, 23);
  return hits;
}

}  // namespace pagetext
