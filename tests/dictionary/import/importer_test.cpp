// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-import run as a program on a hand-made Hunspell dictionary.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/import/dictionary_import.hpp"
#include "platform/cp852.hpp"
#include "support/child_process.hpp"
#include "support/temp_directory.hpp"

namespace dictionary::importer {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = RYMBAR_SOURCE_DIR "/tests/dictionary/import/fixture/";

struct ImportRun {
  int exitCode;
  std::string out, err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (char ch : arg) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

// Runs the importer on the fixture into the current directory; each
// argument given replaces the fixture's (or adds a switch).
ImportRun RunImport(std::map<std::string, std::string> args, bool includeNames = false) {
  args.try_emplace("--dic", kFixture + "mini.dic");
  args.try_emplace("--aff", kFixture + "mini.aff");
  args.try_emplace("--tables", RYMBAR_SOURCE_DIR "/data/verse.cfg");
  args.try_emplace("--output", ".");
  args.try_emplace("--common", "");
  // A run that hangs (on a FIFO, say) fails the test instead of holding up the suite.
  std::string command = "timeout -s KILL 60 " + Quoted(RYMBAR_BUILD_DIR "/rymbar-import");
  for (const auto& [name, value] : args) command += " " + name + " " + Quoted(value);
  if (includeNames) command += " --include-names";
  // Outside the directory, which then holds only what the program made;
  // named per process, as ctest runs the tests side by side.
  const std::string stem = "rymbar-import-test-" + std::to_string(::getpid());
  const fs::path out = fs::temp_directory_path() / (stem + ".out");
  const fs::path err = fs::temp_directory_path() / (stem + ".err");
  command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  const int status = std::system(command.c_str());
  ImportRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

// Every file under a directory with its bytes, by path relative to it.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    tree[fs::relative(entry.path(), root).string()] = entry.is_regular_file() ? ReadAll(entry.path()) : "<dir>";
  return tree;
}

std::string Line(std::string_view cp852Record) { return std::string(cp852Record) + "\r\n"; }

TEST(ImporterTest, StoresEachWordOfTheFixtureAsItsPatternWants) {
  TempDirectory dir;
  const ImportRun run = RunImport({});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::map<std::string, std::string> expected = {
      {"SLOVA/d.txt", Line("dál,4,0"_cp) + Line("dát,4,0"_cp) + Line("děla,2,0"_cp) + Line("dělat,4,0"_cp)},
      {"SLOVA/h.txt", Line("hrad,1,2")},
      {"SLOVA/k.txt", Line("koť,1,12"_cp)},
      {"SLOVA/m.txt", Line("mlad,3,1")},
      // The superlative prefix goes with no suffix, so only nejmladý itself.
      {"SLOVA/n.txt", Line("nejmladý,4,0"_cp) + Line("nemlad,3,1")},
      // otcova, otcovo, otcovi come from the continuation class of otcův.
      {"SLOVA/o.txt", Line("otce,4,0") + Line("otcova,4,0") + Line("otcovi,4,0") + Line("otcovo,4,0") +
                          Line("otcův,4,0"_cp) + Line("otec,4,0")},
      // pes drops its e: psa, psovi ... are Pán on ps.
      {"SLOVA/p.txt", Line("pes,4,0") + Line("pršt,4,0"_cp) + Line("ps,1,1")},
      {"SLOVA/v.txt", Line("včera,4,0"_cp)},  // nevčera is forbidden
      {"SLOVA/ž.txt", Line("žen,1,6"_cp)},
      {"SLOVA", "<dir>"},
  };
  auto tree = Tree(dir.path());
  EXPECT_EQ(tree.erase(kWordFactsFile), 1u) << "the word facts stand beside SLOVA";
  EXPECT_EQ(tree, expected);
  for (const char* figure : {"records written:     20", "1 nouns:           4", "4 uninflected:     13",
                             "proper names:      1", "not a single word: 1", "not storable:      1",
                             "forbidden words:   1", "repeated lines:      1", "words:               10"})
    EXPECT_NE(run.out.find(figure), std::string::npos) << figure << "\n" << run.out;
}

// Every record of the fixture has its facts; forms of one entry share a
// word, its negation is another.
TEST(ImporterTest, WritesTheWordOfEveryRecordBesideSlova) {
  TempDirectory dir;
  ASSERT_EQ(RunImport({}).exitCode, 0);
  const WordFacts facts = WordFacts::Load(dir.path());
  ASSERT_FALSE(facts.Empty());
  std::map<std::string, std::uint32_t> idOf;
  for (const auto& entry : fs::directory_iterator("SLOVA")) {
    std::istringstream lines(ReadAll(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      WordRecord record;
      ASSERT_TRUE(ParseWordRecord(line.substr(0, line.size() - 1), record)) << line;
      const auto got = facts.Of(record.Word, record.Class, record.Pattern);
      ASSERT_TRUE(got) << line;
      idOf[record.Word] = got->WordId;
    }
  }
  const std::pair<std::string_view, std::string_view> lemmas[] = {
      {"děla"_cp, "dělat"_cp}, {"dělat"_cp, "dělat"_cp}, {"dál"_cp, "dát"_cp},   {"koť"_cp, "kotě"_cp},
      {"mlad", "mladý"_cp},    {"nemlad", "nemladý"_cp}, {"nejmladý"_cp, "mladý"_cp}, {"otcův"_cp, "otec"},
      {"otcovi", "otec"},      {"ps", "pes"},           {"pes", "pes"},              {"žen"_cp, "žena"_cp},
  };
  for (const auto& [record, lemma] : lemmas)
    EXPECT_EQ(facts.Lemma(idOf.at(std::string(record))), lemma) << platform::Cp852ToUtf8(record);
  EXPECT_EQ(idOf.at("nemlad"), idOf.at("mlad") + 1);
  // Pán on ps makes ps, which the fixture's Hunspell rejects.
  EXPECT_FALSE(facts.IsRealForm("ps"));
  for (std::string_view real : {std::string_view("psa"), std::string_view("pes"), "mladé"_cp}) EXPECT_TRUE(facts.IsRealForm(real)) << real;
}

TEST(ImporterTest, FactsThatCannotBeWrittenExitWithOneAndLeaveNoOldOnes) {
  TempDirectory dir;
  fs::create_directory(kWordFactsFile);
  const ImportRun run = RunImport({});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(kWordFactsFile), std::string::npos) << run.err;
  EXPECT_TRUE(WordFacts::Load(dir.path()).Empty());
}

TEST(ImporterTest, IncludeNamesKeepsProperNamesAndEntriesOfMoreThanAWord) {
  TempDirectory dir;
  ASSERT_EQ(RunImport({}, true).exitCode, 0);
  // The fixture's rules give Prahě, which Žena writes Prahe.
  EXPECT_EQ(ReadAll("SLOVA/P.txt"), Line("Prah,1,6") + Line("Prahě,4,0"_cp));
  EXPECT_EQ(ReadAll("SLOVA/a.txt"), Line("atd.,4,0"));
}

TEST(ImporterTest, RerunReplacesTheDirectoryWithIdenticalBytes) {
  TempDirectory dir;
  ASSERT_EQ(RunImport({}).exitCode, 0);
  const auto first = Tree(dir.path());
  // A word a user added since is gone: the directory is made anew.
  std::ofstream("SLOVA/x.txt", std::ios::binary) << "xylofon,1,2\r\n";
  ASSERT_EQ(RunImport({}).exitCode, 0);
  EXPECT_EQ(Tree(dir.path()), first);
}

TEST(ImporterTest, UnreadableInputExitsWithTwoAndLeavesSlovaAsItWas) {
  struct Case {
    const char* option;
    const char* file;
    const char* message;
  } cases[] = {
      {"--dic", "missing.dic", "word list"},
      {"--aff", "missing.aff", "affix file"},
      {"--tables", "missing.cfg", "ending tables"},
      {"--dic", "mini.aff/", "word list"},  // a path that cannot be a file
      {"--common", "missing.txt", "common words"},
  };
  for (const Case& c : cases) {
    for (bool withOld : {false, true}) {
      TempDirectory dir;
      if (withOld) {
        fs::create_directory("SLOVA");
        std::ofstream("SLOVA/a.txt", std::ios::binary) << "auto,1,10\r\n";
      }
      const auto before = Tree(dir.path());
      const ImportRun run = RunImport({{c.option, kFixture + c.file}});
      EXPECT_EQ(run.exitCode, 2) << c.file;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find(" / "), std::string::npos) << "every input is checked before the words are expanded";
      EXPECT_EQ(Tree(dir.path()), before) << c.file;
    }
  }
}

TEST(ImporterTest, ARateOutOfItsRangeExitsWithTwoAndMakesNothing) {
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
           {"--max-wrong", "101"}, {"--max-wrong", "-1"}, {"--min-forms", "0"}, {"--min-forms", "3x"},
           {"--common-top", ""}, {"--common-top", "10000001"}}) {
    TempDirectory dir;
    const ImportRun run = RunImport({{option, value}});
    EXPECT_EQ(run.exitCode, 2) << option << " " << value;
    EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
    EXPECT_TRUE(Tree(dir.path()).empty()) << option << " " << value;
  }
}

