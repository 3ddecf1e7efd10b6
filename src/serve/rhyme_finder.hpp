// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The search behind /api/rhymes, given rymbar-find's own arguments (never
// --dir: the server's directory is fixed when it starts), so that the page
// and the command line parse and answer a query alike.

#include <string>
#include <vector>

namespace serve {

struct FindOutcome {
  int Code = 0;         // rymbar-find's exit code: 0, or 2 for a refused query
  std::string Output;   // what it prints on standard output
  std::string Error;    // its one-line message, without the program's name
};

// Shared by every worker thread: Run and Check are safe to call at once.
class RhymeFinder {
 public:
  virtual ~RhymeFinder() = default;
  virtual FindOutcome Run(const std::vector<std::string>& args) const = 0;
  // Only parses: the message of a refused query, empty for a good one.
  virtual std::string Check(const std::vector<std::string>& args) const = 0;
};

}  // namespace serve
