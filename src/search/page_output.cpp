#include "search/page_output.hpp"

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

void WritePageLines(TextOutput& out, int first, int end) {
  char text[pages::kPageColumns];
  for (int line = first; line < end; ++line) {
    std::size_t length = 0;
    for (int column = 0; column < pages::kPageColumns; ++column) {
      const std::uint8_t ch = pages::PageChar(column, line);
      text[column] = ch == 0 ? ' ' : static_cast<char>(ch);
      if (ch != 0 && ch != ' ') length = static_cast<std::size_t>(column) + 1;
    }
    out.Put({text, length});
    out.EndLine();
  }
}

void StreamingPageSink::EndEntry(SearchState& state) {
  PageSink::EndEntry(state);
  const int lines = state.ResultLine;
  WritePageLines(out_, 0, lines);
  // Only the characters are printed, so only they need clearing.
  for (int column = 0; column < pages::kPageColumns; ++column)
    for (int line = 0; line < lines; ++line) pages::PageChar(column, line) = 0;
  state.ResultLine = 0;
}

}  // namespace search
