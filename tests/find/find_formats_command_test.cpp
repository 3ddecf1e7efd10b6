// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-find's formats, orders and filters, run as a program on a small
// dictionary with its own ending tables and list of common words.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"
#include "support/find_command.hpp"
#include "support/temp_directory.hpp"

namespace {

using namespace findcommand;

class FindFormatsTest : public ::testing::Test {
 protected:
  FindFormatsTest() {
    grammar::GrammarBlock tables{};
    // Hrad in full, so that only its 1st and 4th singular are the bare stem.
    const char* singular[] = {"", "u", "u", "", "e", "u", "em"};
    const char* plural[] = {"y", "ů", "ům", "y", "y", "ech", "y"};
    for (int row = 0; row < 7; ++row) {
      grammar::SetEndingCell(tables, grammar::NounMascSingular, row, 2, singular[row]);
      grammar::SetEndingCell(tables, grammar::NounMascPlural, row, 2, *platform::Utf8ToCp852(plural[row]));
    }
    // Kuře 2nd singular -ete, Píseň 2nd singular -e, Žena 3rd singular -ě.
    grammar::SetEndingCell(tables, grammar::NounNeutSingular, 1, 2, "ete");
    grammar::SetEndingCell(tables, grammar::NounFemSingular, 1, 2, "e");
    grammar::SetEndingCell(tables, grammar::NounFemSingular, 2, 0, "ě"_cp);
    WriteFile("verse.cfg", std::string(reinterpret_cast<const char*>(tables.data()), tables.size()));
    // Two files, in listing order; a UTF-8 and a code page 852 line.
    WriteFile("SLOVA/a.txt", "hrad,1,2\r\nsad,4,0\r\nled,1,2\r\n");
    WriteFile("SLOVA/b.txt", "pořád,4,0\r\nlet,1,2\r\n" + std::string("koť,1,12\r\ndlaň,1,8\r\nškol,1,6\r\n"_cp) +
                                 "smích,4,0\r\nplavat,4,0\r\n");
    WriteFile("common-words.txt", "sad\nhrad\nlet\n");
  }

