// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/shell.hpp"

#include "console/console.hpp"
#include "console/widgets.hpp"
#include "screens/add_word_dialog.hpp"
#include "dictionary/word_record.hpp"
#include "screens/grammar_editor.hpp"
#include "grammar/grammar_tables.hpp"
#include "screens/help_file.hpp"
#include "platform/files.hpp"
#include "screens/search_dialog.hpp"

namespace shell {

using namespace console;

platform::TickHandler OldTickHandler = nullptr;

namespace {

// Set by a confirmed quit; the main loop ends after the dispatcher returns.
bool QuitConfirmed = false;
// Set by a quit whose save failed: the next quit ends even without a save.
bool SaveFailedAtQuit = false;

const HandlerTable MainMenuHandlers = {
    pages::ShowHelp,
    NoAction,
    search::SearchDialog,
    dictionary::AddWordDialog,
    grammar::GrammarEditor,
    NoAction, NoAction, NoAction, NoAction,
    ConfirmQuit,
};

void DrawAboutWindow() {
  DrawWindow(25, 10, 55, 18, "Rymbar");
  WriteCentered("Námět: Rymbar"_cp, 40, 11);
  WriteCentered("Program: Rymbar"_cp, 40, 12);
  WriteCentered("Dokumentace: Rymbar :-]"_cp, 40, 13);
  WriteCentered("RB 2003"_cp, 40, 14);
}

}  // namespace

bool EnsureDictionaryDirectory() {
  const std::string name = dictionary::kDictionaryDirectory;
  return platform::CanEnterDirectory(name) || platform::MakeDirectory(name);
}

std::string DictionaryDirectoryMessage() {
  return "\n" + platform::Cp852ToUtf8("Nelze vytvořit adresář SLOVA, který musí být u EXE souboru!"_cp) +
         "\n";
}

void StartUp() {
  // F1 in every dialog opens the help, the about box included.
  DialogHandlers[0] = pages::ShowHelp;
  HelpContext = 0;
  ResetScreen();
  OldTickHandler = platform::InstallTickHandler(ClockTick);
  DrawDesktop();
  grammar::GrammarTables.fill(0);
  grammar::LoadGrammar();
  HideCursor();
}

void AboutBox() {
  DropWaitingKey();
  do {
    DrawDesktop();
    DrawAboutWindow();
    DrawButton("OK", 40, 16, 0);
    DispatchFunctionKey(DialogHandlers);
  } while (LastKey != kEnter);
  DrawAboutWindow();
  DrawButton("OK", 40, 16, 1);
  FlushScreen();
  DropWaitingKey();
}

void ConfirmQuit() {
  HelpContext = 3;
  DrawStatusLine();
  DrawWindow(28, 12, 53, 14, "Konec?");
  GotoXY(30, 13);
  SetFore(0);
  WriteText("Opravdu skončit (A/N)?"_cp);
  do {
    LastKey = ReadKey();
  } while (LastKey != 'A' && LastKey != 'a' && LastKey != 'N' && LastKey != 'n');
  if (LastKey == 'N' || LastKey == 'n') return;
  // Tables that cannot be saved are not given up at the first try: the
  // user is told and may make "verse.cfg" writable before quitting again.
  if (!grammar::SaveGrammarOrReport() && !SaveFailedAtQuit) {
    SaveFailedAtQuit = true;
    return;
  }
  platform::InstallTickHandler(OldTickHandler);
  ClearScreenBuffer();
  FlushScreen();
  ShowCursor();
  platform::CurrentPlatform().display.Reset();
  QuitConfirmed = true;
}

int RunProgram() {
  QuitConfirmed = false;
  SaveFailedAtQuit = false;
  StartUp();
  AboutBox();
  // The main menu appears: one more key left from the about box goes.
  DropWaitingKey();
  while (!QuitConfirmed) {
    HelpContext = 2;
    DrawDesktop();
    DispatchFunctionKey(MainMenuHandlers);
  }
  return 0;
}

}  // namespace shell
