// SPDX-License-Identifier: GPL-2.0-or-later
// The formats and the selection of rymbar-find's hit lists, on forms
// made by hand.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "find/hit_formats.hpp"
#include "find/hit_selection.hpp"
#include "platform/cp852.hpp"

namespace find {
namespace {

// Feeds handmade forms through the selection and the writers and compares the text that comes out.
// A HitSelector takes forms one by one, applies the syllable range, distinctness, order and limit
// of a HitSelection, and passes the survivors to a HitWriter; Finish must be called on the
// selector to complete the list. Form builds the input and dereferences the conversion unchecked,
// so its text must exist in CP852. Further tests compare a tiny memory budget with the default one
// and check the parsers of option values.
FoundForm Form(std::string_view utf8, std::uint8_t letters, std::uint32_t rank, int syllables = 1) {
  FoundForm form;
  form.Form = *platform::Utf8ToCp852(utf8);
  form.Word = form.Form;
  form.Class = 4;
  form.File = "a.txt";
  form.MatchedLetters = letters;
  form.Matched = std::string(letters, 'X');
  form.Syllables = syllables;
  form.Rank = rank;
  return form;
}

// The forms, as the words format lists them after the selection.
std::string Selected(const HitSelection& selection, const std::vector<FoundForm>& forms) {
  static const CzechCollation collation;
  std::ostringstream out;
  auto writer = MakeHitWriter(HitFormat::Words, out);
  HitSelector selector(selection, *writer, collation);
  // Taken by value on purpose: Add receives a moved copy, and the caller's forms stay intact for
  // the next selection.
  for (FoundForm form : forms) selector.Add(std::move(form));
  // Sorted orders cannot be settled before the last form is in, so the text is read only after
  // this call.
  selector.Finish();
  std::string text = out.str();
  // Each form, the last included, ends in a space afterwards, which is why the expected strings do
  // too. An empty list gives an empty string.
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  return text;
}

TEST(HitOutputTest, FormatsWriteEveryFieldAsTheScreenShowsIt) {
  FoundForm hradu;
  hradu.Form = "hradu";
  hradu.Word = "hrad";
  hradu.Class = 1;
  hradu.Pattern = 2;
  hradu.File = "h.txt";
  hradu.Label = "2.p.r.m.č.j."_cp;
  hradu.Matched = "ADU";
  hradu.MatchedLetters = 3;
  hradu.Syllables = 2;
  hradu.Rank = 1234;
  // A hostile word: a quote, a backslash, a tab, an escape and a bell.
  FoundForm odd = hradu;
  // Control codes come out as the glyphs the screen has for them: tab as ○, escape as ←, bell as
  // •. A tab inside a word therefore cannot split a TSV column.
  odd.Form = odd.Word = "\"\\\t\x1b[2J\x07ž"_cp;
  odd.Class = 3;
  odd.Pattern = 1;
  odd.File = "\x1b]0;x.txt";
  odd.Label = "7.p.r.s.č.m."_cp;
  // Zero syllables must be printed as 0, not left blank, and the kind and poets below differ from
  // the defaults that hradu shows.
  odd.Syllables = 0;
  odd.Kind = rhyme::RhymeKind::Length;
  odd.Poets = 17;

  struct Case {
    HitFormat format;
    std::string out;
  } cases[] = {
      {HitFormat::Words, "hradu\n\"\\○←[2J•ž\n"},
      {HitFormat::Tsv,
       "form\tword\tclass\tpattern\tfile\tlabel\tmatched\tsyllables\trank\tnear\tpoets\n"
       "hradu\thrad\tpodst.jm.\thrad\th.txt\t2.p.r.m.č.j.\tADU\t2\t1234\tnone\t0\n"
       "\"\\○←[2J•ž\t\"\\○←[2J•ž\tpřívlastek\tmladý\t←]0;x.txt\t7.p.r.s.č.m.\tADU\t0\t1234\tlength\t17\n"},
      {HitFormat::Json,
       "[\n"
       R"({"form":"hradu","word":"hrad","class":"podst.jm.","pattern":"hrad","file":"h.txt",)"
       R"("label":"2.p.r.m.č.j.","matched":"ADU","syllables":2,"rank":1234,"near":"none","poets":0},)"
       "\n"
       R"({"form":"\"\\○←[2J•ž","word":"\"\\○←[2J•ž","class":"přívlastek","pattern":"mladý",)"
       R"("file":"←]0;x.txt","label":"7.p.r.s.č.m.","matched":"ADU","syllables":0,"rank":1234,)"
       R"("near":"length","poets":17})"
       "\n]\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    auto writer = MakeHitWriter(c.format, out);
    writer->Write(hradu);
    writer->Write(odd);
    writer->Finish();
    EXPECT_EQ(out.str(), c.out);
    // Read as unsigned char, so the bytes of UTF-8 letters, all 128 or more, pass. Tab is let
    // through for the TSV separators; other control codes and DEL fail.
    for (unsigned char ch : out.str()) EXPECT_TRUE((ch >= 32 && ch != 127) || ch == '\n' || ch == '\t') << int(ch);
  }

