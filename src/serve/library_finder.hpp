// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The RhymeFinder of the server: rymbar-find's own parser and run, over
// the directory's data loaded once at start.

#include "find/find_data.hpp"
#include "serve/rhyme_finder.hpp"

namespace serve {

class LibraryFinder : public RhymeFinder {
 public:
  explicit LibraryFinder(const find::FindData& data) : data_(data) {}
  FindOutcome Run(const std::vector<std::string>& args) const override;
  std::string Check(const std::vector<std::string>& args) const override;

 private:
  const find::FindData& data_;
};

}  // namespace serve
