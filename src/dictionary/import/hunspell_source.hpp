#pragma once
// The spelling dictionary the importer learns from: the words of a
// Hunspell .dic file and a speller over it that takes code page 852.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Hunspell;

namespace dictionary::importer {

// The words of a .dic file (UTF-8) in file order, each without its flags
// and morphological fields; nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadDicWords(const std::string& path);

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
