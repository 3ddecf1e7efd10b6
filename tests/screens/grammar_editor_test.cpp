// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/grammar_editor.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"
#include "support/fake_platform.hpp"
#include "platform/files.hpp"
#include "support/temp_directory.hpp"

namespace {

using namespace console;
using namespace grammar;
using platform::CellAt;
using platform::RowText;
using platform::TextAt;

// Drives the grammar editor with scripted keys and checks the screens it draws, the ending cells
// it changes in the global GrammarTables and what it saves to verse.cfg. The fixture empties the
// tables, loads the grammar and installs a tick handler that flushes the screen, so the fake
// platform can keep an image for each key read. Run queues keys and enters the editor, which must
// be left by the script's last Esc. Screens are then looked up by key number, counted from 0 over
// all the runs of a test. A cell's attribute is its text colour plus 16 times its background.
constexpr std::uint8_t kSelected = 15 + 2 * 16, kUnselected = 7 + 1 * 16, kLabel = 0 + 7 * 16;
const std::string kBrowsingStatus =
    "F1 nápověda  Esc zpět do menu  Tab další položka  Enter změna položky";
const std::string kEditingStatus = "Písmena změna koncovky  Enter potvrzení změny  Esc zrušení změny";

// Screen cells that a UTF-8 text takes.
int Cells(const std::string& utf8) { return static_cast<int>(platform::Utf8ToCp852(utf8)->size()); }

class GrammarEditorTest : public ::testing::Test {
 protected:
  // GrammarTables is global and outlives a test, so it is zeroed before LoadGrammar; otherwise
  // endings edited by an earlier test in the same process would still be there.
  void SetUp() override {
    ResetConsoleState();
    GrammarTables.fill(0);
    LoadGrammar();  // as the start-up does: verse.cfg with empty tables
    // Every wait for a key shows the screen, as the clock does.
    previousTick_ = platform::InstallTickHandler(FlushScreen);
  }
  // The handler is global too, so the previous one is put back before the fixture goes away.
  void TearDown() override { platform::InstallTickHandler(previousTick_); }

  // Runs the editor on the scripted keys; the script must end with the Esc that leaves it.
  void Run(std::initializer_list<KeyCode> keys) {
    // The keys join those already queued, which lets a test queue an edit first and call Run with
    // only the closing Esc.
    fake.Type(keys);
    GrammarEditor();
  }

  // The selected cell of a screen as (row, column), or (-1, -1) unless exactly one.
  static std::pair<int, int> Selection(const platform::ScreenImage& screen) {
    // The start value doubles as the answer for no selection, and the count turns two highlighted
    // cells into the same (-1, -1) instead of hiding the second.
    std::pair<int, int> found{-1, -1};
    int count = 0;
    // Cells are 8 columns and 2 rows apart from column 20, row 9, so row 6, column 5 lies at 60,
    // 21. The full 7 by 6 grid is scanned even for smaller tables, so a highlight outside their
    // cells would be found too.
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 6; ++column)
        if (CellAt(screen, 20 + 8 * column, 9 + 2 * row).attribute == kSelected) {
          found = {row, column};
          ++count;
        }
    return count == 1 ? found : std::pair{-1, -1};
  }

  TempDirectory dir;
  platform::FakePlatform fake;

 private:
  platform::TickHandler previousTick_ = nullptr;
};

