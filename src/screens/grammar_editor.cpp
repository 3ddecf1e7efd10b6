// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/grammar_editor.hpp"

#include <array>
#include <string>

#include "console/console.hpp"
#include "console/text_field.hpp"
#include "console/widgets.hpp"
#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"

namespace grammar {

using namespace console;

namespace {

// Edits the ending tables one at a time in a grid that is redrawn whole on each round of browsing.
// MoveOrEdit turns LastKey into a new table, row or column in the EditorState, and SetUpGrid fits
// the grid to a newly chosen table before it is drawn. EditEndingCell works on a copy of one
// ending and writes it to GrammarTables on Enter. The drawing functions share the console's
// current colours, so their order matters.
constexpr std::uint8_t kBrowsingContext = 4, kEditingContext = 5;

struct TableTexts {
  std::string_view header, title;
};

constexpr std::string_view kMascHeader = "Muž     Pán     Hrad    Stroj   Předs.  Soudce"_cp;
constexpr std::string_view kFemHeader = "Žena    Růže    Píseň   Kost"_cp;
constexpr std::string_view kNeutHeader = "Město   Moře    Kuře    Stavení"_cp;
constexpr std::string_view kAdjectiveHeader = "R.m.j.  R.m.m.  R.ž.j.  R.ž.m.  R.s.j.  R.s.m."_cp;

// Indexed by table number, so the order must follow the tables: three noun genders in the
// singular, the same in the plural, four adjective patterns, then the verbs. The headers are
// spaced to stand over cells eight columns apart.
constexpr std::array<TableTexts, kTableCount> kTableTexts = {{
    {kMascHeader, "Skloňování podstatných jmen (mužský rod, jedn.č.):"_cp},
    {kFemHeader, "Skloňování podstatných jmen (ženský rod, jedn.č.):"_cp},
    {kNeutHeader, "Skloňování podstatných jmen (střední rod, jedn.č.):"_cp},
    {kMascHeader, "Skloňování podstatných jmen (mužský rod, mn.č.):"_cp},
    {kFemHeader, "Skloňování podstatných jmen (ženský rod, mn.č.):"_cp},
    {kNeutHeader, "Skloňování podstatných jmen (střední rod, mn.č.):"_cp},
    {kAdjectiveHeader, "Skloňování přídavných jmen (vzor jarní):"_cp},
    {kAdjectiveHeader, "Skloňování přídavných jmen (vzor mladý):"_cp},
    {kAdjectiveHeader, "Skloňování přídavných jmen (vzor otcův):"_cp},
    {kAdjectiveHeader, "Skloňování přídavných jmen (vzor matčin):"_cp},
    {"Mužský  Ženský  Střední .... rod"_cp, "Koncovky a časy sloves"_cp},
}};

// Cells are seven wide with a blank column between them, and an empty line parts the rows: cell
// column 3, row 2 stands at screen column 44, row 13.
std::uint8_t CellColumn(int column) { return static_cast<std::uint8_t>(20 + 8 * column); }
std::uint8_t CellRow(int row) { return static_cast<std::uint8_t>(9 + 2 * row); }

// The text being typed into the selected cell, with the cursor mark after it.
void DrawEditText(const EditorState& state, const std::string& text) {
  GotoXY(CellColumn(state.column), CellRow(state.row));
  WriteText("       ");
  GotoXY(CellColumn(state.column), CellRow(state.row));
  WriteText(text);
  WriteText("_");
}

void SetUpGrid(EditorState& state) {
  const TableShape& shape = kTableShapes[state.table];
  // The selection goes back to the top left, as the new table may have fewer rows or columns than
  // the old one.
  state.row = state.column = 0;
  state.highestRow = shape.rows - 1;
  state.highestColumn = shape.columns - 1;
  state.shownTable = state.table;
}

void DrawHeaderAndTitle(int table) {
  // Other tables come here with the colours DrawCaseLabels has just set. The verb table gets no
  // case labels, so it sets the same colours itself.
  if (table == VerbTable) {
    SetBack(7);
    SetFore(0);
  }
  GotoXY(20, 8);
  WriteText(kTableTexts[table].header);
  if (table == VerbTable) {
    GotoXY(14, 9);
    WriteText("J.č.:"_cp);
    GotoXY(14, 11);
    WriteText("Mn.č.:"_cp);
  }
  WriteCentered(kTableTexts[table].title, 40, 6);
}

void MoveOrEdit(EditorState& state) {
  switch (LastKey) {
    case kTab: state.table = (state.table + 1) % kTableCount; break;
    // Adding kTableCount before taking 1 keeps the remainder from going negative: table 0 leads to
    // kTableCount - 1, the last one.
    case kShiftTab: state.table = (state.table + kTableCount - 1) % kTableCount; break;
    case kUp: if (state.row > 0) --state.row; break;
    case kDown: if (state.row < state.highestRow) ++state.row; break;
    case kLeft: if (state.column > 0) --state.column; break;
    case kRight: if (state.column < state.highestColumn) ++state.column; break;
    case kEnter: EditEndingCell(state); break;
    default: break;
  }
}

}  // namespace

void GrammarEditor() {
  EditorState state;
  DropWaitingKey();
  do {
    // Set again each round, because an edit leaves the editing context behind.
    HelpContext = kBrowsingContext;
    // Must come before the drawing, which takes the grid's size from the state. The first round
    // gets here too, as shownTable starts at 1 and table at 0.
    if (state.table != state.shownTable) SetUpGrid(state);
    DrawGrammarGrid(state);
    if (state.table != VerbTable) DrawCaseLabels();
    DrawHeaderAndTitle(state.table);
    DispatchFunctionKey(DialogHandlers);
    MoveOrEdit(state);
  } while (LastKey != kEsc);
  SaveGrammarOrReport();
}

bool SaveGrammarOrReport() {
  const TablesSave save = SaveChangedGrammar();
  if (save.outcome == TablesSave::Failed) {
    ShowErrorBox("Nelze uložit tabulky!"_cp);
    return false;
  }
  if (save.outcome == TablesSave::SavedBeside) {
    // ASCII bytes are the same in code page 852, so the name joins the text without conversion.
    const std::string saved = std::string("Tabulky uloženy do "_cp) + save.besideName;  // an ASCII name
    ShowMessageBox("POZOR !!!", {"verse.cfg změnilo jiné okno!"_cp, saved});
  }
  return true;
}

void DrawGrammarGrid(const EditorState& state) {
  DrawDesktop();
  DrawStatusLine();
  DrawWindow(12, 5, 68, 22, "Nastavení gramatiky"_cp);
  for (int column = 0; column <= state.highestColumn; ++column)
    for (int row = 0; row <= state.highestRow; ++row)
      DrawEndingCell(row, column, row == state.row && column == state.column,
                     EndingCell(state.table, row, column));
}

void DrawEndingCell(int row, int column, bool selected, std::string_view text) {
  GotoXY(CellColumn(column), CellRow(row));
  SetFore(selected ? 15 : 7);
  SetBack(selected ? 2 : 1);
  // Paints the full width of the cell, so a short or empty ending still shows as a field.
  WriteText("       ");
  GotoXY(CellColumn(column), CellRow(row));
  WriteText(text);
}

void DrawCaseLabels() {
  SetFore(0);
  SetBack(7);
  for (int row = 0; row < 7; ++row) {
    GotoXY(14, CellRow(row));
    WriteText(ByteToText(static_cast<std::uint8_t>(row + 1)) + ".p.");
  }
}

// The editor is already taking keys: none typed quickly is dropped here.
// Keys come through the dispatcher, so F1 shows the help of the edit.
void EditEndingCell(const EditorState& state) {
  HelpContext = kEditingContext;
  DrawStatusLine();
  // A copy, so that Esc can drop the edit with the table untouched.
  std::string text(EndingCell(state.table, state.row, state.column));
  SetFore(15);
  SetBack(2);
  DrawEditText(state, text);
  do {
    DispatchFunctionKey(DialogHandlers);
    MapCzechKey(LastKey);
    if (LastKey != kEnter && LastKey != kEsc) EditTextField(text, kMaxEnding, LastKey);
    DrawEditText(state, text);
  } while (LastKey != kEnter && LastKey != kEsc);
  if (LastKey == kEnter) SetEndingCell(GrammarTables, state.table, state.row, state.column, text);
  // The Esc that ended the edit must not end the editor as well.
  LastKey = 0;
}

}  // namespace grammar
