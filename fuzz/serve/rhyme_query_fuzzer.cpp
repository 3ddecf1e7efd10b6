// SPDX-License-Identifier: GPL-2.0-or-later
// The query of GET /api/rhymes and GET /api/forms, as a browser would send
// it ("word=l%C3%A1ska&letters=3"), over a small dictionary: every answer
// is JSON, a list of forms (200) or a refusal in both languages (400), and
// nothing is written.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "find/find_data.hpp"
#include "serve/library_finder.hpp"
#include "serve/rhyme_query.hpp"
#include "serve/word_addition.hpp"
#include "support/work_directory.hpp"

namespace {

using fuzzing::Check;

// Each input is split into name and value pairs, and the same pairs go to two handlers: the rhyme
// search and the parser of a new word. Both outcomes end in CheckAnswer, which holds the status
// and the JSON shape against each other. The dictionary is loaded once, on the first input, and
// every later input reads that same data.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// As the HTTP library decodes a query: %XX and + for a space.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // "%C3" gives 12 * 16 + 3 = 195. The index skips both digits here, and the loop steps past
      // the sign. A cut or malformed escape such as "%4" at the end stays as it is.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Splits before decoding, so an escaped "&" or "=" stays inside its name or value. "a=1&b" gives a
// with "1" and b with an empty value; repeated names are all kept, in order.
serve::QueryParams Params(std::string_view query) {
  serve::QueryParams params;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t eq = pair.find('=');
    params.emplace_back(Decoded(pair.substr(0, eq)), eq == std::string_view::npos ? "" : Decoded(pair.substr(eq + 1)));
    // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return params;
}

void CheckAnswer(const serve::Answer& answer, bool list) {
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value for the
  // next check to report.
  const nlohmann::json body = nlohmann::json::parse(answer.Body, nullptr, false);
  Check(!body.is_discarded(), "every answer is JSON");
  if (answer.Status == 200) {
    Check(list ? body.is_array() : body.is_object() && body["forms"].is_array(), "a good query gets its forms");
    return;
  }
  Check(answer.Status == 400, "a query is answered or refused as bad");
  Check(body.is_object() && body["error"].is_string(), "a refusal has its error");
  Check(body["error"].get<std::string>().find(" / ") != std::string::npos, "in Czech and English");
}

// The work member is built before the constructor body runs, so the relative "dict" paths already
// lie in the scratch directory.
struct Fixture {
  fuzzing::WorkDirectory work;
  std::optional<find::FindData> data;
  Fixture() {
    std::filesystem::copy(RYMBAR_SOURCE_DIR "/tests/serve/fixture", "dict", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(RYMBAR_SOURCE_DIR "/data/verse.cfg", "dict/verse.cfg");
    std::string error;
    data = find::LoadFindData("dict", error);
    Check(data.has_value(), "the fixture loads");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Fixture fixture;
  const serve::QueryParams params = Params(std::string_view(reinterpret_cast<const char*>(bytes), size));
  const serve::LibraryFinder finder(*fixture.data);
  CheckAnswer(serve::AnswerRhymes(params, finder), true);
  const auto word = serve::NewWordFromParams(params);
  // A parsed word carries no answer of its own, so it is wrapped in one with status 200 to pass
  // the same check as a refusal.
  if (const auto* made = std::get_if<serve::NewWord>(&word))
    CheckAnswer({200, serve::kJsonType, serve::NewWordJson(*made, fixture.data->Tables), {}}, false);
  else
    CheckAnswer(std::get<serve::Answer>(word), false);
  return 0;
}
