// SPDX-License-Identifier: GPL-2.0-or-later
// The command line and the query as library calls: what ParseFindArguments
// makes of the arguments, and that RunFind writes what the program prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/word_facts_file.hpp"
#include "find/find_command.hpp"
#include "find/find_data.hpp"
#include "find/find_run.hpp"
#include "support/find_command.hpp"
#include "support/temp_directory.hpp"

namespace {

using find::FindCommand;
using find::FindParse;
using Options = search::SearchOptions;

// Checks the command line and the query as library calls, without starting a process except for
// comparison. Arguments go through ParseFindArguments into a FindCommand, which CheckFindCommand
// can also judge when it was filled by hand. LoadFindData turns a directory into FindData, and
// RunFind writes the answer to a stream, which must equal what the program prints for the same
// arguments. The loading tests write small dictionaries by relative path and cover absent word
// facts and directories that cannot be entered.
TEST(FindArgumentsTest, FillTheCommand) {
  FindCommand command;
  std::string error;
  // The bare -- ends the options, so -ová is taken as the word in spite of its leading dash.
  ASSERT_EQ(find::ParseFindArguments({"--letters", "3", "--off", "nouns,case7,noun13", "--sound", "--dir", "d",
                                      "--format", "json", "--sort", "quality", "--limit", "5", "--syllables",
                                      "2-3", "--", "-ová"},
                                     command, error),
            FindParse::Run)
      << error;
  EXPECT_EQ(command.Directory, "d");
  // The word is kept in CP852, where á is the single byte A0, not in the UTF-8 it was typed in.
  EXPECT_EQ(command.Search.TypedWord, "-ov\xa0");
  EXPECT_EQ(command.Search.LetterCount, 3);
  EXPECT_TRUE(command.Search.SoundKeys);
  // Flags are numbered from 1 up to and including kCount. case7 is kCases + 6 because kCases is
  // itself the first case, while noun13 is kNounPatterns + 13. kNoInflection is off here although
  // no argument names it.
  for (int flag = 1; flag <= Options::kCount; ++flag)
    EXPECT_EQ(command.Search.Options.Flag(flag),
              flag != Options::kNouns && flag != Options::kCases + 6 && flag != Options::kNounPatterns + 13 &&
                  flag != Options::kNoInflection)
        << flag;
  EXPECT_EQ(command.Format, find::HitFormat::Json);
  EXPECT_EQ(command.Selection.Order, find::HitOrder::Quality);
  EXPECT_EQ(command.Selection.Limit, 5u);
  ASSERT_TRUE(command.Selection.Syllables);
  EXPECT_EQ(command.Selection.Syllables->Min, 2);
  EXPECT_EQ(command.Selection.Syllables->Max, 3);
  EXPECT_FALSE(command.All || command.DumpKeys);
}

TEST(FindArgumentsTest, HelpAndVersionStopAtTheFirstOfThemAndAnErrorBeforeThem) {
  const struct {
    std::vector<std::string> args;
    FindParse parsed;
  } cases[] = {
      {{"--help", "--bogus"}, FindParse::Help},
      {{"x", "y", "--help"}, FindParse::Error},
      {{"--letters", "--help"}, FindParse::Error},  // --help is the value of --letters
      {{"--version", "--help"}, FindParse::Version},
      {{"--", "--help"}, FindParse::Run},  // the word --help
  };
  // Arguments count from left to right: --bogus after --help does no harm, but two words before
  // --help are already an error.
  for (const auto& c : cases) {
    FindCommand command;
    std::string error;
    EXPECT_EQ(find::ParseFindArguments(c.args, command, error), c.parsed) << c.args.front() << " " << error;
  }
}

// A command that a face builds without arguments obeys the same rules.
TEST(FindArgumentsTest, CheckFindCommandHoldsABuiltCommandToTheRules) {
  FindCommand command;
  std::string error;
  EXPECT_FALSE(find::CheckFindCommand(command, error));
  EXPECT_EQ(error, "WORD is missing");
  ASSERT_TRUE(find::SetFindWord(command, "kůň", error));
  EXPECT_TRUE(find::CheckFindCommand(command, error));
  // A selection is refused with the format a new command starts with, and accepted once the format
  // is Tsv.
  command.SelectionGiven = true;
  EXPECT_FALSE(find::CheckFindCommand(command, error));
  command.Format = find::HitFormat::Tsv;
  EXPECT_TRUE(find::CheckFindCommand(command, error)) << error;
}

// googletest builds a new fixture object for each test, so each gets its own TempDirectory for as
// long as it runs.
class FindRunTest : public ::testing::Test {
 protected:
  TempDirectory directory_;
};

TEST_F(FindRunTest, WritesWhatTheProgramPrints) {
  // The record file is CP852, with D8 for ě, and has CRLF line ends; the common words written
  // below are UTF-8 with plain newlines.
  findcommand::WriteFile("d/SLOVA/k.txt", "kost,1,9\r\nm\xd8sto,1,10\r\nd\xd8la,2,0\r\nmlad,3,1\r\nhrad,1,2\r\n");
  std::filesystem::copy_file(RYMBAR_SOURCE_DIR "/data/verse.cfg", "d/verse.cfg");
  findcommand::WriteFile("d/common-words.txt", "mlad\u00fd\nhrad\n");
  std::string error;
  const std::optional<find::FindData> data = find::LoadFindData("d", error);
  ASSERT_TRUE(data) << error;
  // The first element spells out its type because the type of the whole list is deduced from it;
  // the bare inner braces carry none.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"t"}, {"--all", "--letters", "2", "du"}, {"--sound", "a"},
        {"--format", "json", "--sort", "common", "y"}, {"--format", "tsv", "--off", "nouns", "a"},
        {"--dump-keys"}}) {
    FindCommand command;
    ASSERT_EQ(find::ParseFindArguments(args, command, error), FindParse::Run) << error;
    // The program has to load the directory itself, while RunFind reuses the data loaded once
    // above.
    std::vector<std::string> withDir = {"--dir", "d"};
    withDir.insert(withDir.end(), args.begin(), args.end());
    const findcommand::FindResult program = findcommand::RunFind(withDir);
    std::ostringstream out;
    EXPECT_EQ(find::RunFind(command, *data, out, error), 0) << error;
    EXPECT_EQ(out.str(), program.out) << args.front();
    // Without this, two empty outputs would count as agreement.
    EXPECT_FALSE(program.out.empty()) << args.front();
  }
}