  // JSON reads back to the same fields; an empty list is an empty array.
  std::ostringstream out;
  auto writer = MakeHitWriter(HitFormat::Json, out);
  writer->Write(odd);
  writer->Finish();
  const nlohmann::json parsed = nlohmann::json::parse(out.str());
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0]["form"], platform::Cp852ToScreenUtf8(odd.Form));
  EXPECT_EQ(parsed[0]["rank"], 1234);
  // A parsed object holds each key once, so a field left out or written under another's name would
  // make the count fall short.
  EXPECT_EQ(parsed[0].size(), std::size(kHitFields));
  std::ostringstream empty;
  // Finish without any Write still has to produce the brackets, and for TSV the header line.
  MakeHitWriter(HitFormat::Json, empty)->Finish();
  EXPECT_EQ(nlohmann::json::parse(empty.str()), nlohmann::json::array());
  std::ostringstream header;
  MakeHitWriter(HitFormat::Tsv, header)->Finish();
  EXPECT_EQ(header.str(), "form\tword\tclass\tpattern\tfile\tlabel\tmatched\tsyllables\trank\tnear\tpoets\n");
}

// A lower rank means a more common word. For Quality, the three-letter matches come first: cesta
// and hrad tie at 90 and go by alphabet, then had at 200; čas and ryba at 7 precede chata at 50.
// Common leaves hrad before cesta, as they were added. Alpha follows Czech rules: č after c, and
// ch after h, so chata comes after hrad.
TEST(HitOutputTest, OrdersBreakTiesAsDocumented) {
  // In the order of the search: letters agreeing, rank.
  const std::vector<FoundForm> forms = {Form("chata", 2, 50), Form("hrad", 3, 90), Form("cesta", 3, 90),
                                        Form("čas", 2, 7),   Form("had", 3, 200), Form("ryba", 2, 7)};
  struct Case {
    HitOrder order;
    const char* out;
  } cases[] = {
      {HitOrder::Search, "chata hrad cesta čas had ryba "},
      // Longest first; among equals the more common; then alphabetical.
      {HitOrder::Quality, "cesta hrad had čas ryba chata "},
      // The more common first; a tie keeps the order of the search.
      {HitOrder::Common, "čas ryba chata hrad cesta had "},
      {HitOrder::Alpha, "cesta čas had hrad chata ryba "},
  };
  for (const Case& c : cases) {
    HitSelection selection;
    selection.Order = c.order;
    EXPECT_EQ(Selected(selection, forms), c.out) << int(c.order);
  }
}

