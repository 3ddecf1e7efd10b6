// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// GET /api/rhymes: the query's parameters become rymbar-find's arguments
// (with --format json), and the answer is what rymbar-find prints for
// them, byte for byte.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "serve/answer.hpp"
#include "serve/rhyme_finder.hpp"

namespace serve {

// Without a limit the page gets the first forms only; a larger page than
// the maximum is refused, so that one answer stays small.
inline constexpr std::size_t kDefaultLimit = 100;
inline constexpr std::size_t kMaxLimit = 1000;
// Longer values are refused before anything parses them.
inline constexpr std::size_t kMaxParamValue = 200;

struct RhymeArguments {
  std::vector<std::string> Args;
  // Where each parameter's arguments begin, for naming the one the
  // parser refuses.
  std::vector<std::pair<std::string, std::vector<std::string>>> Parts;
};

// The arguments, or the 400 answer for a query that cannot be one.
std::variant<RhymeArguments, Answer> MakeRhymeArguments(const QueryParams& params);

Answer AnswerRhymes(const QueryParams& params, const RhymeFinder& finder);

}  // namespace serve
