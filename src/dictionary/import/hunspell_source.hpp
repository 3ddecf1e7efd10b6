// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The spelling dictionary the importer learns from: the words of a
// Hunspell .dic file and a speller over it that takes code page 852.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Hunspell;

namespace dictionary::importer {

// One line of a .dic file (UTF-8): the word and its flags, without the
// morphological fields.
struct DicEntry {
  std::string Word;
  std::string Flags;
};

// A .dic file is refused when it is larger than this, or a line of it longer.
inline constexpr std::size_t kLargestDicFile = std::size_t{256} << 20;
inline constexpr std::size_t kLongestDicLine = std::size_t{1} << 16;

// The entries of a .dic file in file order; nothing when the file cannot
// be read or is refused (not a regular file, too large, a line too long,
// a first line that is not its word count), with the reason in `problem`
// where there is more to say than that it cannot be read.
std::optional<std::vector<DicEntry>> ReadDicEntries(const std::string& path, std::string* problem = nullptr);

// One per thread: a Hunspell instance keeps working state and may not be shared.
class Speller {
 public:
  Speller(const std::string& affPath, const std::string& dicPath);
  ~Speller();
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;

  bool Accepts(const std::string& cp852Form);

 private:
  std::unique_ptr<Hunspell> hunspell_;
};

}  // namespace dictionary::importer

namespace dictionary::importer {

// Runs work(i, speller) for every i below count on one thread per core,
// each with its own speller. Hunspell sets up and tears down tables shared
// by all its instances without a lock, so the spellers are made and
// dropped by the calling thread alone. progress(done) is called now and
// then from the workers, one call at a time.
void ForEachWithSpeller(const std::string& affPath, const std::string& dicPath, std::size_t count,
                        const std::function<void(std::size_t, Speller&)>& work,
                        const std::function<void(std::size_t)>& progress = {});

}  // namespace dictionary::importer
