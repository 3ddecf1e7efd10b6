// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The result page as plain text for the shell: each page line in UTF-8,
// empty cells as spaces, trailing spaces cut. StreamingPageSink lays out
// every entry as the page would and prints it at once, so a search can
// list all its entries with one page of memory.

#include <ostream>
#include <string>
#include <string_view>

#include "pages/text_page.hpp"
#include "search/page_sink.hpp"

namespace search {

// Buffered UTF-8 output of code page 852 text.
class TextOutput {
 public:
  explicit TextOutput(std::ostream& out) : out_(out) {}
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;
  ~TextOutput() { Flush(); }

  void Put(std::string_view cp852);
  void EndLine();
  // False once a write has failed.
  bool Flush();

 private:
  std::ostream& out_;
  std::string buffer_;
  bool failed_ = false;
};

// Lines first..end-1 of a page.
void WritePageLines(TextOutput& out, const pages::TextPageBlock& page, int first, int end);

// Every entry, with no limit on the lines: the sink's own lines hold one
// entry at a time (row by row) and are printed and cleared as it ends.
class StreamingPageSink : public PageSink {
 public:
  explicit StreamingPageSink(TextOutput& out);
  bool EndEntry() override;

 private:
  TextOutput& out_;
  std::uint8_t chars_[pages::kPageLines][pages::kPageColumns] = {};
  std::uint8_t attrs_[pages::kPageLines][pages::kPageColumns] = {};
};

}  // namespace search
