// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/find_run.hpp"

#include <algorithm>
#include <memory>
#include <new>

#include "find/czech_collation.hpp"
#include "find/form_sink.hpp"
#include "find/hit_formats.hpp"
#include "find/hit_selection.hpp"
#include "find/spilled_runs.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/installation.hpp"
#include "search/dictionary_scan.hpp"
#include "search/page_output.hpp"
#include "search/search_state.hpp"

namespace find {

namespace {

constexpr char kCannotWrite[] = "cannot write the output";

// Every rhyming form of the dictionary, selected and written in its format.
int RunForms(const FindCommand& command, const FindData& data, search::SearchState& state, std::ostream& out,
             std::string& error) {
  const CzechCollation collation;
  const bool alphabetical =
      command.Selection.Order == HitOrder::Quality || command.Selection.Order == HitOrder::Alpha;
  if (alphabetical && !collation.Ready()) {
    error = "ICU has no Czech collation for --sort";
    return 2;
  }
  HitSelection selection = command.Selection;
  selection.Distinct = command.Format == HitFormat::Words;
  const std::unique_ptr<HitWriter> writer = MakeHitWriter(command.Format, out);
  HitSelector selector(selection, *writer, collation);
  FormSink sink(selector, data.CommonWords, command.Selection.CommonOnly);
  search::ScanDictionary(state, sink);
  selector.Finish();
  out.flush();
  if (out) return 0;
  error = kCannotWrite;
  return 2;
}

// The page, every entry, or the form keys.
void RunPage(const FindCommand& command, search::SearchState& state, search::TextOutput& out) {
  if (command.DumpKeys) {
    search::ScanFormKeys(state, [&](std::string_view key) {
      out.Put(key);
      out.EndLine();
    });
  } else if (command.All) {
    pages::ClearTextPage();
    search::StreamingPageSink page(out, state);
    SoundLettersSink sound(page);
    search::ScanDictionary(state, state.SoundKeys ? static_cast<search::HitSink&>(sound) : page);
  } else if (state.SoundKeys) {
    pages::ClearTextPage();
    search::PageSink page;
    SoundLettersSink sound(page);
    search::ScanDictionary(state, sound);
    search::WritePageLines(out, 0, state.ResultLine);
  } else {
    search::ScanDictionary(state);
    search::WritePageLines(out, 0, pages::PageLineCount);
  }
}

}  // namespace

namespace {

int RunFindWhole(const FindCommand& command, const FindData& data, std::ostream& out, std::string& error) {
  std::copy(data.Tables.begin(), data.Tables.end(), grammar::GrammarTables.begin());
  search::SearchState state;
  state.TypedWord = command.Search.TypedWord;
  state.Options = command.Search.Options;
  state.LetterCount = command.Search.LetterCount;
  state.SoundKeys = command.Search.SoundKeys;
  state.WordFiles = data.WordFiles;
  if (command.Format != HitFormat::Page) return RunForms(command, data, state, out, error);
  search::TextOutput text(out);
  RunPage(command, state, text);
  if (text.Flush()) return 0;
  error = kCannotWrite;
  return 2;
}

// Memory or a temporary file that cannot be had ends the query, never the
// process: what was written stays, and the reason is one line.
template <typename Body>
int Guarded(std::string& error, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  } catch (const SpillError& failure) {
    error = failure.what();
  }
  return 2;
}

}  // namespace

int RunFind(const FindCommand& command, const FindData& data, std::ostream& out, std::string& error) {
  return Guarded(error, [&] { return RunFindWhole(command, data, out, error); });
}

int RunFindProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  FindCommand command;
  std::string error;
  // The reason shows the user's arguments; a control character in them
  // shows as its picture and cannot work on the terminal.
  const auto failed = [&] {
    err << "rymbar-find: " << platform::Utf8ToScreenUtf8(error) << '\n';
    return 2;
  };
  const auto printed = [&] {
    out.flush();
    if (out) return 0;
    error = kCannotWrite;
    return failed();
  };
  switch (ParseFindArguments(args, command, error)) {
    case FindParse::Help:
      out << kFindUsage;
      return printed();
    case FindParse::Version:
      out << platform::VersionText("rymbar-find");
      return printed();
    case FindParse::Error:
      return failed();
    case FindParse::Run:
      break;
  }
  const int code = Guarded(error, [&] {
    const std::optional<FindData> data = LoadFindData(FindDirectory(command), error, PartsFor(command));
    return data ? RunFind(command, *data, out, error) : 2;
  });
  return code == 0 ? 0 : failed();
}

}  // namespace find
