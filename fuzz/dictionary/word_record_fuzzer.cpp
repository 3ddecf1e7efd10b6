// SPDX-License-Identifier: GPL-2.0-or-later
// A dictionary file of any bytes, read line by line as the search reads
// it and parsed into records: the clamps hold for every line, the two
// parsers agree, and a record written back reads back as itself.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/word_record.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "support/work_directory.hpp"

using fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::WorkDirectory dir;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteFile("words.txt", bytes);

  platform::TextFileReader reader;
  Check(reader.Open("words.txt"), "a regular file opens");
  std::size_t lineBytes = 0;
  for (std::string line; reader.ReadLine(line);) {
    Check(line.size() <= platform::kMaxLineLength, "a line is at most 255 characters");
    lineBytes += line.size();
    Check(lineBytes <= size, "lines come from the file's bytes");
    platform::LineToCp852(line);
    dictionary::WordRecord record;
    dictionary::WordFields fields;
    const bool parsed = dictionary::ParseWordRecord(line, record);
    Check(parsed == dictionary::ParseWordFields(line, fields), "both parsers take the same lines");
    Check(parsed == !(line.empty() || line == " "), "only an empty line or one space holds no record");
    if (!parsed) continue;
    Check(record.Word == fields.Word && record.Class == fields.Class && record.Pattern == fields.Pattern,
          "both parsers read the same record");
    Check(record.Word.find(',') == std::string::npos, "a word holds no comma");
    Check(record.Class <= dictionary::Uninflected, "a class is 0..4");
    if (record.Class == dictionary::Noun) Check(record.Pattern <= 13, "a noun pattern is 0..13");
    if (record.Class == dictionary::Adjective) Check(record.Pattern <= 3, "an adjective pattern is 0..3");

    // The add-word dialog stores a class 1..4 with its pattern.
    if (record.Class == dictionary::ClassNone || record.Word.empty() || record.Word == " ") continue;
    dictionary::WordRecord again;
    Check(dictionary::ParseWordRecord(dictionary::FormatWordRecord(record.Word, record.Class, record.Pattern), again),
          "a formatted record parses");
    Check(again.Word == record.Word && again.Class == record.Class && again.Pattern == record.Pattern,
          "a formatted record reads back as itself");
  }
  Check(reader.AtEnd(), "the reader ends at the end");
  return 0;
}
