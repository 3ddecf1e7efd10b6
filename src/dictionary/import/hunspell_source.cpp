// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/hunspell_source.hpp"

#include <hunspell.hxx>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/cp852.hpp"

namespace dictionary::importer {

namespace {

bool FieldStartsAt(const std::string& line, std::size_t i) {
  return line[i] == '\t' ||
         (line[i] == ' ' && i + 3 < line.size() && std::isalpha(static_cast<unsigned char>(line[i + 1])) &&
          std::isalpha(static_cast<unsigned char>(line[i + 2])) && line[i + 3] == ':');
}

// One .dic line: the word up to its first unescaped "/", tab, or " xx:"
// morphological field ("\/" stands for a slash in the word), then the
// flags after the "/" up to the fields.
DicEntry DicLineEntry(const std::string& line) {
  DicEntry entry;
  std::size_t i = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
      entry.Word += '/';
      ++i;
    } else if (c == '/' || FieldStartsAt(line, i)) {
      break;
    } else {
      entry.Word += c;
    }
  }
  if (i < line.size() && line[i] == '/')
    for (++i; i < line.size() && !FieldStartsAt(line, i) && line[i] != ' '; ++i) entry.Flags += line[i];
  return entry;
}

}  // namespace

std::optional<std::vector<DicEntry>> ReadDicEntries(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // The first line is the word count, a hint for Hunspell's tables.
  if (!in || !std::getline(in, line)) return std::nullopt;
  std::vector<DicEntry> entries;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    DicEntry entry = DicLineEntry(line);
    if (!entry.Word.empty()) entries.push_back(std::move(entry));
  }
  if (in.bad()) return std::nullopt;
  return entries;
}

Speller::Speller(const std::string& affPath, const std::string& dicPath)
    : hunspell_(std::make_unique<Hunspell>(affPath.c_str(), dicPath.c_str())) {}

Speller::~Speller() = default;

bool Speller::Accepts(const std::string& cp852Form) { return hunspell_->spell(platform::Cp852ToUtf8(cp852Form)); }

void ForEachWithSpeller(const std::string& affPath, const std::string& dicPath, std::size_t count,
                        const std::function<void(std::size_t, Speller&)>& work,
                        const std::function<void(std::size_t)>& progress) {
  constexpr std::size_t kProgressStep = 5000;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::unique_ptr<Speller>> spellers;
  for (unsigned t = 0; t < threads; ++t) spellers.push_back(std::make_unique<Speller>(affPath, dicPath));
  std::atomic<std::size_t> next{0}, done{0};
  std::mutex progressLock;
  auto run = [&](Speller& speller) {
    for (std::size_t i = next++; i < count; i = next++) {
      work(i, speller);
      if (++done % kProgressStep == 0 && progress) {
        std::lock_guard lock(progressLock);
        progress(done.load());
      }
    }
  };
  {
    std::vector<std::jthread> pool;
    for (auto& speller : spellers) pool.emplace_back(run, std::ref(*speller));
  }
  if (progress) progress(count);
}

}  // namespace dictionary::importer