TEST_F(GrammarEditorTest, BrowsingScreenOfTheFirstTable) {
  // The literal is split because a hex escape takes every hex digit that follows, and a to f are
  // hex digits. Only the length byte 9 and "abcde" are copied, so the editor must show five
  // letters and not trust the stored length.
  std::string cell = "\x09" "abcdefg";  // a stored length above five
  std::copy(cell.begin(), cell.begin() + 6, GrammarTables.begin() + CellOffset(NounMascSingular, 0, 0));
  SetEndingCell(GrammarTables, NounMascSingular, 6, 5, "em");
  // Static, so that the lambda below can use it without a capture.
  static std::uint8_t helpContext = 0;
  DialogHandlers[0] = [] { helpContext = HelpContext; };
  Run({kF1, kEsc});

  // Screen n is what stood on the display when key n was read, so screen 0 shows the editor before
  // any key has acted.
  const auto& screen = fake.ScreenAtKey(0);
  // rfind with position 0 tests only how the row begins; the rest of row 25 is left open.
  EXPECT_EQ(RowText(screen, 25).rfind(kBrowsingStatus, 0), 0u);
  EXPECT_EQ(TextAt(screen, 30, 5, 21), " Nastavení gramatiky ");
  EXPECT_EQ(TextAt(screen, 20, 8, 46), "Muž     Pán     Hrad    Stroj   Předs.  Soudce");
  EXPECT_EQ(CellAt(screen, 20, 8).attribute, kLabel);
  for (int row = 0; row < 7; ++row) {
    EXPECT_EQ(TextAt(screen, 14, 9 + 2 * row, 4), std::to_string(row + 1) + ".p.");
    EXPECT_EQ(CellAt(screen, 14, 9 + 2 * row).attribute, kLabel);
  }
  EXPECT_EQ(TextAt(screen, 20, 9, 7), "abcde  ");
  EXPECT_EQ(CellAt(screen, 26, 9).attribute, kSelected) << "the highlight is seven columns wide";
  EXPECT_EQ(CellAt(screen, 27, 9).attribute, kLabel);
  EXPECT_EQ(TextAt(screen, 60, 21, 7), "em     ");
  EXPECT_EQ(CellAt(screen, 60, 21).attribute, kUnselected);
  EXPECT_EQ(Selection(screen), std::pair(0, 0));

  EXPECT_EQ(helpContext, 4) << "F1 shows the editor's help";
  EXPECT_TRUE(fake.ScreenAtKey(1) == screen) << "F1 is no key for the editor";
}

TEST_F(GrammarEditorTest, TabWalksTheElevenTablesAndWrapsToTheFirst) {
  struct Texts { const char* header; const char* title; };
  const Texts texts[] = {
      {"Muž     Pán     Hrad    Stroj   Předs.  Soudce", "Skloňování podstatných jmen (mužský rod, jedn.č.):"},
      {"Žena    Růže    Píseň   Kost", "Skloňování podstatných jmen (ženský rod, jedn.č.):"},
      {"Město   Moře    Kuře    Stavení", "Skloňování podstatných jmen (střední rod, jedn.č.):"},
      {"Muž     Pán     Hrad    Stroj   Předs.  Soudce", "Skloňování podstatných jmen (mužský rod, mn.č.):"},
      {"Žena    Růže    Píseň   Kost", "Skloňování podstatných jmen (ženský rod, mn.č.):"},
      {"Město   Moře    Kuře    Stavení", "Skloňování podstatných jmen (střední rod, mn.č.):"},
      {"R.m.j.  R.m.m.  R.ž.j.  R.ž.m.  R.s.j.  R.s.m.", "Skloňování přídavných jmen (vzor jarní):"},
      {"R.m.j.  R.m.m.  R.ž.j.  R.ž.m.  R.s.j.  R.s.m.", "Skloňování přídavných jmen (vzor mladý):"},
      {"R.m.j.  R.m.m.  R.ž.j.  R.ž.m.  R.s.j.  R.s.m.", "Skloňování přídavných jmen (vzor otcův):"},
      {"R.m.j.  R.m.m.  R.ž.j.  R.ž.m.  R.s.j.  R.s.m.", "Skloňování přídavných jmen (vzor matčin):"},
      {"Mužský  Ženský  Střední .... rod", "Koncovky a časy sloves"},
  };
  // Each table's first cell holds the table's own number, which shows on screen which table is
  // really open.
  for (int table = 0; table < kTableCount; ++table)
    SetEndingCell(GrammarTables, table, 0, 0, ByteToText(static_cast<std::uint8_t>(table)));
  Run({kTab, kTab, kTab, kTab, kTab, kTab, kTab, kTab, kTab, kTab, kTab, kEsc});

  for (int key = 0; key <= 11; ++key) {
    // Screen 11 comes after eleven Tabs, and 11 % 11 expects table 0 again.
    const int table = key % kTableCount;
    SCOPED_TRACE("table " + std::to_string(table));
    const auto& screen = fake.ScreenAtKey(key);
    const std::string header = texts[table].header, title = texts[table].title;
    EXPECT_EQ(TextAt(screen, 20, 8, Cells(header)), header);
    // Cells counts CP852 bytes, one per screen column, where the UTF-8 length would count accented
    // letters twice. "Koncovky a časy sloves" takes 22 cells and so starts at column 29.
    EXPECT_EQ(TextAt(screen, 40 - Cells(title) / 2, 6, Cells(title)), title) << "centred on column 40";
    EXPECT_EQ(TextAt(screen, 20, 9, 7), (std::to_string(table) + "      ").substr(0, 7));
  }

  const auto& verbs = fake.ScreenAtKey(10);
  EXPECT_EQ(TextAt(verbs, 14, 9, 6), "J.č.: ");
  EXPECT_EQ(TextAt(verbs, 14, 11, 6), "Mn.č.:");
  EXPECT_EQ(TextAt(verbs, 14, 13, 4), "    ") << "no case labels";
  // Column 36, row 11 is the last verb cell. The next places to the right (44) and below (row 13)
  // must keep the plain label colour checked in the following lines.
  EXPECT_EQ(CellAt(verbs, 36, 11).attribute, kUnselected) << "three columns, two rows";
  EXPECT_EQ(CellAt(verbs, 44, 9).attribute, kLabel);
  EXPECT_EQ(CellAt(verbs, 20, 13).attribute, kLabel);
}

