// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the server answers to one request, before HTTP writes it: the
// handlers build these, so they can be tested and fuzzed without sockets.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace serve {

inline constexpr char kJsonType[] = "application/json; charset=utf-8";

struct Answer {
  int Status = 200;
  std::string ContentType = kJsonType;
  std::string Body;
  // Extra headers (Allow for a 405).
  std::vector<std::pair<std::string, std::string>> Headers;
};

// A refusal in both languages: {"error": "<Czech> / <English>"}.
Answer ErrorAnswer(int status, std::string_view czech, std::string_view english);

// The query's parameters in the order they came, decoded (UTF-8 unchecked).
using QueryParams = std::vector<std::pair<std::string, std::string>>;

}  // namespace serve
