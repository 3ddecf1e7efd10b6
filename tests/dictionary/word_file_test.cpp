// SPDX-License-Identifier: GPL-2.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/word_record.hpp"
#include "dictionary/temp_dictionary.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "support/child_process.hpp"
#include "support/file_size_limit.hpp"

namespace dictionary {
namespace {

using namespace std::string_literals;

struct Record {
  std::string word;
  int wordClass, pattern;
  friend bool operator==(const Record&, const Record&) = default;
};

void PrintTo(const Record& r, std::ostream* os) {
  *os << '{' << platform::Cp852ToUtf8(r.word) << ',' << r.wordClass << ',' << r.pattern << '}';
}

// The records of a file as the search reads them: line rules, encoding, parser.
std::vector<Record> ReadRecords(const std::string& path) {
  std::vector<Record> records;
  platform::TextFileReader reader;
  if (!reader.Open(path)) return records;
  std::string line;
  WordRecord record;
  while (reader.ReadLine(line)) {
    platform::LineToCp852(line);
    if (ParseWordRecord(line, record)) records.push_back({record.Word, record.Class, record.Pattern});
  }
  return records;
}

TEST(DictionaryFileName, FirstCharacterInUtf8OrNothingWhenUnsafe) {
  struct Case {
    std::string word;
    std::string name;
  };
  const Case cases[] = {
      {"Praha", "SLOVA/P.txt"},
      {"praha", "SLOVA/p.txt"},
      {std::string("čáp"_cp), "SLOVA/č.txt"},
      {std::string("ěra"_cp), "SLOVA/ě.txt"},
      {"x", "SLOVA/x.txt"},
      {" a", "SLOVA/ .txt"},
      {"*", "SLOVA/*.txt"},
      {".net", ""},  // a hidden file: the search would never read it
      {"/etc/passwd", ""},
      {"\x01x", ""},
      {"\x1fx", ""},
      {"\x7fx", ""},
      {"\0x"s, ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DictionaryFileName(c.word), c.name) << platform::Cp852ToUtf8(c.word);
}

TEST(FormatWordRecord, WordClassDigitAndDecimalPattern) {
  EXPECT_EQ(FormatWordRecord("kost", Noun, 9), "kost,1,9");
  EXPECT_EQ(FormatWordRecord("x", Verb, 0), "x,2,0");
  EXPECT_EQ(FormatWordRecord("x", Noun, 17), "x,1,17");
  EXPECT_EQ(FormatWordRecord("dům"_cp, Uninflected, 0), std::string("dům,4,0"_cp));
}

using AppendWordRecordTest = TempDictionary;

TEST_F(AppendWordRecordTest, CreatesTheFileThenAppendsInCodePage852WithCrLf) {
  ASSERT_TRUE(AppendWordRecord("kost", Noun, 9));
  EXPECT_EQ(ReadFile("SLOVA/k.txt"), "kost,1,9\r\n");
  ASSERT_TRUE(AppendWordRecord("kůň"_cp, Noun, 0));
  EXPECT_EQ(ReadFile("SLOVA/k.txt"), "kost,1,9\r\n"s + std::string("kůň,1,0\r\n"_cp));
  // An existing file in code page 852 stays in code page 852.
  ASSERT_TRUE(AppendWordRecord("kýl"_cp, Noun, 2));
  EXPECT_EQ(ReadFile("SLOVA/k.txt"),
            "kost,1,9\r\n"s + std::string("kůň,1,0\r\nkýl,1,2\r\n"_cp));
}

TEST_F(AppendWordRecordTest, KeepsTheEncodingOfAnExistingFile) {
  struct Case {
    std::string before;
    std::string appended;
  };
  const Case cases[] = {
      {"čáp,1,2\r\n", "čert,1,0\r\n"},                          // UTF-8 file: UTF-8 line
      {std::string("čáp,1,2\r\n"_cp), std::string("čert,1,0\r\n"_cp)},  // code page 852
      {"cep,1,2\r\n", std::string("čert,1,0\r\n"_cp)},           // ASCII only: code page 852
      {"", std::string("čert,1,0\r\n"_cp)},
      {"\xEF\xBB\xBF" "čáp,1,2\r\n", "čert,1,0\r\n"},  // UTF-8 with a byte-order mark
      {"\xEF\xBB\xBF" "cep,1,2\r\n", "čert,1,0\r\n"},  // the mark alone says UTF-8
      {"\xEF\xBB\xBF", "čert,1,0\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("SLOVA/č.txt", c.before);
    ASSERT_TRUE(AppendWordRecord("čert"_cp, Noun, 0));
    EXPECT_EQ(ReadFile("SLOVA/č.txt"), c.before + c.appended) << c.before;
  }
}

// The search stops at the first end mark: the record goes before it, and
// every byte after it stays (end marks with nothing after them give way).
TEST_F(AppendWordRecordTest, GoesBeforeTheFirstEndMarkAndKeepsWhatFollows) {
  const std::string filler(200, 'x');
  struct Case {
    std::string before;
    std::string after;  // the file, the new record standing at "@"
  };
  const Case cases[] = {
      {"a,1,0\r\n\x1a", "a,1,0\r\n@"},
      {"a,1,0\r\n\x1a\x1a", "a,1,0\r\n@"},
      {"a,1,0\x1a", "a,1,0\r\n@"},  // the last line gets its end
      {"\x1a", "@"},
      {"a,1,0\r\n\x1aold\x1a", "a,1,0\r\n@\x1aold\x1a"},
      {"a,1,0\r\n\x1a" + filler, "a,1,0\r\n@\x1a" + filler},  // far from the end
      {"\x1a" "b,1,0\r\n", "@\x1a" "b,1,0\r\n"},
      {"a,1,0\x1a\r\nb,1,0\r\n", "a,1,0\r\n@\x1a\r\nb,1,0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before));
    WriteFile("SLOVA/a.txt", c.before);
    ASSERT_TRUE(AppendWordRecord("ab", Verb, 0));
    std::string expected = c.after;
    expected.replace(expected.find('@'), 1, "ab,2,0\r\n");
    EXPECT_EQ(ReadFile("SLOVA/a.txt"), expected);
    EXPECT_EQ(ReadRecords("SLOVA/a.txt").back(), (Record{"ab", Verb, 0}));  // the search finds it
  }
}

TEST_F(AppendWordRecordTest, LastLineWithoutLineEndKeepsItsRecord) {
  for (const std::string& end : {""s, "\r"s, "\n"s, "\r\n"s}) {
    WriteFile("SLOVA/a.txt", "ab,1,9" + end);
    ASSERT_TRUE(AppendWordRecord("ac", Verb, 0));
    EXPECT_EQ(ReadRecords("SLOVA/a.txt"), (std::vector<Record>{{"ab", Noun, 9}, {"ac", Verb, 0}}))
        << "line end " << end.size();
  }
}

TEST_F(AppendWordRecordTest, UnsafeFirstCharacterWritesNothingAnywhere) {
  for (const std::string& word : {"/x"s, ".x"s, "\x01x"s, "\x7f"s, ""s}) EXPECT_FALSE(AppendWordRecord(word, Noun, 0));
  EXPECT_TRUE(std::filesystem::is_empty(kDictionaryDirectory));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// A comma or a control character anywhere in the word would split or
// break the stored line: such a word is refused and its file stays as it was.
TEST_F(AppendWordRecordTest, UnstorableWordLeavesItsFileAsItWas) {
  ASSERT_TRUE(AppendWordRecord("ab", Noun, 0));
  for (const std::string& word : {"a,b"s, "ab\x0f"s, "a\tb"s, "ab\r"s, "a\x7f"s, "a\x1a"s}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(IsStorableWord(word));
    EXPECT_FALSE(AppendWordRecord(word, Noun, 0));
  }
  EXPECT_EQ(platform::ReadWholeFile("SLOVA/a.txt", 1 << 10), "ab,1,0\r\n");
  for (std::string_view word : {std::string_view("ab"), std::string_view("a b"), "ďábel"_cp})
    EXPECT_TRUE(IsStorableWord(word)) << word;
}

TEST_F(AppendWordRecordTest, FailsWhenTheFileCannotBeOpened) {
  std::filesystem::create_directory("SLOVA/k.txt");
  EXPECT_FALSE(AppendWordRecord("kost", Noun, 0));
}

// Several windows adding words at once: every record lands once and whole,
// and none is reported stored that was not.
TEST_F(AppendWordRecordTest, AppendsFromSeveralProcessesAtOnceAllLandWhole) {
  constexpr int kProcesses = 4, kRecords = 150;
  struct Case {
    const char* name;
    std::string before;  // what stands in the file before the race
    std::string after;   // what stands after the records once they are in
  };
  const Case cases[] = {
      {"plain file", "pa,4,0\r\n", ""},
      // The records go in before the mark through a rename: a process that
      // waited for the old file must not write to it.
      {"early end mark", "pa,4,0\r\n", "\x1a" "pz,4,0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("SLOVA/p.txt", c.before + c.after);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(start[1]);
        char go;
        (void)!::read(start[0], &go, 1);  // all start together, when the pipe closes
        int failed = 0;
        for (int i = 0; i < kRecords; ++i)
          if (!AppendWordRecord("p" + std::to_string(p) + "w" + std::to_string(i), Noun, 2)) ++failed;
        ::_exit(failed == 0 ? 0 : 1);
      }
      children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t pid : children) EXPECT_TRUE(childprocess::Wait(pid).Passed());
    std::map<std::string, int> seen;
    for (const Record& r : ReadRecords("SLOVA/p.txt")) {
      ++seen[r.word];
      EXPECT_EQ(r.wordClass == Noun && r.pattern == 2, r.word != "pa") << r.word;
    }
    std::size_t wrong = 0;
    for (int p = 0; p < kProcesses; ++p)
      for (int i = 0; i < kRecords; ++i) wrong += seen["p" + std::to_string(p) + "w" + std::to_string(i)] != 1;
    EXPECT_EQ(wrong, 0u) << "records lost or doubled";
    EXPECT_EQ(seen.size(), std::size_t{kProcesses * kRecords + 1}) << "torn or foreign records";
    const std::string content = ReadFile("SLOVA/p.txt");
    EXPECT_TRUE(content.starts_with(c.before));
    EXPECT_TRUE(content.ends_with("\r\n" + c.after));
  }
}

std::map<std::string, std::string> DictionaryTree() {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::directory_iterator(kDictionaryDirectory))
    tree[entry.path().string()] = platform::ReadWholeFile(entry.path().string(), 1 << 20).value_or("<unreadable>");
  return tree;
}

TEST_F(AppendWordRecordTest, FailureWhileWritingLeavesEveryFileAsItWas) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nothing: no such file yet
    rlim_t limit;
  };
  const Case cases[] = {
      {"room for two more bytes", "ab,1,0\r\n", 10},
      {"end mark kept", "ab,1,0\r\n\x1a", 10},
      {"what follows the end mark kept", "ab,1,0\r\n\x1a" "old", 12},
      {"unterminated last line", "ab,1,0", 8},
      {"no new file on a full disk", std::nullopt, 0},
      {"no new file when the line does not fit", std::nullopt, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("SLOVA/a.txt");
    WriteFile("SLOVA/b.txt", "bez,4,0\r\n");
    if (c.before) WriteFile("SLOVA/a.txt", *c.before);
    const auto before = DictionaryTree();
    bool stored;
    {
      FileSizeLimit limit(c.limit);
      stored = AppendWordRecord("ac", Verb, 0);
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(DictionaryTree(), before);
  }
}

// Permission bits do not stop root, so these run as an unprivileged user.
TEST_F(AppendWordRecordTest, FailsInAnUnwritableDirectory) {
  childprocess::RunUnprivileged([] {
    ASSERT_EQ(::chmod(kDictionaryDirectory, 0555), 0);
    if (platform::AppendToFile("SLOVA/probe", "")) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_FALSE(AppendWordRecord("kost", Noun, 0));
    EXPECT_FALSE(std::filesystem::exists("SLOVA/k.txt"));
  });
}

TEST_F(AppendWordRecordTest, ReadOnlyFileWithEndMarkIsLeftUntouched) {
  childprocess::RunUnprivileged([] {
    WriteFile("SLOVA/a.txt", "a,1,0\r\n\x1a");
    ASSERT_EQ(::chmod("SLOVA/a.txt", 0444), 0);
    if (platform::AppendToFile("SLOVA/a.txt", "")) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_FALSE(AppendWordRecord("ab", Verb, 0));
    EXPECT_EQ(ReadFile("SLOVA/a.txt"), "a,1,0\r\n\x1a");
  });
}

TEST_F(AppendWordRecordTest, StoredRecordsReadBackInEitherEncoding) {
  WriteFile("SLOVA/ž.txt", "žába,1,6\r\n");  // UTF-8, as an editor wrote it
  ASSERT_TRUE(AppendWordRecord("žízeň"_cp, Noun, 8));
  ASSERT_TRUE(AppendWordRecord("zelený"_cp, Adjective, 1));
  ASSERT_TRUE(AppendWordRecord("zpívat"_cp, Verb, 0));
  EXPECT_EQ(ReadRecords("SLOVA/ž.txt"),
            (std::vector<Record>{{std::string("žába"_cp), Noun, 6}, {std::string("žízeň"_cp), Noun, 8}}));
  EXPECT_EQ(ReadRecords("SLOVA/z.txt"),
            (std::vector<Record>{{std::string("zelený"_cp), Adjective, 1}, {std::string("zpívat"_cp), Verb, 0}}));
}

// Code page 852 lines whose bytes also form valid UTF-8 (věž is 76 D8 A7,
// D8 A7 being an Arabic letter in UTF-8): a file of nothing else stays a code
// page 852 file, for reading and for the next record alike.
TEST_F(AppendWordRecordTest, CodePage852LinesThatAreValidUtf8KeepTheirRecords) {
  const std::string words = std::string("ďábel,4,0\r\ntěžk,3,1\r\nběžec,1,0\r\n"_cp);
  ASSERT_TRUE(platform::IsNonAsciiUtf8(words)) << "the fixture must show the clash";
  WriteFile("SLOVA/v.txt", words);
  ASSERT_TRUE(AppendWordRecord("věž"_cp, Noun, 8));
  EXPECT_EQ(ReadFile("SLOVA/v.txt"), words + "v\xD8\xA7,1,8\r\n");
  EXPECT_EQ(ReadRecords("SLOVA/v.txt"),
            (std::vector<Record>{{std::string("ďábel"_cp), Uninflected, 0},
                                 {std::string("těžk"_cp), Adjective, 1},
                                 {std::string("běžec"_cp), Noun, 0},
                                 {std::string("věž"_cp), Noun, 8}}));
}

using ReadDictionaryFile = TempDictionary;

TEST_F(ReadDictionaryFile, LineEndsEndMarkAndEncodings) {
  const std::string longWord(300, 'w');
  struct Case {
    std::string bytes;
    std::vector<Record> records;
  };
  const Case cases[] = {
      {"a,1,0\rb,2,0\nc,3,1\r\nd,4,0", {{"a", 1, 0}, {"b", 2, 0}, {"c", 3, 1}, {"d", 4, 0}}},
      {"a,1,0\n\rb,2,0", {{"a", 1, 0}, {"b", 2, 0}}},                  // LF CR: an empty line between
      {"a,1,0\r\n\r\n \r\n  \r\nb,2,0\r\n", {{"a", 1, 0}, {"  ", 0, 0}, {"b", 2, 0}}},
      {"a,1,0\r\n\x1a" "b,1,0\r\n", {{"a", 1, 0}}},
      {"a,1,0\x1a", {{"a", 1, 0}}},
      {"\x1a" "a,1,0", {}},
      {"čáp,1,2\r\n", {{std::string("čáp"_cp), 1, 2}}},               // UTF-8
      {std::string("čáp,1,2\r\n"_cp), {{std::string("čáp"_cp), 1, 2}}},  // code page 852
      {"\xEF\xBB\xBF" "žába,1,6\r\nb,1,0", {{std::string("žába"_cp), 1, 6}, {"b", 1, 0}}},
      {"日本,1,0\r\nb,1,0", {{"\xE6\x97\xA5\xE6\x9C\xAC", 1, 0}, {"b", 1, 0}}},  // not in code page 852: bytes
      {longWord + ",1,0\r\nb,1,0", {{longWord.substr(0, 255), 0, 0}, {"b", 1, 0}}},
  };
  for (const Case& c : cases) {
    WriteFile("SLOVA/t.txt", c.bytes);
    EXPECT_EQ(ReadRecords("SLOVA/t.txt"), c.records) << platform::Cp852ToUtf8(c.bytes);
  }
}

}  // namespace
}  // namespace dictionary