// The word facts come with the directory when the listing formats want them.
TEST_F(FindRunTest, LoadsTheWordFactsOfTheDirectoryWhenItHasThem) {
  findcommand::WriteFile("d/SLOVA/k.txt", "kost,1,9\r\n");
  std::string error;
  const auto without = find::LoadFindData("d", error);
  ASSERT_TRUE(without) << error;
  EXPECT_TRUE(without->Facts.Empty());
  dictionary::WordFactsContent content;
  content.Words = {"kost"};
  // The record repeats kost and 9 from k.txt, the same values the lookup below asks for.
  content.Records = {{{"kost", dictionary::Noun, 9}, {0, dictionary::PartOfSpeech::Noun}}};
  findcommand::WriteFile(std::string("d/") + dictionary::kWordFactsFile, dictionary::EncodeWordFacts(content));
  const auto with = find::LoadFindData("d", error);
  ASSERT_TRUE(with) << error;
  const auto facts = with->Facts.Of("kost", dictionary::Noun, 9);
  ASSERT_TRUE(facts);
  EXPECT_EQ(with->Facts.Lemma(facts->WordId), "kost");
  // The facts file is still there, but with Evidence off the facts stay empty.
  EXPECT_TRUE(find::LoadFindData("d", error, {.CommonWords = true, .Evidence = false})->Facts.Empty());
}

TEST_F(FindRunTest, ADirectoryThatCannotBeEnteredIsAnError) {
  // A regular file, to show that a path that exists but is no directory gets the same error as a
  // missing one.
  findcommand::WriteFile("file", "");
  for (const char* name : {"missing", "file", ""}) {
    std::string error;
    EXPECT_FALSE(find::LoadFindData(name, error)) << name;
    EXPECT_EQ(error, std::string("cannot enter directory ") + name);
  }
}

}  // namespace
