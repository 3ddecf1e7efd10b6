// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The result page as a HitSink: each hit goes to the sink's own result
// writer as its HitText (label, then the agreeing letters in parentheses),
// each entry ends its page line, and the search ends with the page's 100
// lines full.

#include <string_view>

#include "pages/result_writer.hpp"
#include "pages/text_page.hpp"
#include "search/hit_sink.hpp"

namespace search {

class PageSink : public HitSink {
 public:
  // A page of the sink's own, empty.
  PageSink();
  PageSink(const PageSink&) = delete;
  PageSink& operator=(const PageSink&) = delete;

  void Hit(const FormHit& hit) override;
  bool EndEntry() override;

  // The page, and how many of its lines are filled (0..100).
  const pages::TextPageBlock& Page() const { return page_; }
  int Lines() const { return writer_.ResultLine; }

 protected:
  // For a sink that lays its lines out elsewhere.
  explicit PageSink(pages::PageCells cells) : writer_(cells) {}
  pages::ResultWriterState& Writer() { return writer_; }

 private:
  pages::TextPageBlock page_{};
  pages::ResultWriterState writer_;
};

// label + "(" + letters + ")", as the result page shows a hit; the text
// lives in buffer, which must hold kMaxHitText characters.
inline constexpr std::size_t kMaxHitText = 64;
std::string_view HitText(const FormHit& hit, char (&buffer)[kMaxHitText]);

}  // namespace search
