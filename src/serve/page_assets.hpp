// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The page's files, built into the program from src/serve/page/ (a
// generated source): nothing to lose beside it, nothing fetched.

#include <span>
#include <string_view>

namespace serve {

struct PageAsset {
  std::string_view Path;  // "/" for the page itself
  std::string_view ContentType;
  std::string_view Body;
};

std::span<const PageAsset> PageAssets();

}  // namespace serve
