// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/hunspell_source.hpp"

#include <hunspell.hxx>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <string_view>
#include <mutex>
#include <thread>

#include "platform/cp852.hpp"
#include "platform/files.hpp"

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

std::optional<std::vector<DicEntry>> ReadDicEntries(const std::string& path, std::string* problem) {
  auto refuse = [&](const std::string& why) -> std::optional<std::vector<DicEntry>> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  // Read once, through the guard for special files, and whole: every
  // speller reads the file again, so a file it could choke on goes no
  // further than here.
  const std::optional<std::string> text = platform::ReadWholeFile(path, kLargestDicFile);
  if (!text) return refuse("");
  if (text->size() > kLargestDicFile) return refuse("larger than " + std::to_string(kLargestDicFile >> 20) + " MB");
  std::string_view rest = *text;
  if (rest.starts_with(platform::kByteOrderMark)) rest.remove_prefix(platform::kByteOrderMark.size());
  auto nextLine = [&rest] {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  };
  // The first line is the word count, by which Hunspell sizes its tables;
  // one it cannot take makes it load no word at all, and one far beyond
  // the file's lines makes every speller's tables huge.
  std::string_view count = nextLine();
  while (!count.empty() && (count.back() == ' ' || count.back() == '\t')) count.remove_suffix(1);
  while (!count.empty() && (count.front() == ' ' || count.front() == '\t')) count.remove_prefix(1);
  const std::size_t lines = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1;
  std::size_t words = 0;
  const auto [end, failed] = std::from_chars(count.data(), count.data() + count.size(), words);
  if (count.empty() || failed != std::errc() || end != count.data() + count.size() || words == 0 ||
      words > 2 * lines + 1000)
    return refuse("its first line must be the number of words, not \"" + std::string(count.substr(0, 40)) + "\"");
  std::vector<DicEntry> entries;
  for (std::size_t number = 2; !rest.empty(); ++number) {
    const std::string_view line = nextLine();
    if (line.size() > kLongestDicLine)
      return refuse("line " + std::to_string(number) + " is longer than " + std::to_string(kLongestDicLine) + " bytes");
    DicEntry entry = DicLineEntry(std::string(line));
    if (!entry.Word.empty()) entries.push_back(std::move(entry));
  }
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