TEST_F(GrammarEditorTest, ArrowsStopAtTheEdgesAndTabResetsTheSelection) {
  Run({kLeft, kUp,                                      // 0-1: at the top left already
       kRight, kRight, kRight, kRight, kRight, kRight,  // 2-7: the sixth stops at column 5
       kDown, kDown, kDown, kDown, kDown, kDown, kDown, // 8-14: the seventh stops at row 6
       kTab,                                            // 15: table 1
       kRight, kRight, kRight, kRight,                  // 16-19: four columns
       kTab, kTab, kTab, kTab, kTab, kTab, kTab, kTab, kTab,  // 20-28: table 10
       kDown, kDown, kRight, kRight, kRight,            // 29-33: two rows, three columns
       kEsc});
  struct Case { std::size_t key; std::pair<int, int> selection; };
  // The screen at key n shows the effect of the keys before it: the Tab at key 15 still sees (6,
  // 5), and only screen 16 shows the reset to (0, 0). In table 1 the fourth Right changes nothing,
  // so key 20 sees column 3.
  for (const Case& c : std::initializer_list<Case>{
           {2, {0, 0}}, {7, {0, 5}}, {8, {0, 5}}, {14, {6, 5}}, {15, {6, 5}}, {16, {0, 0}},
           {20, {0, 3}}, {29, {0, 0}}, {31, {1, 0}}, {34, {1, 2}}}) {
    EXPECT_EQ(Selection(fake.ScreenAtKey(c.key)), c.selection) << "at key " << c.key;
  }
}

