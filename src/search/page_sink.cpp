// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/page_sink.hpp"

#include <algorithm>

#include "pages/result_writer.hpp"
#include "pages/text_page.hpp"

namespace search {

// Text past kMaxHitText is cut: once 64 characters are in, n is 0 for each later put, so a long
// label can cost the closing parenthesis. The result views buffer and is valid only as long as it.
std::string_view HitText(const FormHit& hit, char (&buffer)[kMaxHitText]) {
  std::size_t length = 0;
  auto put = [&](std::string_view text) {
    const std::size_t n = std::min(text.size(), kMaxHitText - length);
    std::copy_n(text.data(), n, buffer + length);
    length += n;
  };
  if (hit.Label.CaseDigit) put({&hit.Label.CaseDigit, 1});
  put(hit.Label.Text);
  put("(");
  put(hit.Letters);
  put(")");
  return {buffer, length};
}

PageSink::PageSink() : writer_(pages::PageBlockCells(page_)) {}

void PageSink::Hit(const FormHit& hit) {
  // EndEntry clears EntryStarted, so a record's header fields are set at its first hit and left
  // alone for its other forms.
  if (!writer_.EntryStarted) {
    // A new entry: its record and file for the header, from column 0.
    writer_.CurrentRecord.Word.assign(hit.Word);
    writer_.CurrentRecord.Class = hit.Class;
    writer_.CurrentRecord.Pattern = hit.Pattern;
    writer_.DirSearch.Name.assign(hit.File.substr(0, pages::kMaxListedName));
    writer_.ResultColumn = 0;
  }
  char buffer[kMaxHitText];
  pages::AddHit(writer_, HitText(hit, buffer));
}

bool PageSink::EndEntry() {
  writer_.EntryStarted = false;
  if (writer_.ResultLine < pages::kPageLines) ++writer_.ResultLine;
  return writer_.ResultLine < pages::kPageLines;
}

}  // namespace search
