// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/page_output.hpp"

#include <cstring>

#include "pages/text_page.hpp"
#include "platform/cp852.hpp"

namespace search {

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

}  // namespace

void TextOutput::Put(std::string_view cp852) {
  // Words and file names may hold control bytes; they show as on the
  // text screen, never as terminal commands.
  platform::AppendScreenUtf8(buffer_, cp852);
}

void TextOutput::EndLine() {
  buffer_ += '\n';
  if (buffer_.size() >= kFlushSize) Flush();
}

bool TextOutput::Flush() {
  if (!buffer_.empty() && !failed_) out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
  out_.flush();
  failed_ = failed_ || !out_;
  return !failed_;
}

namespace {

// A line of cells as text: an empty cell as a space, trailing spaces cut.
template <int Step>
void PutCells(TextOutput& out, const std::uint8_t* cells) {
  int length = pages::kPageColumns;
  while (length > 0 && (cells[(length - 1) * Step] == 0 || cells[(length - 1) * Step] == ' ')) --length;
  char text[pages::kPageColumns];
  for (int column = 0; column < length; ++column) {
    const std::uint8_t cell = cells[column * Step];
    text[column] = cell == 0 ? ' ' : static_cast<char>(cell);
  }
  out.Put({text, static_cast<std::size_t>(length)});
  out.EndLine();
}

}  // namespace

void WritePageLines(TextOutput& out, const pages::TextPageBlock& page, int first, int end) {
  for (int line = first; line < end; ++line) PutCells<pages::kColumnBlock>(out, &page[line]);
}

// The cells are laid out before the arrays that hold them are made, which
// is fine: only their addresses are taken.
StreamingPageSink::StreamingPageSink(TextOutput& out)
    : PageSink(pages::PageCells{chars_[0], attrs_[0], 1, pages::kPageColumns}), out_(out) {}

bool StreamingPageSink::EndEntry() {
  PageSink::EndEntry();
  pages::ResultWriterState& writer = Writer();
  for (int line = 0; line < writer.ResultLine; ++line) PutCells<1>(out_, chars_[line]);
  // Only the characters are printed, so only they need clearing.
  std::memset(chars_, 0, sizeof chars_[0] * writer.ResultLine);
  writer.ResultLine = 0;
  return true;
}

}  // namespace search
