#include "search/page_output.hpp"

#include <cstring>

#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "search/search_state.hpp"

namespace search {

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

}  // namespace

void TextOutput::Put(std::string_view cp852) {
  // Words and file names may hold control bytes; they show as on the
  // text screen, never as terminal commands. Runs of printable ASCII,
  // nearly all of a page, are copied as they are.
  while (!cp852.empty()) {
    std::size_t run = 0;
    while (run < cp852.size() && cp852[run] >= 32 && cp852[run] < 127) ++run;
    buffer_.append(cp852.data(), run);
    if (run == cp852.size()) return;
    platform::AppendScreenUtf8(buffer_, cp852.substr(run, 1));
    cp852.remove_prefix(run + 1);
  }
}

void TextOutput::EndLine() {
  buffer_ += '\n';
  if (buffer_.size() >= kFlushSize) Flush();
}

bool TextOutput::Flush() {
  if (!buffer_.empty() && !failed_)
    failed_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size();
  buffer_.clear();
  failed_ = std::fflush(file_) != 0 || failed_;
  return !failed_;
}

namespace {

// A line of cells as text: an empty cell as a space, trailing spaces cut.
void PutCells(TextOutput& out, const std::uint8_t* cells, int step) {
  char text[pages::kPageColumns];
  std::size_t length = 0;
  for (int column = 0; column < pages::kPageColumns; ++column) {
    const std::uint8_t cell = cells[column * step];
    text[column] = cell == 0 ? ' ' : static_cast<char>(cell);
    if (cell != 0 && cell != ' ') length = static_cast<std::size_t>(column) + 1;
  }
  out.Put({text, length});
  out.EndLine();
}

}  // namespace

void WritePageLines(TextOutput& out, int first, int end) {
  for (int line = first; line < end; ++line) PutCells(out, &pages::PageChar(0, line), pages::kColumnBlock);
}

StreamingPageSink::StreamingPageSink(TextOutput& out, SearchState& state) : out_(out), state_(state) {
  state.Cells = {chars_[0], attrs_[0], 1, pages::kPageColumns};
}

StreamingPageSink::~StreamingPageSink() { state_.Cells = pages::TextPageCells(); }

void StreamingPageSink::EndEntry(SearchState& state) {
  PageSink::EndEntry(state);
  for (int line = 0; line < state.ResultLine; ++line) PutCells(out_, chars_[line], 1);
  // Only the characters are printed, so only they need clearing.
  std::memset(chars_, 0, sizeof chars_[0] * state.ResultLine);
  state.ResultLine = 0;
}

}  // namespace search
