// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/page_sink.hpp"

#include <algorithm>

#include "pages/result_writer.hpp"
#include "pages/text_page.hpp"
#include "search/search_state.hpp"

namespace search {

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

void PageSink::Hit(SearchState& state, const FormHit& hit) {
  char buffer[kMaxHitText];
  pages::AddHit(state, HitText(hit, buffer));
}

void PageSink::EndEntry(SearchState& state) {
  if (state.ResultLine < pages::kPageLines) ++state.ResultLine;
}

bool PageSink::Full(const SearchState& state) const { return state.ResultLine >= pages::kPageLines; }

}  // namespace search
