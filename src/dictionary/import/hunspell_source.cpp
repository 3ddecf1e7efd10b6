#include "dictionary/import/hunspell_source.hpp"

#include <hunspell.hxx>

#include <cctype>
#include <fstream>

#include "platform/cp852.hpp"

namespace dictionary::importer {

namespace {

// The word of one .dic line: up to its first unescaped "/" (flags follow),
// tab, or " xx:" morphological field; "\/" stands for a slash in the word.
std::string DicLineWord(const std::string& line) {
  std::string word;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
      word += '/';
      ++i;
    } else if (c == '/' || c == '\t') {
      break;
    } else if (c == ' ' && i + 3 < line.size() && std::isalpha(static_cast<unsigned char>(line[i + 1])) &&
               std::isalpha(static_cast<unsigned char>(line[i + 2])) && line[i + 3] == ':') {
      break;
    } else {
      word += c;
    }
  }
  return word;
}

}  // namespace

std::optional<std::vector<std::string>> ReadDicWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // The first line is the word count, a hint for Hunspell's tables.
  if (!in || !std::getline(in, line)) return std::nullopt;
  std::vector<std::string> words;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string word = DicLineWord(line);
    if (!word.empty()) words.push_back(std::move(word));
  }
  if (in.bad()) return std::nullopt;
  return words;
}

Speller::Speller(const std::string& affPath, const std::string& dicPath)
    : hunspell_(std::make_unique<Hunspell>(affPath.c_str(), dicPath.c_str())) {}

Speller::~Speller() = default;

bool Speller::Accepts(const std::string& cp852Form) { return hunspell_->spell(platform::Cp852ToUtf8(cp852Form)); }

}  // namespace dictionary::importer
