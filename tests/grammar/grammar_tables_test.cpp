// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/grammar_tables.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "platform/files.hpp"
#include "support/file_size_limit.hpp"
#include "support/child_process.hpp"
#include "support/temp_directory.hpp"

namespace {

using namespace grammar;

// Checks how the table block is loaded from and saved to verse.cfg in the working directory, and
// where cells lie inside it. The file tests share the global GrammarTables, which the fixture sets
// to zero before each test; they prepare files, links or permissions, call the load or save
// functions, then compare raw bytes and often the list of directory entries, so a stray temporary
// file or backup shows up too. The cell tests need no file and compare offsets and table, row and
// column choices with fixed values. The last test saves from several processes at once.
std::string Zeros() { return std::string(kGrammarSize, '\0'); }

std::string BlockBytes(const GrammarBlock& block) { return {block.begin(), block.end()}; }

// 37 is odd, so 256 bytes in a row are all different, and a copy shifted by a few bytes does not
// pass for the right one. The first two bytes are 11 and 48. A shorter result is the beginning of
// a longer one.
std::string Arbitrary(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// A file that cannot be read gives a visible marker instead of an empty string, which keeps a
// missing file apart from an empty one.
std::string Bytes(const std::string& name) {
  return platform::ReadWholeFile(name, 1 << 20).value_or("<unreadable>");
}

std::set<std::string> Entries() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.insert(entry.path().filename().string());
  return names;
}

class GrammarFileTest : public ::testing::Test {
 protected:
  void SetUp() override { GrammarTables.fill(0); }
  TempDirectory dir;
};

TEST_F(GrammarFileTest, MissingFileIsCreatedWithEmptyTables) {
  LoadGrammar();
  EXPECT_EQ(Bytes("verse.cfg"), Zeros());
  EXPECT_EQ(BlockBytes(GrammarTables), Zeros());
  EXPECT_EQ(Entries(), (std::set<std::string>{"verse.cfg"})) << "no temporary file, no backup";
}

TEST_F(GrammarFileTest, WrongSizeIsReplacedOnlyAfterItIsKeptAsABackupOfItsOwn) {
  // Each start with a wrong-size file keeps it under the next free name.
  const std::pair<std::size_t, const char*> starts[] = {
      {0, "verse.cfg.bak"}, {kGrammarSize - 1, "verse.cfg.bak.1"}, {kGrammarSize + 1, "verse.cfg.bak.2"}};
  // The directory is not cleaned between turns, so the backup names pile up: .bak, then .bak.1,
  // then .bak.2.
  for (const auto& [size, backup] : starts) {
    SCOPED_TRACE(size);
    GrammarTables.fill(0);
    WriteBytes("verse.cfg", Arbitrary(size));
    LoadGrammar();
    EXPECT_EQ(Bytes("verse.cfg"), Zeros());
    EXPECT_EQ(Bytes(backup), Arbitrary(size));
    EXPECT_EQ(BlockBytes(GrammarTables), Zeros()) << "the old content is never read";
  }
  EXPECT_EQ(Bytes("verse.cfg.bak"), Arbitrary(0)) << "the first backup is never overwritten";
  EXPECT_EQ(Bytes("verse.cfg.bak.1"), Arbitrary(kGrammarSize - 1));

  // Where no backup can be made, the file stays as it was and no partial backup is left.
  const auto before = Entries();
  WriteBytes("verse.cfg", Arbitrary(kGrammarSize - 1));
  {
    // Half a block is too little for a backup of kGrammarSize - 1 bytes. The inner braces end the
    // limit before the checks.
    FileSizeLimit full(kGrammarSize / 2);
    LoadGrammar();
  }
  EXPECT_EQ(Bytes("verse.cfg"), Arbitrary(kGrammarSize - 1));
  EXPECT_EQ(Entries(), before);

  // Nor does a later save (the quit) replace it while no backup can be made;
  // once one can, the backup comes first.
  {
    FileSizeLimit full(kGrammarSize / 2);
    EXPECT_FALSE(SaveGrammar());
  }
  EXPECT_EQ(Bytes("verse.cfg"), Arbitrary(kGrammarSize - 1));
  EXPECT_EQ(Entries(), before);
  EXPECT_TRUE(SaveGrammar());
  EXPECT_EQ(Bytes("verse.cfg.bak.3"), Arbitrary(kGrammarSize - 1));
  EXPECT_EQ(Bytes("verse.cfg"), Zeros());
}

// A symbolic link stays a link: the tables go to the file it leads to.
TEST_F(GrammarFileTest, SaveGoesThroughASymbolicLinkToItsTarget) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string target;
    bool targetExists;
  };
  const Case cases[] = {
      {"relative link into a directory", {{"verse.cfg", "sync/tables.cfg"}}, "sync/tables.cfg", true},
      {"link relative to its own directory",
       {{"verse.cfg", "sync/link.cfg"}, {"sync/link.cfg", "tables.cfg"}}, "sync/tables.cfg", true},
      {"absolute link", {{"verse.cfg", (fs::current_path() / "sync/tables.cfg").string()}}, "sync/tables.cfg", true},
      {"link to a file not made yet", {{"verse.cfg", "sync/tables.cfg"}}, "sync/tables.cfg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("sync");
    // Removes the link itself, not the file it leads to; without this the create_symlink of the
    // next case would fail on an existing name.
    fs::remove("verse.cfg");
    fs::create_directory("sync");
    if (c.targetExists) WriteBytes(c.target, Arbitrary(kGrammarSize));
    for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
    SetEndingCell(GrammarTables, VerbTable, 0, 0, "l");

    EXPECT_TRUE(SaveGrammar());
    EXPECT_EQ(Bytes(c.target), BlockBytes(GrammarTables));
    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      // The stored path is compared, so a link remade with another path to the same file is
      // noticed.
      EXPECT_EQ(fs::read_symlink(link), to) << link;
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"sync", "verse.cfg"})) << "no temporary file left behind";
    for (const auto& entry : fs::directory_iterator("sync"))
      EXPECT_NE(entry.path().filename().string().front(), '.') << "no temporary file beside the target";
  }

  // Links that loop lead nowhere: nothing is written.
  fs::remove_all("sync");
  fs::remove("verse.cfg");
  fs::create_symlink("loop.cfg", "verse.cfg");
  fs::create_symlink("verse.cfg", "loop.cfg");
  EXPECT_FALSE(SaveGrammar());
  EXPECT_TRUE(fs::is_symlink("verse.cfg"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"loop.cfg", "verse.cfg"}));
}

