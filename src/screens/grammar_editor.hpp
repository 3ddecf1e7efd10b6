// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The F5 editor of the ending tables: one table at a time as a grid of
// cells, a highlight moved with the arrows, Enter to rewrite the selected
// ending in place, Tab to the next table, Esc to leave (which saves what was
// changed, and tells when the save fails or goes beside the file).

#include <string_view>

namespace grammar {

// One run of the editor; nothing of it outlives the run.
struct EditorState {
  int table = 0;
  int shownTable = 1;  // the table the grid was set up for; differs at first
  int row = 0, column = 0;
  int highestRow = 0, highestColumn = 0;
};

void GrammarEditor();

// Saves the tables when this window changed them (SaveChangedGrammar);
// when "verse.cfg" cannot take them, says so in the "CHYBA !!!" box until
// Enter, and when another window changed it meanwhile, names the file
// beside it that took them in the "POZOR !!!" box. The tables stay in
// memory either way, and the next save tries again. False when they could
// not be saved.
bool SaveGrammarOrReport();

void DrawGrammarGrid(const EditorState& state);
void DrawEndingCell(int row, int column, bool selected, std::string_view text);
void DrawCaseLabels();
void EditEndingCell(const EditorState& state);

}  // namespace grammar
