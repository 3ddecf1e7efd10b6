// SPDX-License-Identifier: GPL-2.0-or-later
// The sort through temporary files against a stable sort in memory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "find/spilled_runs.hpp"
#include "support/temp_directory.hpp"

namespace find {
namespace {

using Record = std::pair<std::string, std::string>;

// Keys with many ties, keys that start other keys, empty keys, zero and
// high bytes, and long keys alike in their first bytes; the payload says
// where each record came.
std::vector<Record> Records(std::size_t count, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, and the code takes remainders of
  // it, so a failing case repeats with the same records.
  std::mt19937 random(seed);
  // The length 7 is given because the first byte is zero and would otherwise end the string; the
  // literal is split so that \x01 does not take in the a and b as hex digits.
  const std::string alphabet("\0\x01" "ab\x7f\x80\xff", 7);
  std::vector<Record> records;
  for (std::size_t i = 0; i < count; ++i) {
    std::string key;
    for (std::size_t length = random() % 4; length > 0; --length) key += alphabet[random() % alphabet.size()];
    // A third share a start of 6 to 9 bytes, about a sort key's head, so
    // that what follows it decides.
    if (i % 3 == 0) key = std::string("ab\0\xff" "ab\0\xff" "a", 9).substr(0, 6 + random() % 4) + key;
    // The index makes each record unique, so two records with equal keys in the wrong order show
    // up in a comparison.
    std::string payload = std::to_string(i);
    // Records 0, 97, 194 and so on have payloads of more than 300 bytes, larger than the smallest
    // buffers used below.
    if (i % 97 == 0) payload += std::string(300, 'p');
    records.emplace_back(std::move(key), std::move(payload));
  }
  return records;
}

std::vector<Record> Sorted(std::vector<Record> records, std::size_t keep) {
  // Only keys are compared, as unsigned bytes, so ties stay in input order and \x80 sorts after
  // \x7f.
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.first < b.first; });
  if (records.size() > keep) records.resize(keep);
  return records;
}

std::vector<Record> Merged(SpilledRuns& runs) {
  std::vector<Record> out;
  runs.Merge([&](std::string_view key, std::string_view payload) {
    out.emplace_back(key, payload);
    return true;
  });
  return out;
}

class SpilledRunsTest : public ::testing::Test {
 protected:
  SpilledRunsTest() {
    const char* previous = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer; if the variable was unset, this
    // stays empty and the destructor unsets it again.
    if (previous) previous_ = previous;
    ::setenv("TMPDIR", directory_.path().c_str(), 1);
  }
  ~SpilledRunsTest() override {
    if (previous_) ::setenv("TMPDIR", previous_->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  bool TempDirectoryEmpty() const { return std::filesystem::is_empty(directory_.path()); }

  // Members outlive the destructor's body, so TMPDIR is put back before this directory goes.
  TempDirectory directory_;
  std::optional<std::string> previous_;
};

TEST_F(SpilledRunsTest, EveryBufferSizeGivesTheStableOrder) {
  const std::size_t kMax = std::numeric_limits<std::size_t>::max();
  struct Case {
    const char* name;
    std::size_t memory, fanIn, keep;
    bool spills;
  } cases[] = {
      {"in memory", std::size_t{8} << 20, 16, kMax, false},
      {"one merge of many runs", 4096, 1000, kMax, true},
      {"merge passes of two", 4096, 2, kMax, true},
      {"merge passes of three, a limit", 2048, 3, 1500, true},
      {"a limit kept in memory", 64 << 10, 16, 10, false},
      {"a limit beyond every count", 4096, 4, kMax - 1, true},
      {"a buffer smaller than a record", 1, 2, kMax, true},
      {"nothing wanted", 4096, 16, 0, false},
  };
  const std::vector<Record> records = Records(5000, 7);
  for (const Case& c : cases) {
    SpilledRuns runs({c.memory, c.fanIn, c.keep});
    for (const Record& record : records) runs.Add(record.first, record.second);
    // Checked before the merge: with keep 0 nothing may spill, though the same 5000 records
    // overflow 4096 bytes when all are kept.
    EXPECT_EQ(runs.SpilledRunCount() > 0, c.spills) << c.name;
    // No file under a name while runs are on disk.
    EXPECT_TRUE(TempDirectoryEmpty()) << c.name;
    EXPECT_EQ(Merged(runs), Sorted(records, c.keep)) << c.name;
  }
  EXPECT_TRUE(TempDirectoryEmpty());
}

TEST_F(SpilledRunsTest, TheReaderMayStopEarlyAndAnEmptySortGivesNothing) {
  SpilledRuns empty({256, 2});
  EXPECT_EQ(Merged(empty), std::vector<Record>());

  const std::vector<Record> records = Records(2000, 11);
  SpilledRuns runs({1024, 4});
  for (const Record& record : records) runs.Add(record.first, record.second);
  std::vector<Record> first;
  runs.Merge([&](std::string_view key, std::string_view payload) {
    first.emplace_back(key, payload);
    // The 25th record is stored before false is returned; one more call would make 26 and fail the
    // comparison.
    return first.size() < 25;
  });
  EXPECT_EQ(first, Sorted(records, 25));
}

TEST_F(SpilledRunsTest, ATemporaryFileThatCannotBeMadeIsOneLineAndOnlyWhenNeeded) {
  ::setenv("TMPDIR", (directory_.path() / "missing").c_str(), 1);
  SpilledRuns fits({1 << 20});
  fits.Add("b", "1");
  fits.Add("a", "2");
  EXPECT_EQ(Merged(fits), (std::vector<Record>{{"a", "2"}, {"b", "1"}}));

  // Record 0 alone, with its 301-byte payload, exceeds these 64 bytes. Add and Merge are both
  // inside the try, so either may throw.
  SpilledRuns spills({64});
  try {
    for (const Record& record : Records(100, 3)) spills.Add(record.first, record.second);
    Merged(spills);
    FAIL() << "no error";
  } catch (const SpillError& error) {
    const std::string message = error.what();
    // Searching backwards from position 0 can match only at the start, so 0 means the message
    // begins with this text; the reason after the colon is left open.
    EXPECT_EQ(message.rfind("cannot make a temporary file in " + (directory_.path() / "missing").string() + ": ", 0),
              0u)
        << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace find