TEST(HitOutputTest, SyllablesDistinctAndLimitSelectBeforeTheOutput) {
  // led occurs twice, with ranks 9 and 1. By Common its distinct place comes from rank 1, ahead of
  // ledem at 2. In search order with a limit of 3, the second led uses up no place, so kolem still
  // gets in.
  const std::vector<FoundForm> forms = {Form("led", 3, 9, 1),   Form("ledu", 3, 5, 2), Form("led", 3, 1, 1),
                                        Form("kolem", 2, 3, 2), Form("ledem", 3, 2, 2), Form("kapela", 2, 4, 3)};
  struct Case {
    const char* name;
    HitOrder order;
    // An empty optional means no limit, and likewise no syllable filter below.
    std::optional<std::size_t> limit;
    std::optional<SyllableRange> syllables;
    bool distinct;
    const char* out;
  } cases[] = {
      {"all", HitOrder::Search, {}, {}, false, "led ledu led kolem ledem kapela "},
      {"distinct keeps the first place", HitOrder::Search, {}, {}, true, "led ledu kolem ledem kapela "},
      {"distinct keeps the best place", HitOrder::Common, {}, {}, true, "led ledem kolem kapela ledu "},
      {"limit counts distinct forms", HitOrder::Search, 3, {}, true, "led ledu kolem "},
      {"limit after sorting", HitOrder::Common, 2, {}, false, "led ledem "},
      {"exact syllables", HitOrder::Search, {}, SyllableRange{2, 2}, false, "ledu kolem ledem "},
      {"range", HitOrder::Alpha, {}, SyllableRange{2, 3}, false, "kapela kolem ledem ledu "},
      {"nothing left", HitOrder::Quality, 5, SyllableRange{4, 9}, false, ""},
  };
  for (const Case& c : cases) {
    HitSelection selection;
    selection.Order = c.order;
    selection.Limit = c.limit;
    selection.Syllables = c.syllables;
    selection.Distinct = c.distinct;
    EXPECT_EQ(Selected(selection, forms), c.out) << c.name;
  }
}

TEST(HitOutputTest, ALimitKeepsTheBestOfManyFormsWithinBoundedMemory) {
  // Enough forms to be trimmed several times on the way.
  std::vector<FoundForm> forms;
  // The names repeat after 4000 forms, so each occurs two or three times. 7919 and 10007 share no
  // factor and i stays below 10007, so all ranks differ and no tie can blur the comparison.
  for (std::uint32_t i = 0; i < 10000; ++i) forms.push_back(Form("w" + std::to_string(i % 4000), 1, (i * 7919) % 10007));
  for (bool distinct : {false, true}) {
    HitSelection all;
    all.Order = HitOrder::Common;
    all.Distinct = distinct;
    // Copied from the unlimited selection so that the limit is the only difference.
    HitSelection limited = all;
    limited.Limit = 5;
    const std::string full = Selected(all, forms);
    std::size_t cut = 0;
    // Each step moves past the next space, so cut ends just behind the fifth word and its space:
    // in "ab cd " it would go from 0 to 3 to 6.
    for (int words = 0; words < 5; ++words) cut = full.find(' ', cut) + 1;
    EXPECT_EQ(Selected(limited, forms), full.substr(0, cut)) << distinct;
  }
}

