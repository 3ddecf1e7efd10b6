// SPDX-License-Identifier: GPL-2.0-or-later
// The text form of the ending tables, any bytes: it parses or says which
// line is wrong, and tables that parse hold endings of at most 5 characters.

#include <cstdint>
#include <string>
#include <string_view>

#include "grammar/endings_text.hpp"
#include "grammar/grammar_tables.hpp"
#include "support/work_directory.hpp"

using fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  grammar::GrammarBlock block{};
  std::string error;
  if (!grammar::ParseEndingsText(text, block, error)) {
    Check(error.rfind("line ", 0) == 0, "an error names its line");
    return 0;
  }
  Check(error.empty(), "no error when the text parses");
  for (std::size_t cell = 0; cell < grammar::kGrammarSize; cell += grammar::kCellSize)
    Check(block[cell] <= grammar::kMaxEnding, "an ending is at most 5 characters");
  return 0;
}
