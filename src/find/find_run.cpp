// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/find_run.hpp"

#include <memory>
#include <new>

#include "find/czech_collation.hpp"
#include "find/form_sink.hpp"
#include "find/hit_formats.hpp"
#include "find/hit_selection.hpp"
#include "find/rhyme_ranking.hpp"
#include "find/spilled_runs.hpp"
#include "platform/cp852.hpp"
#include "platform/installation.hpp"
#include "rhyme/rhyme_match.hpp"
#include "search/dictionary_scan.hpp"
#include "search/page_output.hpp"

namespace find {

namespace {

constexpr char kCannotWrite[] = "cannot write the output";

// The search the command asks for. Under --letters auto the page takes the
// letters from the word's rhyme vowel; the formats of forms look from the
// last syllable's vowel, and the ranking hears which rhyme from where.
rhyme::RhymeVowel SearchVowel(const FindCommand& command) {
  return command.Format == HitFormat::Page ? rhyme::RhymeVowel::AutoVowel : rhyme::RhymeVowel::LastVowel;
}

search::SearchRequest RequestOf(const FindCommand& command) {
  search::SearchRequest request = command.Search;
  if (LettersAuto(command) && !command.DumpKeys)
    request.LetterCount =
        static_cast<std::uint8_t>(rhyme::RhymeLetterCount(request.TypedWord, SearchVowel(command)));
  return request;
}

}  // namespace

void ScanForForms(const FindCommand& command, const FindData& data, FormSink& sink, const FormReceiver& receiver) {
  search::SearchRequest request = RequestOf(command);
  search::ScanDictionary(request, data.Tables, data.WordFiles, sink);
  if (!LettersAuto(command)) return;
  const rhyme::RhymeVowel vowel = SearchVowel(command);
  for (const std::string& other : rhyme::SoundAlikeSpellings(command.Search.TypedWord, request.LetterCount)) {
    if (receiver.Done()) break;
    request.TypedWord = other;
    // Another spelling may take other letters for the same sounds (duch / duh).
    request.LetterCount = static_cast<std::uint8_t>(rhyme::RhymeLetterCount(other, vowel));
    search::ScanDictionary(request, data.Tables, data.WordFiles, sink);
  }
}

namespace {

// Every rhyming form of the dictionary, selected or ranked, and written in
// its format.
int RunForms(const FindCommand& command, const FindData& data, std::ostream& out, std::string& error) {
  const CzechCollation collation;
  const HitOrder order = OrderOf(command);
  const bool alphabetical = order == HitOrder::Quality || order == HitOrder::Alpha;
  if (alphabetical && !collation.Ready()) {
    error = "ICU has no Czech collation for --sort";
    return 2;
  }
  const std::unique_ptr<HitWriter> writer = MakeHitWriter(command.Format, out);
  const RhymeQuery query(command.Search.TypedWord, data.Verse, order == HitOrder::Rhyme);
  FormContext context{.Rhyme = &query, .Facts = &data.Facts, .LeaveOutVerbs = !command.Search.Options.Verbs()};
  const bool sound = command.Search.SoundKeys, common = command.Selection.CommonOnly;
  if (order == HitOrder::Rhyme) {
    const RankOptions options{.Family = command.Family,
                              .Forms = command.Forms,
                              .Limit = command.Selection.Limit,
                              .Offset = command.Selection.Offset,
                              .Syllables = command.Selection.Syllables};
    RhymeRanker ranker(query, {data.CommonWords, data.Verse, data.Facts}, options, *writer);
    FormSink sink(ranker, data.CommonWords, sound, common, context);
    ScanForForms(command, data, sink, ranker);
    // Words only verse attests rhyme by ear from the word's vowel; a search
    // by a fixed count of letters, or one that leaves a kind of word out,
    // cannot tell whether they belong.
    if (LettersAuto(command) && VerseOnlyWordsJoin(command.Search.Options))
      AddVerseOnlyRhymes(data.VerseOnly, query, data.CommonWords, common, ranker);
    ranker.Finish();
  } else {
    HitSelection selection = command.Selection;
    selection.Order = order;
    selection.Distinct = command.Format == HitFormat::Words;
    // The words format shows neither near nor poets.
    if (selection.Distinct) context.Rhyme = nullptr;
    HitSelector selector(selection, *writer, collation);
    FormSink sink(selector, data.CommonWords, sound, common, context);
    ScanForForms(command, data, sink, selector);
    selector.Finish();
  }
  out.flush();
  if (out) return 0;
  error = kCannotWrite;
  return 2;
}

// The page, every entry, or the form keys.
void RunPage(const FindCommand& command, const FindData& data, search::TextOutput& out) {
  const search::SearchRequest request = RequestOf(command);
  if (command.DumpKeys) {
    search::ScanFormKeys(request.Options, data.Tables, data.WordFiles, [&](std::string_view key) {
      out.Put(key);
      out.EndLine();
    });
  } else if (command.All) {
    search::StreamingPageSink page(out);
    SoundLettersSink sound(page);
    search::ScanDictionary(request, data.Tables, data.WordFiles,
                           request.SoundKeys ? static_cast<search::HitSink&>(sound) : page);
  } else {
    search::PageSink page;
    SoundLettersSink sound(page);
    search::ScanDictionary(request, data.Tables, data.WordFiles,
                           request.SoundKeys ? static_cast<search::HitSink&>(sound) : page);
    search::WritePageLines(out, page.Page(), 0, page.Lines());
  }
}

}  // namespace

namespace {

int RunFindWhole(const FindCommand& command, const FindData& data, std::ostream& out, std::string& error) {
  if (command.Format != HitFormat::Page) return RunForms(command, data, out, error);
  search::TextOutput text(out);
  RunPage(command, data, text);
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