TEST(HitOutputTest, ATinyBufferSpillingManyRunsListsWhatTheInMemorySortLists) {
  // Forms repeated with other ranks and letters (so a form's best place
  // differs from its first), ranks and letters that tie often, and forms
  // that differ in case or accents only.
  std::vector<FoundForm> forms;
  const char* stems[] = {"kos", "Kos", "kůs", "chrt", "crt", "hrad", "hrát", "ďas", "das"};
  for (std::uint32_t i = 0; i < 6000; ++i) {
    // The text repeats every 1800 forms, 9 stems by 200 numbers: i = 0 and i = 1800 both give
    // kos0. Ranks take only 40 values, each shared by 150 forms.
    FoundForm form = Form(std::string(stems[i % 9]) + std::to_string(i / 9 % 200), 1 + i % 3, i * 13 % 40, 1 + i % 4);
    // Unique to each form, so the word column shows which of several equal forms was kept and in
    // what order ties came out.
    form.Word = "word" + std::to_string(i);
    form.File = i < 3000 ? "a.txt" : "b.txt";
    forms.push_back(std::move(form));
  }
  const std::size_t kNoEnd = std::numeric_limits<std::size_t>::max();
  // The limits run from none, through 7 and 1400, which cut even the 1800 distinct forms, to the
  // largest size_t, which must act like none because any sum added to it would wrap.
  for (HitOrder order : {HitOrder::Search, HitOrder::Quality, HitOrder::Common, HitOrder::Alpha})
    for (bool distinct : {false, true})
      for (std::optional<std::size_t> limit : {std::optional<std::size_t>(), std::optional<std::size_t>(7),
                                               std::optional<std::size_t>(1400), std::optional<std::size_t>(kNoEnd)}) {
        HitSelection inMemory;
        inMemory.Order = order;
        inMemory.Distinct = distinct;
        inMemory.Limit = limit;
        HitSelection tiny = inMemory;
        // Without a limit the forms cannot fit: the 6000 words alone take at least five bytes
        // each, over 30000 in all.
        tiny.MemoryBytes = 4096;
        // Every field, so that the packed forms are seen to come back whole.
        const auto listed = [&](const HitSelection& selection) {
          // Built once and shared by all the runs, as it depends on nothing in the selection.
          static const CzechCollation collation;
          std::ostringstream out;
          auto writer = MakeHitWriter(HitFormat::Tsv, out);
          HitSelector selector(selection, *writer, collation);
          for (FoundForm form : forms) selector.Add(std::move(form));
          selector.Finish();
          return out.str();
        };
        const std::string expected = listed(inMemory);
        // A limit shown as 0 in the message means that none was set.
        EXPECT_EQ(listed(tiny), expected) << int(order) << distinct << limit.value_or(0);
        if (!limit || *limit == kNoEnd) {
          // A header, and 9 stems by 200 numbers distinct.
          EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), distinct ? 1801 : 6001);
        }
      }
}

TEST(HitOutputTest, BadNamesAndNumbersAreRefused) {
  EXPECT_EQ(ParseHitFormat("json"), HitFormat::Json);
  EXPECT_EQ(ParseHitOrder("alpha"), HitOrder::Alpha);
  // Names must match exactly: other case or a trailing space is refused, not forgiven.
  for (std::string_view bad : {"", "JSON", "csv", "page "}) EXPECT_FALSE(ParseHitFormat(bad)) << bad;
  for (std::string_view bad : {"", "Quality", "rank"}) EXPECT_FALSE(ParseHitOrder(bad)) << bad;

  struct RangeCase {
    std::string_view text;
    int min, max;
  } ranges[] = {{"1", 1, 1}, {"2-3", 2, 3}, {"99", 99, 99}, {"4-4", 4, 4}, {"1-99", 1, 99}};
  // A single number stands for both ends, so 1 gives 1 to 1. Bounds run from 1 to 99, and equal
  // ends such as 4-4 are allowed.
  for (const RangeCase& c : ranges) {
    const auto range = ParseSyllableRange(c.text);
    ASSERT_TRUE(range) << c.text;
    EXPECT_EQ(range->Min, c.min);
    EXPECT_EQ(range->Max, c.max);
  }
  // Open ranges such as -2 and 2-, reversed ones, signs, spaces and anything outside 1 to 99 yield
  // no range.
  for (std::string_view bad : {"", "0", "3-2", "-2", "2-", "1-100", "100", "a", "1-2-3", " 2", "2 ", "+2", "0-3"})
    EXPECT_FALSE(ParseSyllableRange(bad)) << bad;

  EXPECT_EQ(ParseLimit("1"), 1u);
  EXPECT_EQ(ParseLimit("250"), 250u);
  // Zero is no limit but an error. The last number has 23 digits, more than the 20 of the largest
  // 64-bit value, and is refused, not cut down to fit.
  for (std::string_view bad : {"", "0", "-1", "+3", "1.5", "3x", " 3", "99999999999999999999999"})
    EXPECT_FALSE(ParseLimit(bad)) << bad;
}

}  // namespace
}  // namespace find
