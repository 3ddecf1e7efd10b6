// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command lines of the programs, all in one style: a table of options
// by name ("--name" alone, or "--name VALUE"), each row with what it sets
// in the program's command record. --help and --version stop the parse;
// an unknown option, a missing value or a bad one is an error with a
// one-line reason. A new option is one more row.

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

template <class Command>
struct OptionRow {
  std::string_view Name;
  bool TakesValue;
  // False, with the reason in error, for a value it cannot take.
  bool (*Apply)(Command& command, const std::string& value, std::string& error);
};

enum class ParsedLine { Run, Help, Version, Error };

template <class Command>
const OptionRow<Command>* FindOptionRow(std::span<const OptionRow<Command>> rows, std::string_view name) {
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const OptionRow<Command>& row) { return row.Name == name; });
  return found == rows.end() ? nullptr : &*found;
}

// The arguments of a program that takes options only.
template <class Command>
ParsedLine ParseOptionLine(const std::vector<std::string>& args, std::span<const OptionRow<Command>> rows,
                           Command& command, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") return ParsedLine::Help;
    if (arg == "--version") return ParsedLine::Version;
    const OptionRow<Command>* row = FindOptionRow(rows, arg);
    if (row == nullptr) {
      error = "unknown option " + arg;
      return ParsedLine::Error;
    }
    if (row->TakesValue && i + 1 == args.size()) {
      error = "option " + arg + " needs a value";
      return ParsedLine::Error;
    }
    if (!row->Apply(command, row->TakesValue ? args[++i] : std::string(), error)) return ParsedLine::Error;
  }
  return ParsedLine::Run;
}

}  // namespace platform
