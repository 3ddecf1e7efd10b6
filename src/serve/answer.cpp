// SPDX-License-Identifier: GPL-2.0-or-later
#include "serve/answer.hpp"

#include <nlohmann/json.hpp>

namespace serve {

Answer ErrorAnswer(int status, std::string_view czech, std::string_view english) {
  Answer answer;
  answer.Status = status;
  nlohmann::ordered_json body;
  // The English half may quote what the client sent; dump replaces bytes
  // that are not UTF-8 instead of failing.
  body["error"] = std::string(czech) + " / " + std::string(english);
  answer.Body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return answer;
}

}  // namespace serve