TEST_F(GrammarFileTest, ExactSizeIsTakenByteForByte) {
  std::string content = Arbitrary(kGrammarSize);
  const std::size_t cell = CellOffset(NounFemSingular, 2, 3);
  // A cell is six bytes, one for the length and five for letters. The length 9 must survive the
  // load unchanged, while EndingCell gives no more than the five letters that fit.
  content.replace(cell, 6, "\x09ovimi");  // a length byte above five
  WriteBytes("verse.cfg", content);
  LoadGrammar();
  EXPECT_EQ(BlockBytes(GrammarTables), content);
  EXPECT_EQ(Bytes("verse.cfg"), content);
  EXPECT_EQ(EndingCell(NounFemSingular, 2, 3), "ovimi");
}

TEST_F(GrammarFileTest, ReadOnlyFileIsReadAndNeverWritten) {
  for (std::size_t size : {kGrammarSize, kGrammarSize - 1}) {
    SCOPED_TRACE(size);
    GrammarTables.fill(0);
    const std::string content = Arbitrary(size);
    // The file left by the first turn is read-only, so it is removed rather than opened again for
    // writing.
    std::filesystem::remove("verse.cfg");
    WriteBytes("verse.cfg", content);
    ::chmod("verse.cfg", 0444);

    LoadGrammar();
    EXPECT_EQ(BlockBytes(GrammarTables) == content, size == kGrammarSize);
    SetEndingCell(GrammarTables, VerbTable, 0, 0, "l");
    EXPECT_FALSE(SaveGrammar());
    EXPECT_EQ(Bytes("verse.cfg"), content);
    struct stat st;
    ASSERT_EQ(::stat("verse.cfg", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
  }
  // Only the turn with the wrong size makes a backup, and the refused save adds no second one.
  EXPECT_EQ(Entries(), (std::set<std::string>{"verse.cfg", "verse.cfg.bak"}));
}

// Permission bits do not stop root, so these run as an unprivileged user.
TEST_F(GrammarFileTest, UnwritableDirectoryKeepsTheFileAndTheTables) {
  childprocess::RunUnprivileged([] {
    ::chmod(".", 0555);
    LoadGrammar();
    const auto nothingCreated = Entries();

    ::chmod(".", 0755);
    const std::string content = Arbitrary(kGrammarSize);
    WriteBytes("verse.cfg", content);
    ::chmod(".", 0555);
    // Mode 0555 still lets files in the directory be listed and read, so the tables load, but no
    // new file can be made beside them for the save.
    LoadGrammar();
    SetEndingCell(GrammarTables, VerbTable, 0, 0, "l");
    SaveGrammar();
    const auto names = Entries();
    ::chmod(".", 0755);

    EXPECT_TRUE(nothingCreated.empty());
    EXPECT_EQ(Bytes("verse.cfg"), content);
    EXPECT_EQ(names, (std::set<std::string>{"verse.cfg"})) << "no temporary file left behind";
    EXPECT_EQ(EndingCell(VerbTable, 0, 0), "l") << "the edited tables stay in use";
  });
}

TEST_F(GrammarFileTest, UnreadableFileIsLeftAlone) {
  childprocess::RunUnprivileged([] {
    WriteBytes("verse.cfg", Arbitrary(kGrammarSize));
    ::chmod("verse.cfg", 0200);
    // Mode 0200 allows writing but not reading. The size is right, yet the content cannot be taken
    // over, so the tables stay zero and the save must refuse even though the file itself may be
    // written.
    LoadGrammar();
    EXPECT_FALSE(SaveGrammar()) << "the quit cannot replace what it could not keep";
    ::chmod("verse.cfg", 0644);
    EXPECT_EQ(Bytes("verse.cfg"), Arbitrary(kGrammarSize));
    EXPECT_EQ(BlockBytes(GrammarTables), Zeros());
  });
}

TEST_F(GrammarFileTest, SaveThatRunsOutOfSpaceKeepsThePreviousFile) {
  const std::string previous = Arbitrary(kGrammarSize);
  WriteBytes("verse.cfg", previous);
  bool saved;
  {
    FileSizeLimit full(kGrammarSize / 2);  // a disk that fills up half way
    saved = SaveGrammar();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(Bytes("verse.cfg"), previous);
  EXPECT_EQ(Entries(), (std::set<std::string>{"verse.cfg"})) << "no temporary file left behind";
}

TEST_F(GrammarFileTest, SaveWritesTheWholeBlockAsItStands) {
  SetEndingCell(GrammarTables, NounMascSingular, 6, 4, "abcde");
  // The second store writes the length 2 and two letters over "abcde", so the cell holds 2, o, u,
  // c, d, e. The seven letters stored next are cut to five.
  SetEndingCell(GrammarTables, NounMascSingular, 6, 4, "ou");
  SetEndingCell(GrammarTables, VerbTable, 1, 2, "abcdefg");
  EXPECT_EQ(EndingCell(VerbTable, 1, 2), "abcde");
  SaveGrammar();
  const std::string saved = Bytes("verse.cfg");
  ASSERT_EQ(saved.size(), kGrammarSize);
  EXPECT_EQ(saved.substr(CellOffset(NounMascSingular, 6, 4), 6), "\x02oucde")
      << "a shorter ending leaves the tail of the longer one";
  EXPECT_EQ(saved.substr(CellOffset(VerbTable, 1, 2), 6), "\x05" "abcde");
  EXPECT_EQ(saved, BlockBytes(GrammarTables));
}

bool SameCell(const CellRef& a, const CellRef& b) {
  return a.table == b.table && a.row == b.row && a.column == b.column;
}

TEST(GrammarCells, LayoutOfTheBlock) {
  struct Case { int table, row, column; std::size_t offset; };
  // A cell takes six bytes, and the tables follow each other, each stored row by row. Table 0 has
  // 7 rows of 6 cells, so its last cell is at (6 * 6 + 5) * 6 = 246 and table 1 begins at 42 * 6 =
  // 252.
  for (const Case& c : std::initializer_list<Case>{
           {NounMascSingular, 6, 5, 246}, {NounFemSingular, 0, 0, 252}, {NounNeutSingular, 6, 3, 582},
           {NounMascPlural, 1, 0, 624},   {AdjectiveTable0, 0, 1, 1182}, {AdjectiveTable3, 6, 5, 2178},
           {VerbTable, 1, 2, 2214}}) {
    EXPECT_EQ(CellOffset(c.table, c.row, c.column), c.offset) << c.table << "/" << c.row << "/" << c.column;
  }
}

TEST(GrammarCells, NounCellForEveryPatternGroup) {
  struct Case { int pattern, grammaticalCase; bool plural; CellRef cell; };
  // The case is counted from 1 and gives the row; the column is the pattern less the first pattern
  // of its group, where the groups begin at 0, 6 and 10. Pattern 9, case 7, plural gives row 6 and
  // column 9 - 6 = 3.
  for (const Case& c : std::initializer_list<Case>{
           {0, 1, false, {NounMascSingular, 0, 0}}, {2, 3, false, {NounMascSingular, 2, 2}},
           {3, 3, false, {NounMascSingular, 2, 3}}, {5, 7, true, {NounMascPlural, 6, 5}},
           {6, 1, false, {NounFemSingular, 0, 0}},  {9, 7, true, {NounFemPlural, 6, 3}},
           {10, 2, false, {NounNeutSingular, 1, 0}}, {13, 7, true, {NounNeutPlural, 6, 3}}}) {
    // Starts with values that no case expects, so a call that returns true without filling the
    // cell fails.
    CellRef cell{-1, -1, -1};
    ASSERT_TRUE(NounCell(c.pattern, c.grammaticalCase, c.plural, cell)) << c.pattern;
    EXPECT_TRUE(SameCell(cell, c.cell)) << "pattern " << c.pattern << " case " << c.grammaticalCase;
  }
  CellRef cell{};
  EXPECT_FALSE(NounCell(14, 1, false, cell));
}

TEST(GrammarCells, AdjectiveAndVerbCells) {
  CellRef cell{};
  ASSERT_TRUE(AdjectiveCell(0, 1, 0, cell));
  EXPECT_TRUE(SameCell(cell, {AdjectiveTable0, 0, 0})) << "pattern 0 reads table 6";
  ASSERT_TRUE(AdjectiveCell(1, 4, 2, cell));
  EXPECT_TRUE(SameCell(cell, {AdjectiveTable1, 3, 2})) << "pattern 1 reads table 7";
  ASSERT_TRUE(AdjectiveCell(3, 7, 5, cell));
  EXPECT_TRUE(SameCell(cell, {AdjectiveTable3, 6, 5}));
  EXPECT_FALSE(AdjectiveCell(4, 1, 0, cell));

  // The flag picks the row and the number picks the column. The cell is returned directly, with no
  // failure result as in the other two lookups.
  EXPECT_TRUE(SameCell(VerbCell(0, false), {VerbTable, 0, 0}));
  EXPECT_TRUE(SameCell(VerbCell(2, true), {VerbTable, 1, 2}));
}

}  // namespace

namespace {

// Windows that save edited tables at the same moment: each one's tables
// end up whole in a file of their own, the first in verse.cfg, and none
// is lost or overwritten.
TEST_F(GrammarFileTest, WindowsSavingAtOnceEachKeepTheirTables) {
  constexpr int kWindows = 4;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    // Two pipes hold the processes together: each child writes a byte to loaded once it has loaded
    // and edited its tables, and the parent closes start only after it has all four bytes.
    int start[2], loaded[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(loaded), 0);
    std::vector<pid_t> windows;
    for (int w = 0; w < kWindows; ++w) {
      const pid_t pid = ::fork();
      // The child must close its own copy of the write end of start, or its read would never see
      // the end of the pipe. It leaves with _exit, so it does not run the test's cleanup on the
      // shared directory.
      if (pid == 0) {
        ::close(start[1]);
        GrammarTables.fill(0);
        LoadGrammar();
        SetEndingCell(GrammarTables, VerbTable, 0, 0, std::string(1, static_cast<char>('a' + w)));
        (void)!::write(loaded[1], "l", 1);
        char go;
        (void)!::read(start[0], &go, 1);  // all save together, when the pipe closes
        ::_exit(SaveChangedGrammar().outcome == TablesSave::Failed ? 1 : 0);
      }
      windows.push_back(pid);
    }
    ::close(start[0]);
    ::close(loaded[1]);
    for (int w = 0; w < kWindows; ++w) {
      char done;
      ASSERT_EQ(::read(loaded[0], &done, 1), 1);
    }
    ::close(loaded[0]);
    ::close(start[1]);
    for (pid_t pid : windows) EXPECT_TRUE(childprocess::Wait(pid).Passed());
    std::set<std::string> endings;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string tables = Bytes(entry.path().filename());
      ASSERT_EQ(tables.size(), kGrammarSize) << entry.path();
      // The + 1 steps over the length byte to the letter that marks the window.
      endings.insert(tables.substr(CellOffset(VerbTable, 0, 0) + 1, 1));
    }
    EXPECT_EQ(endings, (std::set<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Entries().size(), std::size_t{kWindows}) << "verse.cfg and one file beside it for each other window";
  }
}

}  // namespace