TEST_F(GrammarEditorTest, EditingACell) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<KeyCode> keys;  // between the Enter that starts the edit and the Esc that leaves
    std::string after;
  };
  // These are the letters for the keys 0, 2, 3, 4 and 5. The 6 and 7 that follow find the ending
  // full. In CP852 each letter is one byte, so five letters fill the five places.
  const std::string fiveLetters("éěščř"_cp);
  const std::vector<Case> cases = {
      {"digits give Czech letters, five at most", "", {'0', '2', '3', '4', '5', '6', '7', kEnter}, fiveLetters},
      {"a full ending takes no more", "abcde", {'x', kEnter}, "abcde"},
      {"Backspace on nothing, Enter stores the empty ending", "ab",
       {kBackspace, kBackspace, kBackspace, kEnter}, ""},
      {"keys without a character add nothing, Tab its own", "",
       {kUp, kLeft, 327 /* Home */, 339 /* Delete */, 276 /* Alt+T */, kShiftTab, kTab, kEnter}, "\t"},
      {"Esc keeps the old ending and the editor open", "ovi", {kBackspace, 'x', kEsc}, "ovi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEndingCell(GrammarTables, NounMascSingular, 0, 0, c.before);
    // KeysRead runs on over the cases, so each case measures from its own start.
    const std::size_t first = fake.KeysRead();
    fake.Type({kEnter});
    for (KeyCode key : c.keys) fake.Type({key});
    Run({kEsc});
    EXPECT_EQ(EndingCell(NounMascSingular, 0, 0), c.after);
    // The two extra keys are the Enter that opens the edit and the Esc from Run. In the Esc case
    // the editor must survive the first Esc, or the second would stay unread and the difference
    // would be one short.
    EXPECT_EQ(fake.KeysRead() - first, c.keys.size() + 2) << "only the last Esc leaves the editor";
    // The last key read is the closing Esc, so its screen shows the state after the edit ended.
    EXPECT_EQ(RowText(fake.ScreenAtKey(fake.KeysRead() - 1), 25).rfind(kBrowsingStatus, 0), 0u)
        << "browsing again";
  }
}

TEST_F(GrammarEditorTest, ShiftTabWalksTheTablesBack) {
  for (int table = 0; table < kTableCount; ++table)
    SetEndingCell(GrammarTables, table, 0, 0, ByteToText(static_cast<std::uint8_t>(table)));
  // Right moves the selection off the first cell; without it the check for (0, 0) after Shift+Tab
  // would pass even if nothing were reset.
  Run({kRight, kShiftTab, kShiftTab, kTab, kEsc});
  // Shift+Tab from table 0 wraps to the last table, 10.
  EXPECT_EQ(TextAt(fake.ScreenAtKey(2), 20, 9, 2), "10");
  EXPECT_EQ(Selection(fake.ScreenAtKey(2)), (std::pair{0, 0})) << "a new table starts at its first cell";
  EXPECT_EQ(TextAt(fake.ScreenAtKey(3), 20, 9, 2), "9 ");
  EXPECT_EQ(TextAt(fake.ScreenAtKey(4), 20, 9, 2), "10");
}

// Keys typed quickly, while the editor already takes keys, all arrive;
// F1 in the edit shows its help and the edit goes on.
std::vector<int> helpContexts;

TEST_F(GrammarEditorTest, EditTakesEveryKeyTypedAheadAndF1ShowsItsHelp) {
  // The list lives at namespace scope so that the handler can reach it without a capture, and may
  // hold entries from an earlier run of the test.
  helpContexts.clear();
  DialogHandlers[0] = [] { helpContexts.push_back(HelpContext); };
  fake.Type({kEnter});
  // The typed-ahead keys cross from one edit to the next: "ab" is stored in the first row, Down
  // and Enter open the second, and "c" starts its ending. Keys lost at either change of mode would
  // spoil both cells.
  for (KeyCode key : std::initializer_list<KeyCode>{'a', 'b', kEnter, kDown, kEnter, 'c'}) fake.TypeAhead(key);
  Run({kF1, 'd', kEnter, kEsc});
  EXPECT_EQ(EndingCell(NounMascSingular, 0, 0), "ab");
  EXPECT_EQ(EndingCell(NounMascSingular, 1, 0), "cd");
  // The edit has its own help context, 5, where browsing has 4; a single entry shows that F1 was
  // handled once.
  EXPECT_EQ(helpContexts, std::vector<int>{5});
  EXPECT_EQ(TextAt(fake.ScreenAtKey(8), 20, 11, 7), "c_     ") << "the edit goes on after the help";
  EXPECT_EQ(RowText(fake.ScreenAtKey(8), 25).rfind(kEditingStatus, 0), 0u);
}

