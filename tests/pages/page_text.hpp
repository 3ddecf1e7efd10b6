// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading a page back as text, for tests of what the search writes.

#include <initializer_list>
#include <string>
#include <utility>

#include "pages/text_page.hpp"
#include "platform/cp852.hpp"

namespace pagetext {

// Cells from..79 of a line of a page (laid out as the TextPage) in
// UTF-8, an empty cell as a space, trailing spaces removed.
inline std::string PageLine(const pages::TextPageBlock& page, int line, int from = 0) {
  std::string text;
  for (int column = from; column < pages::kPageColumns; ++column) {
    const std::uint8_t ch = page[column * pages::kColumnBlock + line];
    text += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return platform::Cp852ToUtf8(text);
}
// The same of the TextPage.
inline std::string PageLine(int line, int from = 0) { return PageLine(pages::TextPage, line, from); }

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
inline std::string EntryHits(const pages::TextPageBlock& page, int line) {
  std::string hits = PageLine(page, line, 59);
  while (++line < pages::kPageLines && PageLine(page, line).starts_with("                   ... "))
    hits += PageLine(page, line, 23);
  return hits;
}
inline std::string EntryHits(int line) { return EntryHits(pages::TextPage, line); }

}  // namespace pagetext
