// SPDX-License-Identifier: GPL-2.0-or-later
#include "serve/library_finder.hpp"

#include <sstream>

#include "find/find_command.hpp"
#include "find/find_run.hpp"

namespace serve {

namespace {

// --help and --version print instead of searching: no query of the server.
std::string Parse(const std::vector<std::string>& args, find::FindCommand& command) {
  std::string error;
  // Only an empty string means a good query to the callers, so every other way out of here must
  // return some text.
  switch (find::ParseFindArguments(args, command, error)) {
    case find::FindParse::Run: return {};
    case find::FindParse::Error: return error;
    case find::FindParse::Help:
    case find::FindParse::Version: break;
  }
  return "not a search";
}

}  // namespace

FindOutcome LibraryFinder::Run(const std::vector<std::string>& args) const {
  FindOutcome outcome;
  find::FindCommand command;
  outcome.Error = Parse(args, command);
  if (!outcome.Error.empty()) {
    outcome.Code = 2;
    return outcome;
  }
  std::ostringstream out;
  // The stream and the outcome belong to this call alone; the workers share nothing but the const
  // data_. RunFind reports its own failure through the code and outcome.Error.
  outcome.Code = find::RunFind(command, data_, out, outcome.Error);
  outcome.Output = std::move(out).str();
  return outcome;
}

// Stops after parsing: the command is thrown away and data_ is not touched.
std::string LibraryFinder::Check(const std::vector<std::string>& args) const {
  find::FindCommand command;
  return Parse(args, command);
}

}  // namespace serve