TEST_F(GrammarEditorTest, EditFieldOnScreen) {
  SetEndingCell(GrammarTables, NounMascSingular, 0, 1, "ovi");
  Run({kRight, kEnter, kBackspace, 'c', 'k', 'y', 'z', kEnter, kEsc});

  // Keys 0 and 1 are Right and Enter, so screen 2 is the open field before Backspace acts. It
  // shows the old ending with the mark after it.
  const auto& start = fake.ScreenAtKey(2);
  EXPECT_EQ(RowText(start, 25).rfind(kEditingStatus, 0), 0u);
  EXPECT_EQ(TextAt(start, 28, 9, 7), "ovi_   ");
  EXPECT_EQ(CellAt(start, 31, 9).attribute, kSelected);
  // Backspace leaves "ov", and c, k, y fill it to five letters, with the mark in the sixth column.
  EXPECT_EQ(TextAt(fake.ScreenAtKey(6), 28, 9, 7), "ovcky_ ");
  EXPECT_EQ(TextAt(fake.ScreenAtKey(7), 28, 9, 7), "ovcky_ ") << "a sixth letter is not taken";
  EXPECT_EQ(TextAt(fake.ScreenAtKey(8), 28, 9, 7), "ovcky  ") << "stored and drawn as a cell";
}

// Leaving saves the tables only when this window changed them, and never
// over a file that another window saved meanwhile.
TEST_F(GrammarEditorTest, LeavingSavesAnEditAndNeverOverAnotherWindowsFile) {
  const std::string zeros(kGrammarSize, '\0'), other(kGrammarSize, 'o');
  auto file = [](const char* name) { return platform::ReadWholeFile(name, kGrammarSize).value_or("<none>"); };
  // Decodes the first cell of a saved file: a length byte at offset 0, then that many letters. The
  // cast keeps a length above 127 from turning negative.
  auto firstEnding = [&](const char* name) {
    const std::string tables = file(name);
    return tables.substr(1, static_cast<unsigned char>(tables[0]));
  };
  Run({kEsc});
  EXPECT_EQ(file("verse.cfg"), zeros);
  EXPECT_EQ(fake.KeysRead(), 1u) << "no box";

  // Another window's tables stand when this one changed nothing.
  ASSERT_TRUE(platform::ReplaceFile("verse.cfg", other));
  // The tables in memory are still all zeros while the file holds "other", so an unconditional
  // save on leaving would show up here.
  Run({kEsc});
  EXPECT_EQ(file("verse.cfg"), other);
  // A file that has gone is written again.
  std::filesystem::remove("verse.cfg");
  Run({kEsc});
  EXPECT_EQ(file("verse.cfg"), zeros);

  // An edit is saved where the file is as this window left it ...
  Run({kEnter, 'l', 'a', kEnter, kEsc});
  EXPECT_EQ(firstEnding("verse.cfg"), "la");
  // ... and beside it, under the first free name, where another window
  // changed it since; a box says where. Later saves go to that file.
  ASSERT_TRUE(platform::ReplaceFile("verse.cfg", other));
  // The first candidate name is taken, so the save must move on to verse.cfg.2 and leave this
  // content alone.
  ASSERT_TRUE(platform::ReplaceFile("verse.cfg.1", "someone else's"));
  const std::size_t before = fake.KeysRead();
  Run({kEnter, 'x', kEnter, kEsc, kSpace, kEnter});
  // Four keys make the edit and leave the editor, so the box is first seen at the fifth, the Space
  // that must not close it.
  const auto& box = fake.ScreenAtKey(before + 4);
  EXPECT_EQ(TextAt(box, 34, 10, 11), " POZOR !!! ");
  EXPECT_EQ(TextAt(box, 25, 11, 30), "verse.cfg změnilo jiné okno!  ");
  EXPECT_EQ(TextAt(box, 25, 12, 30), "Tabulky uloženy do verse.cfg.2");
  EXPECT_EQ(CellAt(box, 25, 11).attribute, 0x74);
  EXPECT_EQ(RowText(box, 25).rfind("F1 nápověda  Enter pokračovat ...", 0), 0u);
  EXPECT_EQ(fake.KeysRead(), before + 6) << "only Enter closes the box";
  EXPECT_EQ(file("verse.cfg"), other);
  EXPECT_EQ(file("verse.cfg.1"), "someone else's");
  // Memory still holds "la" from the earlier edit, although verse.cfg was replaced on disk, so
  // adding x gives "lax".
  EXPECT_EQ(firstEnding("verse.cfg.2"), "lax");
  Run({kEnter, 'y', kEnter, kEsc});
  EXPECT_EQ(firstEnding("verse.cfg.2"), "laxy");
  EXPECT_EQ(file("verse.cfg"), other);
  // Six keys went to the run with the box and four to this one; a box would have needed another
  // Enter.
  EXPECT_EQ(fake.KeysRead(), before + 10) << "no box for a save to this window's own file";
}