  static std::string Words(std::vector<std::string> args) {
    args.insert(args.begin(), {"--format", "words"});
    const FindResult run = RunFind(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string words = run.out;
    for (char& ch : words)
      if (ch == '\n') ch = ' ';
    return words;
  }

  TempDirectory directory_;
};

TEST_F(FindFormatsTest, EachFormatListsEveryRhymingFormOfTheDictionary) {
  const std::string tsv =
      "form\tword\tclass\tpattern\tfile\tlabel\tmatched\tsyllables\trank\tnear\tpoets\n"
      "hrad\thrad\tpodst.jm.\thrad\ta.txt\t1.p.r.m.č.j.\tHRAD\t1\t2\t\t0\n"
      "hrad\thrad\tpodst.jm.\thrad\ta.txt\t4.p.r.m.č.j.\tHRAD\t1\t2\t\t0\n"
      "sad\tsad\tnesklonné\t\ta.txt\t\tAD\t1\t1\t\t0\n"
      "pořád\tpořád\tnesklonné\t\tb.txt\t\tRAD\t2\t4\tlength\t0\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--format", "tsv", "--sort", "search", "--letters", "2", "hrad"}, tsv},
      {{"--format", "words", "--sort", "search", "--letters", "2", "hrad"}, "hrad\nsad\npořád\n"},
      // Each written form once: hrady is the 1st, 4th, 5th and 7th plural.
      {{"--format", "words", "--sort", "search", "--letters", "1", "--off", "changeendings", "y"},
       "hrady\nledy\nlety\n"},
      {{"--format", "tsv", "--letters", "5", "xyzzy"},
       "form\tword\tclass\tpattern\tfile\tlabel\tmatched\tsyllables\trank\tnear\tpoets\n"},
      {{"--format", "json", "--letters", "5", "xyzzy"}, "[]\n"},
  };
  for (const Case& c : cases) {
    const FindResult run = RunFind(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[1] << " " << c.args.back();
  }

  // JSON holds the TSV's fields, numbers as numbers, and parses back.
  const FindResult json = RunFind({"--format", "json", "--sort", "search", "--letters", "2", "hrad"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json parsed = nlohmann::json::parse(json.out);
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[3], nlohmann::json::parse(R"({"form":"pořád","word":"pořád","class":"nesklonné","pattern":"",
      "file":"b.txt","label":"","matched":"RAD","syllables":2,"rank":4,"near":"length","poets":0})"));
  EXPECT_EQ(parsed[0]["label"], "1.p.r.m.č.j.");
  EXPECT_EQ(parsed[0]["rank"], 2);
}

TEST_F(FindFormatsTest, FormsAreWrittenAsCzechSpellsThem) {
  // kotěte (ť before e), dlaně (ň before e), škole (ě after l), hradech.
  EXPECT_EQ(Words({"--letters", "2", "--off", "changeendings", "te"}), "lete kotěte ");
  EXPECT_EQ(Words({"--letters", "2", "--off", "changeendings", "ně"}), "dlaně ");
  EXPECT_EQ(Words({"--letters", "3", "--off", "changeendings", "ole"}), "škole ");
  EXPECT_EQ(Words({"--letters", "3", "ech"}), "hradech ledech letech ");
}

TEST_F(FindFormatsTest, OrdersLimitAndSyllablesSelectTheForms) {
  struct Case {
    std::vector<std::string> args;
    const char* words;
  } cases[] = {
      {{"--sort", "search"}, "hrad sad pořád "},
      // Longest ending first: HRAD 4, RAD 3, AD 2.
      {{"--sort", "quality"}, "hrad pořád sad "},
      // sad is first in the list, hrad second, pořád not in it.
      {{"--sort", "common"}, "sad hrad pořád "},
      {{"--sort", "alpha"}, "hrad pořád sad "},
      {{"--sort", "common", "--limit", "2"}, "sad hrad "},
      {{"--sort", "search", "--limit", "1"}, "hrad "},
      {{"--sort", "search", "--limit", "99"}, "hrad sad pořád "},
      {{"--sort", "search", "--syllables", "2"}, "pořád "},
      {{"--syllables", "1-1", "--sort", "alpha"}, "hrad sad "},
      {{"--sort", "search", "--syllables", "3-9"}, ""},
      // By ear, without the typed word: sad rhymes perfectly, pořád by length only.
      {{"--sort", "rhyme"}, "sad pořád "},
      {{"--limit", "1"}, "sad "},
      {{"--syllables", "2"}, "pořád "},
      {{"--family"}, "sad pořád hrad "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--letters", "2", "hrad"});
    EXPECT_EQ(Words(args), c.words) << c.args[0] << " " << c.args[1];
  }
  // Quality among equal endings: the more common first, then alphabetical.
  EXPECT_EQ(Words({"--sort", "quality", "--letters", "1", "--off", "changeendings", "d"}), "sad hrad led pořád ");
}

TEST_F(FindFormatsTest, SoundFindsWhatSoundsAlikeAndCountsItsLetters) {
  // led / let: d at the end is t; ch is one letter; i and y are one.
  EXPECT_EQ(Words({"--sort", "search", "--letters", "3", "led"}), "led ");
  EXPECT_EQ(Words({"--sort", "search", "--sound", "--letters", "3", "led"}), "led let ");
  EXPECT_EQ(Words({"--sort", "search", "--sound", "--letters", "3", "let"}), "led let ");
  EXPECT_EQ(Words({"--sort", "search", "--letters", "2", "sníh"}), "");
  EXPECT_EQ(Words({"--sort", "search", "--sound", "--letters", "2", "sníh"}), "smích ");
  EXPECT_EQ(Words({"--sort", "search", "--sound", "--letters", "3", "--off", "changeendings", "lady"}), "hrady ");

  const FindResult tsv = RunFind({"--sound", "--format", "tsv", "--sort", "search", "--letters", "2", "sníh"});
  EXPECT_NE(tsv.out.find("smích\tsmích\tnesklonné\t\tb.txt\t\tICH\t1\t4\t\t0\n"), std::string::npos) << tsv.out;
  // The page shows the letters of the sound key, ch as CH.
  const FindResult page = RunFind({"--sound", "--letters", "2", "sníh"});
  EXPECT_NE(page.out.find("\"b.txt\"         (ICH)\n"), std::string::npos) << page.out;
  EXPECT_EQ(RunFind({"--sound", "--all", "--letters", "2", "sníh"}).out, page.out);
}

TEST_F(FindFormatsTest, ThePageIsTheDefaultFormatAndUnchanged) {
  for (const char* word : {"hrad", "y", "led", "sníh"}) {
    const FindResult plain = RunFind({"--letters", "2", word});
    const FindResult page = RunFind({"--format", "page", "--letters", "2", word});
    EXPECT_EQ(page.exitCode, 0);
    EXPECT_EQ(page.out, plain.out) << word;
  }
  EXPECT_EQ(RunFind({"--letters", "2", "hrad"}).out,
            "hrad              (podst.jm.)  (hrad)      \"a.txt\"         1.p.r.m.č.j.(HRAD),\n"
            "                   ... 4.p.r.m.č.j.(HRAD)\n"
            "sad               (nesklonné)              \"a.txt\"         (AD)\n"
            "pořád             (nesklonné)              \"b.txt\"         (RAD)\n");
}

TEST_F(FindFormatsTest, WithoutTheListOfCommonWordsEveryFormRanksAlike) {
  std::filesystem::remove("common-words.txt");
  EXPECT_EQ(Words({"--sort", "common", "--letters", "2", "hrad"}), "hrad sad pořád ");
  EXPECT_EQ(Words({"--sort", "quality", "--letters", "2", "hrad"}), "hrad pořád sad ");
  const FindResult tsv = RunFind({"--format", "tsv", "--sort", "search", "--letters", "4", "hrad"});
  EXPECT_NE(tsv.out.find("\tHRAD\t1\t1\t\t0\n"), std::string::npos) << tsv.out;
}

// Rhymes that sound alike over the shipped data, none of which the
// spelling finds.
TEST(FindShippedSoundTest, LedLetHradDvakratSnihSmich) {
  struct Case {
    const char* word;
    const char* letters;
    const char* rhyme;
  } cases[] = {{"led", "3", "let"}, {"hrad", "3", "dvakrát"}, {"sníh", "2", "smích"}};
  for (const Case& c : cases) {
    for (bool sound : {false, true}) {
      std::vector<std::string> args = {"--dir", RYMBAR_SOURCE_DIR "/data", "--format", "words", "--letters", c.letters};
      if (sound) args.push_back("--sound");
      args.push_back(c.word);
      const FindResult run = RunFind(args);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.out.find(std::string("\n") + c.rhyme + "\n") != std::string::npos ||
                    run.out.starts_with(std::string(c.rhyme) + "\n"),
                sound)
          << c.word << (sound ? " with --sound" : "");
    }
  }
}

// Pages of a list, one after the other, are the list: in every order,
// with each form once (words) or a line per label (tsv), and past its end.
TEST_F(FindFormatsTest, OffsetPagesThroughTheSortedList) {
  for (const std::string format : {"words", "tsv"}) {
    for (const std::string order : {"search", "quality", "common", "alpha"}) {
      SCOPED_TRACE(format + " " + order);
      const auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--format", format, "--sort", order, "--letters", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("hrad");
        const FindResult result = RunFind(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Without the TSV header, which every page repeats.
        return format == "tsv" ? result.out.substr(result.out.find('\n') + 1) : result.out;
      };
      const std::string whole = run({});
      ASSERT_FALSE(whole.empty());
      std::string pages;
      for (int offset = 0; offset < 40; offset += 3)
        pages += run({"--limit", "3", "--offset", std::to_string(offset)});
      EXPECT_EQ(pages, whole);
      EXPECT_EQ(run({"--offset", "0"}), whole);
      EXPECT_EQ(run({"--offset", "1000"}), "");
    }
  }
  EXPECT_EQ(RunFind({"--format", "words", "--offset", "-1", "hrad"}).err, "rymbar-find: offset '-1' is not a whole number\n");
  EXPECT_EQ(RunFind({"--offset", "1", "hrad"}).exitCode, 2) << "needs a format of forms";
}

TEST_F(FindFormatsTest, CommonKeepsOnlyTheFormsThatTheListHolds) {
  // Of the forms that rhyme on D the list holds sad and hrad (and let, which does not rhyme).
  EXPECT_EQ(Words({"--sort", "search", "--letters", "1", "hrad"}), "hrad sad led pořád dlaň plavat ");
  EXPECT_EQ(Words({"--common", "--sort", "common", "--letters", "1", "hrad"}), "sad hrad ");
  EXPECT_EQ(Words({"--common", "--sort", "search", "--letters", "1", "--limit", "1", "--offset", "1", "hrad"}),
            "sad ");
  // Ranked: hrad is the typed word, and of the common forms sad is left.
  EXPECT_EQ(Words({"--common", "--letters", "1", "hrad"}), "sad ");
  EXPECT_EQ(Words({"--common", "--letters", "1", "--offset", "1", "--family", "hrad"}), "hrad ");
  std::filesystem::remove("common-words.txt");
  EXPECT_EQ(Words({"--common", "--letters", "1", "hrad"}), "") << "without the list no form is common";
}

}  // namespace