TEST(ImporterTest, UnwritableOutputExitsWithOneAndNothingIsMade) {
  TempDirectory dir;
  std::ofstream("plain-file") << "not a directory";
  const ImportRun run = RunImport({{"--output", "plain-file"}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Tree(dir.path()).size(), 1u);
}

// A word list that would replace the dictionary with nothing, or with the
// records of a few of its words, is refused, and the old SLOVA stays.
TEST(ImporterTest, AWordListThatGivesNoOrFewRecordsIsRefusedAndTheOldSlovaStays) {
  const std::string words = "hrad/H\nžena/Z\nkotě/K\n";
  const std::string needsAffix = "NEEDAFFIX X\n";  // such a word alone is none
  struct Case {
    const char* name;
    std::string dic;
    std::string affExtra;
    const char* message;
  };
  const Case cases[] = {
      {"no count line", words, "", "first line must be the number of words, not \"hrad/H\""},
      {"a negative count", "-5\n" + words, "", "not \"-5\""},
      {"a zero count", "0\n" + words, "", "not \"0\""},
      {"a huge count", "99999999999\n" + words, "", "not \"99999999999\""},
      {"a count and no words", "1\n", "", "no records to write"},
      {"proper names only", "2\nPraha/Z\nBrno\n", "", "no records to write"},
      {"no word Hunspell accepts", "2\nabc/X\nabd/X\n", needsAffix, "no records to write"},
      {"one word of four", "4\nhrad/H\nabc/X\nabd/X\nabe/X\n", needsAffix, "only 1 of the 4 words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    fs::create_directory("SLOVA");
    std::ofstream("SLOVA/a.txt", std::ios::binary) << "auto,1,10\r\n";
    std::ofstream("SLOVA/x.txt", std::ios::binary) << "xylofon,1,2\r\n";  // a word the user added
    fs::create_directory("input");
    std::ofstream("input/test.dic", std::ios::binary) << c.dic;
    std::ofstream("input/test.aff", std::ios::binary) << ReadAll(kFixture + "mini.aff") << c.affExtra;
    const auto before = Tree(dir.path());
    const ImportRun run = RunImport({{"--dic", "input/test.dic"}, {"--aff", "input/test.aff"}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Tree(dir.path()), before);
  }
}

// Inputs that are not regular files never reach the readers or Hunspell:
// a FIFO would keep the run waiting, a device would never end.
TEST(ImporterTest, SpecialFilesAndOverlongLinesAreRefusedAtOnce) {
  TempDirectory dir;
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  std::ofstream("long.dic", std::ios::binary) << "2\nhrad/H\n" << std::string(100'000, 'x') << "\n";
  struct Case {
    const char* option;
    std::string path;
    const char* message;
  };
  const Case cases[] = {
      {"--dic", "fifo", "word list"},        {"--aff", "fifo", "affix file"},
      {"--tables", "fifo", "ending tables"}, {"--common", "fifo", "common words"},
      {"--dic", "/dev/zero", "word list"},   {"--aff", "/dev/zero", "affix file"},
      {"--aff", ".", "affix file"},
      {"--dic", "long.dic", "line 3 is longer than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.path);
    const ImportRun run = RunImport({{c.option, c.path}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists("SLOVA"));
  }
}

// The output is tried before the words are expanded, not after.
TEST(ImporterTest, AnUnwritableOutputIsToldBeforeTheExpansion) {
  TempDirectory dir;
  fs::create_directory("out");
  childprocess::RunUnprivileged([] {
    ASSERT_EQ(::chmod("out", 0555), 0);
    if (::access("out", W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    const ImportRun run = RunImport({{"--output", "out"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot create a directory in out"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(" words"), std::string::npos) << "no word was expanded: " << run.err;
    EXPECT_TRUE(fs::is_empty("out"));
  });
}

// A run ended by a signal while it expands the words leaves the old SLOVA
// and no hidden directory; one killed outright leaves its directory to the
// next run, which removes it.
TEST(ImporterTest, ARunEndedBySignalLeavesTheOldSlovaAndNoTemporaryDirectory) {
  if (!fs::exists(RYMBAR_DEFAULT_DIC_FOR_TESTS))
    GTEST_SKIP() << "the Czech Hunspell dictionary (hunspell-cs) is not installed";
  auto hidden = [] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
      if (entry.path().filename().string().starts_with(".SLOVA-")) names.push_back(entry.path().filename());
    return names;
  };
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    TempDirectory dir;
    fs::create_directory("SLOVA");
    std::ofstream("SLOVA/a.txt", std::ios::binary) << "auto,1,10\r\n";
    const auto before = Tree(dir.path());
    const pid_t child = ::fork();
    if (child == 0) {
      const int devNull = ::open("/dev/null", O_WRONLY);
      ::dup2(devNull, 1);
      ::dup2(devNull, 2);
      ::execl(RYMBAR_BUILD_DIR "/rymbar-import", "rymbar-import", "--common", "", "--output", ".", nullptr);
      ::_exit(127);
    }
    // Until it has made its directory (then it expands for many seconds).
    for (int waited = 0; hidden().empty() && waited < 3000; ++waited) ::usleep(10'000);
    ASSERT_EQ(hidden().size(), 1u);
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    if (signal == SIGKILL) {
      EXPECT_EQ(hidden().size(), 1u);
      ASSERT_EQ(RunImport({}).exitCode, 0);  // the next run
      EXPECT_TRUE(hidden().empty());
      continue;
    }
    EXPECT_TRUE(hidden().empty());
    EXPECT_EQ(Tree(dir.path()), before);
  }
}

TEST(LayOutRecordsTest, SortsMergesAndKeepsEveryLineReadableAsItsRecord) {
  ImportSummary summary;
  // ďábel in code page 852 (D4 A0 ...) is also valid UTF-8, of a character the code page lacks.
  const DictionaryFiles files = LayOutRecords(
      {{"hrad", Noun, 2}, {"hlas", Noun, 2}, {"hrad", Noun, 2}, {"hrad", Uninflected, 0}, {std::string("ďábel"_cp), Noun, 2}},
      summary);
  const DictionaryFiles expected = {
      {"h.txt", "hlas,1,2\r\nhrad,1,2\r\nhrad,4,0\r\n"},
      {"ď.txt", std::string("ďábel,1,2\r\n"_cp)},
  };
  EXPECT_EQ(files, expected);
  EXPECT_EQ(summary.Records, 4u);
  EXPECT_EQ(summary.PerNounPattern[2], 3u);
}

TEST(LayOutRecordsTest, CommonRecordsGoFirstByRankEachRecordOnce) {
  ImportSummary summary;
  const RecordRank rank = [](const WordRecord& r) -> std::optional<std::uint32_t> {
    if (r.Word == "hrad") return 7;
    if (r.Word == "les") return 3;
    return std::nullopt;
  };
  const DictionaryFiles files = LayOutRecords(
      {{"hrad", Uninflected, 0}, {"hlas", Noun, 2}, {"hrad", Noun, 2}, {"les", Noun, 2}, {"hrad", Noun, 2}}, summary,
      rank);
  // Ties (the two records of hrad) stand in record order.
  const DictionaryFiles expected = {
      {"0-časté.txt", "les,1,2\r\nhrad,1,2\r\nhrad,4,0\r\n"},
      {"h.txt", "hlas,1,2\r\n"},
  };
  EXPECT_EQ(files, expected);
  EXPECT_EQ(summary.Records, 4u);
  EXPECT_EQ(summary.Common, 3u);
  // The first file comes first in the listing's byte order, before capitals and digits too.
  for (const char* name : {"A.txt", "a.txt", "0.txt", "1.txt", "č.txt"}) EXPECT_LT(std::string(kCommonRecordsFile), name);
}

TEST(ImporterTest, RecordsWithAFormInTheListOfCommonWordsGoToTheFirstFile) {
  TempDirectory dir;
  // mladé (a form of mlad,3,1) outranks hrad; nothing makes xyz.
  std::ofstream("common.txt", std::ios::binary) << "xyz\nmladé\n\nhrad\n";
  const ImportRun run = RunImport({{"--common", "common.txt"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadAll("SLOVA/0-časté.txt"), Line("mlad,3,1") + Line("hrad,1,2"));
  EXPECT_FALSE(fs::exists("SLOVA/h.txt"));
  EXPECT_FALSE(fs::exists("SLOVA/m.txt"));
  // Only the first N words of the list count with --common-top.
  ASSERT_EQ(RunImport({{"--common", "common.txt"}, {"--common-top", "2"}}).exitCode, 0);
  EXPECT_EQ(ReadAll("SLOVA/0-časté.txt"), Line("mlad,3,1"));
  EXPECT_EQ(ReadAll("SLOVA/h.txt"), Line("hrad,1,2"));
  const ImportRun missing = RunImport({{"--common", "missing.txt"}});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("common words"), std::string::npos) << missing.err;
}

TEST(ClassifyEntryTest, LeavesOutWhatCannotBeARecord) {
  struct Case {
    const char* entry;
    bool includeNames;
    std::optional<LeftOut> reason;
  } cases[] = {
      {"žatecký", false, std::nullopt},     {"Žatec", false, LeftOut::ProperName},
      {"Ústí", false, LeftOut::ProperName}, {"Ňuňa", false, LeftOut::ProperName},
      {"Řím", true, std::nullopt},          {"au-pair", false, LeftOut::NotSingleWord},
      {"atd.", false, LeftOut::NotSingleWord}, {"au pair", true, std::nullopt},
      {"piñata", false, LeftOut::NotStorable}, {"a,b", true, LeftOut::NotStorable},
      {"\xC3", false, LeftOut::NotStorable},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyEntry(c.entry, c.includeNames).Reason, c.reason) << c.entry;
}

}  // namespace
}  // namespace dictionary::importer
