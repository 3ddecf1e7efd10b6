// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A RhymeFinder that runs the rymbar-find program beside the server.

#include <string>

#include "serve/rhyme_finder.hpp"

namespace serve {

class ProcessFinder : public RhymeFinder {
 public:
  ProcessFinder(std::string program, std::string directory)
      : program_(std::move(program)), directory_(std::move(directory)) {}
  FindOutcome Run(const std::vector<std::string>& args) const override;
  std::string Check(const std::vector<std::string>& args) const override;

 private:
  std::string program_, directory_;
};

}  // namespace serve