TEST_F(GrammarEditorTest, FailedSaveIsShownAndTheEditIsKeptForTheNextSave) {
  std::string previous(kGrammarSize, '\0');
  // A verb ending makes this file differ from empty tables, so the later comparison can tell an
  // untouched file from one rewritten with zeros.
  previous.replace(CellOffset(VerbTable, 0, 0), 3, "\x02ly");
  ASSERT_TRUE(platform::ReplaceFile("verse.cfg", previous));
  // The read-only mode is what makes the save fail.
  ASSERT_EQ(::chmod("verse.cfg", 0444), 0);
  // Loading makes this file the one the window knows. Without it the file would look changed by
  // another window, and the save would go beside it instead of failing.
  LoadGrammar();
  // An edit, the Esc that leaves, then keys in the error box: only Enter closes it.
  Run({kEnter, 'l', 'a', kEnter, kEsc, kEsc, kSpace, kEnter});
  EXPECT_EQ(fake.KeysRead(), 8u);
  // Keys 0 to 4 make the edit and leave the editor; Esc, Space and Enter at 5 to 7 each find the
  // box still open.
  for (std::size_t key = 5; key <= 7; ++key) {
    const auto& box = fake.ScreenAtKey(key);
    EXPECT_EQ(TextAt(box, 34, 10, 11), " CHYBA !!! ") << key;
    EXPECT_EQ(TextAt(box, 26, 11, 21), "Nelze uložit tabulky!") << key;
    EXPECT_EQ(CellAt(box, 26, 11).attribute, 0x74) << key;
    EXPECT_EQ(RowText(box, 25).rfind("F1 nápověda  Enter pokračovat ...", 0), 0u) << key;
  }
  EXPECT_EQ(platform::ReadWholeFile("verse.cfg", kGrammarSize), previous) << "the previous file stays as it was";
  EXPECT_EQ(EndingCell(NounMascSingular, 0, 0), "la") << "the edit stays in use";

  ASSERT_EQ(::chmod("verse.cfg", 0644), 0);
  // No new edit is made: the Esc alone must save the ending left over from the failed try.
  Run({kEsc});
  auto saved = platform::ReadWholeFile("verse.cfg", kGrammarSize);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->substr(CellOffset(NounMascSingular, 0, 0), 3), "\x02la") << "saved at the next try";
  // Eight keys from the first run and this one Esc make 9.
  EXPECT_EQ(fake.KeysRead(), 9u) << "no box after a save that works";
}

}  // namespace
