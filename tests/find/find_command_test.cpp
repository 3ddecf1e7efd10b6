// SPDX-License-Identifier: GPL-2.0-or-later
// The batch command, run as a program on small dictionaries.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/grammar_tables.hpp"
#include "pages/page_text.hpp"
#include "platform/cp852.hpp"
#include "support/find_command.hpp"
#include "support/temp_directory.hpp"

namespace {

using pagetext::Line;

using namespace findcommand;

// Each test gets a fresh object of this fixture, so directory_ is set up before the test body runs
// and torn down after it. The tests name their files by relative paths, and several of them rely
// on starting without a SLOVA directory or a verse.cfg.
class FindCommandTest : public ::testing::Test {
 protected:
  TempDirectory directory_;
};

// One rejected command line. problem is a part of the message that must occur in it, not the whole
// text, so a case can pin down just the words that matter.
struct ErrorCase {
  std::vector<std::string> args;
  const char* problem;
};

TEST_F(FindCommandTest, CommandLineErrorsNameTheProblemAndExitWith2) {
  // No SLOVA is created here: the cases about a missing dictionary need its absence, and the
  // others show that a bad argument is reported before the dictionary is looked for. Counts are
  // tried just outside their range, such as 0 and 31 letters or a word of 37. An empty list means
  // no arguments at all, while a list holding "" passes one empty argument. The literal "\x9b"
  // "31m" is split because the hex escape would otherwise take in the digits 31.
  const ErrorCase cases[] = {
      {{"--bogus", "x"}, "unknown option --bogus"},
      {{"--off", "nouns,foo", "x"}, "'foo'"},
      {{"--off", "", "x"}, "unknown option name ''"},
      {{"--off", "Nouns", "x"}, "'Nouns'"},
      {{"--letters", "0", "x"}, "letter count '0'"},
      {{"--letters", "31", "x"}, "letter count '31'"},
      {{"--letters", "2x", "x"}, "letter count '2x'"},
      {{"--letters", "", "x"}, "letter count ''"},
      {{"x", "--letters"}, "--letters needs a value"},
      {{}, "WORD is missing"},
      {{"--letters", "2"}, "WORD is missing"},
      {{""}, "WORD is empty"},
      {{std::string(37, 'a')}, "longer than 36"},
      {{"kůň日"}, "code page 852 lacks"},
      {{"\xFF"}, "code page 852 lacks"},
      {{"a", "b"}, "more than one WORD"},
      {{"--", "a", "b"}, "more than one WORD: 'b'"},
      {{"a", "--", "-b"}, "more than one WORD: '-b'"},
      {{"--", "--", "a"}, "more than one WORD"},
      {{"--"}, "WORD is missing"},
      {{"--dump-keys", "x"}, "--dump-keys takes no WORD"},
      {{"--dir", "does-not-exist", "x"}, "cannot enter directory does-not-exist"},
      // The options of the formats.
      {{"--format", "xml", "x"}, "unknown format 'xml' for --format"},
      {{"--format", "", "x"}, "unknown format ''"},
      {{"--format", "JSON", "x"}, "unknown format 'JSON'"},
      {{"--format"}, "--format needs a value"},
      {{"--format", "words", "--sort", "rank", "x"}, "unknown order 'rank' for --sort"},
      {{"--format", "words", "--syllables", "0", "x"}, "syllable count '0'"},
      {{"--format", "words", "--syllables", "3-2", "x"}, "syllable count '3-2'"},
      {{"--format", "words", "--syllables", "two", "x"}, "syllable count 'two'"},
      {{"--format", "words", "--syllables", "1-", "x"}, "syllable count '1-'"},
      {{"--format", "words", "--limit", "0", "x"}, "limit '0' is not a positive number"},
      {{"--format", "words", "--limit", "-5", "x"}, "limit '-5'"},
      {{"--format", "words", "--limit", "ten", "x"}, "limit 'ten'"},
      {{"--sort", "alpha", "x"}, "need --format words, tsv or json"},
      {{"--format", "page", "--limit", "3", "x"}, "need --format words, tsv or json"},
      {{"--syllables", "2", "x"}, "need --format words, tsv or json"},
      {{"--dump-keys", "--sound"}, "--dump-keys prints rhyme keys only"},
      {{"--dump-keys", "--format", "json"}, "--dump-keys prints rhyme keys only"},
      // Options that do not apply.
      {{"--dump-keys", "--all"}, "--dump-keys prints rhyme keys only"},
      {{"--dump-keys", "--letters", "5"}, "--dump-keys prints rhyme keys only"},
      {{"--dump-keys", "--letters", "1"}, "--dump-keys prints rhyme keys only"},
      {{"--all", "--format", "words", "x"}, "--all lists the page's entries"},
      {{"--format", "json", "--all", "x"}, "--all lists the page's entries"},
      // A directory without a dictionary: the current one, or one named.
      {{"x"}, "there is no dictionary in "},
      {{"--dir", ".", "x"}, "there is no dictionary in .: it holds no directory SLOVA"},
      // The user's control characters show as pictures.
      {{"--letters", "\x1b[2J", "x"}, "letter count '←[2J' is not"},
      {{"--off", "nouns,\a\r\x7f", "x"}, "unknown option name '•♪⌂' for --off"},
      {{"--bogus\x1b]0;title\x07", "x"}, "unknown option --bogus←]0;title•"},
      {{"a", "\x9b" "31m"}, "more than one WORD: 'Ť31m'"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.problem);
    const FindResult run = RunFind(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("rymbar-find: ")) << run.err;
    EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
    // The first newline must also be the last byte, which makes the message exactly one line. An
    // empty message would give npos on both sides here, but the prefix check above already rejects
    // that.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // The bytes are read as unsigned char because those of accented letters and pictures are above
    // 127; as a signed char they would be negative and fail the test for 32. Printing them as int
    // shows the number of the offending byte.
    for (unsigned char ch : run.err.substr(0, run.err.size() - 1)) EXPECT_TRUE(ch >= 32 && ch != 127) << int(ch);
  }
}

TEST_F(FindCommandTest, LimitsOfTheArgumentsAreAcceptedAndHelpPrintsUsage) {
  // An empty SLOVA directory is enough to count as a dictionary, so the runs below succeed with no
  // output and an exit code of 2 could come only from the arguments.
  std::filesystem::create_directory("SLOVA");
  std::string czech;
  // ž takes two bytes in UTF-8, so the word is 72 bytes long but 36 letters. It is accepted
  // because the limit counts letters, not bytes.
  for (int i = 0; i < 36; ++i) czech += "ž";
  // The first list spells out its type because the loop deduces the element type from it; nested
  // braces alone would give nothing to deduce from.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--letters", "30", "x"}, {"--letters", "1", czech}, {"--off", "noun13,adj0", "x"}}) {
    const FindResult run = RunFind(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Help wins over a directory that cannot be entered: the same --dir with a word exits with 2 in
  // the test above.
  const FindResult help = RunFind({"--dir", "does-not-exist", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("usage: rymbar-find [--dir DIR] [--letters N|auto] [--off NAME[,NAME...]] [--sound]\n"));
  // The newline and two spaces put before each name require it to open its own line of the help.
  // The spaces after the last "--" keep it from matching the start of a longer option.
  for (const char* option : {"--dir DIR", "--letters N", "--off NAMES", "--all", "--dump-keys", "--sound",
                             "--format F", "--sort ORDER", "--limit N", "--syllables S", "--  "})
    EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
}

TEST_F(FindCommandTest, PrintsThePageAndChangesNoFile) {
  WriteFile("dict/SLOVA/h.txt", "hrad,1,2\r\nlev,4,0\r\n");
  grammar::GrammarBlock tables{};
  // Rows and columns count from 0: row 1 is the 2nd case and column 2 belongs to pattern 2, the
  // one in the record hrad,1,2. The stem hrad with the ending u gives HRADU, labelled 2.p. in the
  // expected line.
  grammar::SetEndingCell(tables, grammar::NounMascSingular, 1, 2, "u");
  // The length is passed along because the block is mostly zero bytes, and a string built from the
  // pointer alone would stop at the first of them.
  const std::string block(reinterpret_cast<const char*>(tables.data()), tables.size());
  const std::string hradu = Line({{0, "hrad"}, {18, "(podst.jm.)"}, {31, "(hrad)"}, {43, "\"h.txt\""},
                                  {59, "2.p.r.m.č.j.(HRADU)"}}) + "\n";
  // LEK and LEV differ in their last letter, so the first attempt finds nothing. The second
  // attempt reports the shared LE, and turning off changeendings leaves the output empty.
  const std::string lev = Line({{0, "lev"}, {18, "(nesklonné)"}, {43, "\"h.txt\""}, {59, "(LE)"}}) + "\n";

  // An absent verseCfg means that the file does not exist, which is a different case from a file
  // of the wrong size, though both must act as empty tables.
  struct Case {
    const char* name;
    std::optional<std::string> verseCfg;
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {"tables in verse.cfg", block, {"--dir", "dict", "hradu"}, hradu},
      {"no verse.cfg: empty tables", std::nullopt, {"--dir", "dict", "hradu"}, ""},
      {"verse.cfg of a wrong size: empty tables", block + "x", {"--dir", "dict", "hradu"}, ""},
      {"second attempt", block, {"--dir", "dict", "lek"}, lev},
      {"second attempt turned off", block, {"--dir", "dict", "--off", "changeendings", "lek"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This clears the file left by the previous case, so that the case without tables really has
    // none. Removing a file that does not exist is no error, which the first round needs.
    std::filesystem::remove("dict/verse.cfg");
    if (c.verseCfg) WriteFile("dict/verse.cfg", *c.verseCfg);
    // Taken after the case has written its own verse.cfg, so a difference afterwards can come only
    // from the run.
    const std::vector<std::string> before = Listing();
    const FindResult run = RunFind(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(Listing(), before);
  }

  // Without a dictionary nothing is searched and nothing is created.
  const FindResult run = RunFind({"hrad"});
  // The dictionary of this test lies in dict/SLOVA, so a run without --dir finds none in the
  // current directory.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("rymbar-find: there is no dictionary in ")) << run.err;
  EXPECT_FALSE(std::filesystem::exists("SLOVA"));
  EXPECT_FALSE(std::filesystem::exists("verse.cfg"));
}

TEST_F(FindCommandTest, DoubleDashEndsTheOptions) {
  // The first two words look like options, and the second is the name of a real one that takes a
  // value. Without "--" before it, --letters would be read as that option and fail for want of its
  // value.
  WriteFile("SLOVA/a.txt", "-ová,4,0\r\n--letters,4,0\r\nna-,4,0\r\n");
  struct Case {
    std::vector<std::string> args;
    const char* found;
  } cases[] = {
      {{"--", "-ová"}, "(-OVA)"},
      {{"--letters", "4", "--", "-ová"}, "(-OVA)"},
      {{"--", "--letters"}, "(--LETTERS)"},
      {{"-"}, "(-)"},  // a lone "-" is a word even before "--"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    const FindResult run = RunFind(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The matched letters are searched for rather than the whole output compared. They appear as
    // keys, in capitals without accents, so -ová is found as (-OVA).
    EXPECT_NE(run.out.find(c.found), std::string::npos) << run.out;
  }
}

TEST_F(FindCommandTest, ControlBytesOfWordsAndFileNamesReachTheTerminalAsPictures) {
  // A word that would clear the screen, a file name that would set the
  // terminal's title, and a word with bytes 1, 9 (tab) and 127.
  WriteFile("SLOVA/t\x1b]0;owned\x07.txt", "\x1b[2Jx,4,0\r\n\x01\t\x7fx,4,0\r\n");
  const FindResult run = RunFind({"x"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (unsigned char ch : run.out) EXPECT_TRUE((ch >= 32 && ch != 127) || ch == '\n') << int(ch);
  EXPECT_NE(run.out.find("←[2Jx"), std::string::npos) << run.out;
  // Only the start of the name is compared. With .txt and both quotes it would be 17 characters,
  // one more than the 16 columns between the file name at 43 and the matched letters at 59.
  EXPECT_NE(run.out.find("\"t←]0;owned•"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("☺○⌂x"), std::string::npos) << run.out;
  // Two records give two lines, so no byte of a word or file name has added a line break.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
}

// hits is the number of forms left after the names in off are turned off, and absent is text that
// must then be gone. A "-" stands where no particular label should vanish; the output holds no
// hyphen, so that check passes.
struct OffCase {
  const char* off;
  int hits;
  const char* absent;
};

TEST_F(FindCommandTest, EachOffNameTurnsOffItsOwnFlag) {
  // Empty tables: every allowed form is the bare stem and rhymes with x.
  // A neuter noun (14 forms), an adjective (42), a verb (6), an uninflected word (1).
  WriteFile("SLOVA/a.txt", "bx,1,13\r\ncx,3,3\r\ndx,2,0\r\nex,4,0\r\n");
  // The counts are what remains of 14 + 42 + 6 + 1 = 63 forms. Turning off masculine takes 14
  // adjective and 2 verb forms, leaving 47; case1 takes 2 noun and 6 adjective forms, leaving 55.
  // noun12 and adj2 match no record here, so all 63 stay, which shows that a numbered name affects
  // its own pattern alone.
  const OffCase cases[] = {
      {"nouns", 49, "(stavení)"},   {"adjectives", 21, "(matčin)"}, {"verbs", 57, "(přísudek)"},
      {"uninflected", 62, "(nesklonné)"},
      {"masculine", 47, "r.m."},    {"feminine", 47, "r.ž."},       {"neuter", 33, "r.s."},
      {"singular", 32, "č.j."},     {"plural", 32, "č.m."},
      {"case1", 55, "1.p."},        {"case7", 55, "7.p."},
      {"noun13", 49, "(stavení)"},  {"noun12", 63, "-"},
      {"adj3", 21, "(matčin)"},     {"adj2", 63, "-"},
      {"singular,plural", 1, "č."},
      {"changeendings", 63, "-"},
  };
  for (const OffCase& c : cases) {
    SCOPED_TRACE(c.off);
    const FindResult run = RunFind({"--off", c.off, "x"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::size_t hits = 0;
    // Matches are counted, not lines, because one entry can list several forms on the same line.
    for (std::size_t at = run.out.find("(X)"); at != std::string::npos; at = run.out.find("(X)", at + 1)) ++hits;
    EXPECT_EQ(hits, static_cast<std::size_t>(c.hits));
    EXPECT_EQ(run.out.find(c.absent), std::string::npos);
  }
}

// Code page 852 lines whose bytes also form valid UTF-8 (věž is 76 D8 A7).
TEST_F(FindCommandTest, CodePage852WordsThatLookLikeUtf8AreFound) {
  WriteFile("SLOVA/v.txt", std::string("věž,1,8\r\nďábel,4,0\r\ntěžk,3,1\r\nběžec,1,0\r\n"_cp));
  // Each literal is converted to a std::string, which the concatenation with a space below needs.
  for (const std::string word : {"věž", "ďábel", "těžk", "běžec"}) {
    const FindResult run = RunFind({"--letters", "3", word});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The line must begin with the word in UTF-8. A record wrongly taken for UTF-8 would show
    // other letters or not be found.
    EXPECT_TRUE(run.out.starts_with(word + " ")) << word << ": " << run.out;
  }
}

TEST_F(FindCommandTest, AllListsEveryEntryLaidOutAsOnThePage) {
  // 150 rhyming records, every tenth with three verb hits that continue
  // its entry on a second line: far more than the page's 100 lines.
  std::string records;
  // Adding 1000 keeps the numbers at four digits. The remainder is 0 for i = 0, 10, ... 140, so 15
  // of the 150 records are verbs.
  for (int i = 0; i < 150; ++i) records += "w" + std::to_string(1000 + i) + (i % 10 ? "ad,4,0\r\n" : "ad,2,0\r\n");
  WriteFile("SLOVA/a.txt", records);
  WriteFile("SLOVA/b.txt", "zad,4,0\r\n");
  const FindResult page = RunFind({"--letters", "2", "--off", "plural", "ad"});
  // Both runs differ in --all alone, so their outputs can be compared directly. Turning off the
  // plural leaves each verb its three singular forms.
  const FindResult all = RunFind({"--letters", "2", "--off", "plural", "--all", "ad"});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  std::vector<std::string> lines;
  std::istringstream in(all.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // 150 records and zad make 151 entries, and each of the 15 verbs adds a continuation line.
  ASSERT_EQ(lines.size(), 151u + 15u);
  // The page is the beginning of the list, with its last entry cut.
  EXPECT_TRUE(all.out.starts_with(page.out));
  EXPECT_EQ(std::count(page.out.begin(), page.out.end(), '\n'), 100);
  // Index 2, not 1, because w1000ad is a verb and takes the first two lines.
  EXPECT_EQ(lines[2], Line({{0, "w1001ad"}, {18, "(nesklonné)"}, {43, "\"a.txt\""}, {59, "(AD)"}}));
  EXPECT_EQ(lines.back(), Line({{0, "zad"}, {18, "(nesklonné)"}, {43, "\"b.txt\""}, {59, "(AD)"}}));
  // The last verb's entry, after it nine uninflected records and zad.
  const std::size_t verb = lines.size() - 12;
  EXPECT_EQ(lines[verb], Line({{0, "w1140ad"}, {18, "(přísudek)"}, {43, "\"a.txt\""}, {59, "r.m.č.j.(AD),"}}));
  EXPECT_EQ(lines[verb + 1], Line({{19, "... r.ž.č.j.(AD),r.s.č.j.(AD)"}}));
}

TEST_F(FindCommandTest, DumpKeysGivesTheKeyOfEveryAllowedFormInSearchOrder) {
  grammar::GrammarBlock tables{};
  // Column 0 of the feminine tables serves pattern 6, that of žen. Only the 1st case gets endings,
  // so the 2nd yields the bare ZEN twice, and the dump keeps such duplicates.
  grammar::SetEndingCell(tables, grammar::NounFemSingular, 0, 0, "a");
  // Ending cells hold code page 852 bytes, so the accented ending is converted first; value()
  // throws if that fails.
  grammar::SetEndingCell(tables, grammar::NounFemPlural, 0, 0, platform::Utf8ToCp852("ám").value());
  // Row 1 is the plural and column 2 the neuter, so this ending shows up only in the last verb
  // key, DELAY.
  grammar::SetEndingCell(tables, grammar::VerbTable, 1, 2, "y");
  WriteFile("./verse.cfg", std::string(reinterpret_cast<const char*>(tables.data()), tables.size()));
  // The record x,0,0 adds no line to the expected output.
  WriteFile("SLOVA/a.txt", "žen,1,6\r\nx,0,0\r\nděla,2,0\r\n");
  WriteFile("SLOVA/b.txt", "Ärgerlich,4,0\r\n");  // ä has no key letter of its own
  const FindResult run = RunFind({"--dump-keys", "--off", "case3,case4,case5,case6,case7,masculine"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "ZENA\nZENAM\nZEN\nZEN\n"                       // cases 1 and 2, singular then plural
            "DELA\nDELA\nDELA\nDELAY\n"                     // verb: feminine, neuter; singular first
            "ÄRGERLICH\n");
}

TEST_F(FindCommandTest, AOneLetterWordRhymesOnlyWithFormsEndingInIt) {
  // With the shipped tables no form of abakus (pattern Hrad) ends in a;
  // its bare stem ends in a consonant, which used to give an empty "()".
  std::filesystem::copy_file(RYMBAR_SOURCE_DIR "/data/verse.cfg", "verse.cfg");
  WriteFile("SLOVA/a.txt", "abakus,1,2\r\n");
  FindResult run = RunFind({"a"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The file is written again with a word that does rhyme, žen with its ending a. This shows that
  // the empty result before came from abakus itself and not from a search that finds nothing.
  WriteFile("SLOVA/a.txt", "abakus,1,2\r\nžen,1,6\r\n");
  run = RunFind({"a"});
  EXPECT_EQ(run.out.find("abakus"), std::string::npos);
  // The output must start with this entry although abakus comes first in the file. Just the final
  // A is shown as matched, since the typed word has one letter.
  EXPECT_TRUE(run.out.starts_with(Line({{0, "žen"}, {18, "(podst.jm.)"}, {31, "(žena)"}, {43, "\"a.txt\""},
                                        {59, "1.p.r.ž.č.j.(A)"}}))) << run.out;
  EXPECT_EQ(run.out.find("()"), std::string::npos);
}

}  // namespace
