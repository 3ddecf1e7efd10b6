// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/rhyme_ranking.hpp"

#include <algorithm>
#include <unordered_set>

#include "rhyme/pronunciation.hpp"

namespace find {

namespace {

using packed::GetNumber;
using packed::GetText;
using packed::PutNumber;
using packed::PutOrdered;
using packed::PutText;

bool Better(double scoreA, std::uint64_t sequenceA, double scoreB, std::uint64_t sequenceB) {
  return scoreA != scoreB ? scoreA > scoreB : sequenceA < sequenceB;
}

// Rough heap bytes of a shown form besides its text: the node, its
// bucket, the string header and the allocator's own words.
constexpr std::size_t kShownEntryBytes = 64;

}  // namespace

RhymeRanker::RhymeRanker(const RhymeQuery& query, const RankEvidence& evidence, const RankOptions& options,
                         HitWriter& writer)
    : query_(query), evidence_(evidence), scorer_(query, evidence), options_(options), writer_(writer) {}

RhymeRanker::~RhymeRanker() = default;

SpillLimits RhymeRanker::Share(std::size_t parts, std::size_t keep) const {
  SpillLimits limits;
  limits.MemoryBytes = std::max<std::size_t>(options_.MemoryBytes / parts, 1);
  limits.Keep = keep;
  return limits;
}

void RhymeRanker::Add(FoundForm&& form) {
  // The typed word's own forms rhyme perfectly, so nothing else is lost here.
  if (form.Kind == rhyme::RhymeKind::None) return;
  // A record's forms arrive one after another: its facts and group once.
  const bool sameRecord = lastRecord_.Word == form.Word && lastRecord_.Class == form.Class &&
                          lastRecord_.Pattern == form.Pattern && !lastRecord_.Key.empty();
  // And a written form that it makes for several cells in a row is looked
  // up once: what the lookups answer depends on its text only.
  if (!sameRecord || lastForm_.Form != form.Form) {
    lastForm_.Form = form.Form;
    lastForm_.Lower = rhyme::LowerCase(form.Form);
    lastForm_.Real.reset();
    lastForm_.LineEnds.reset();
  }
  const std::string& lower = lastForm_.Lower;
  if (!sameRecord) {
    lastRecord_.Word = form.Word;
    lastRecord_.Class = form.Class;
    lastRecord_.Pattern = form.Pattern;
    lastRecord_.Facts = evidence_.Facts.Of(form.Word, form.Class, form.Pattern, lastRecord_.Hint);
    // The key of the word: its id, or the record; no key starts another.
    lastRecord_.Key.clear();
    if (lastRecord_.Facts) {
      lastRecord_.Key += '\0';
      PutOrdered(lastRecord_.Key, lastRecord_.Facts->WordId, 4);
    } else {
      lastRecord_.Key += '\1';
      PutText(lastRecord_.Key, form.Word);
      lastRecord_.Key += static_cast<char>(form.Class);
      lastRecord_.Key += static_cast<char>(form.Pattern);
    }
    if (part_.Key != lastRecord_.Key) {
      EndPart();
      const std::optional<dictionary::RecordFacts>& facts = lastRecord_.Facts;
      part_.Key = lastRecord_.Key;
      part_.Lemma = rhyme::LowerCase(facts ? std::string(evidence_.Facts.Lemma(facts->WordId)) : form.Word);
      if (part_.Lemma.empty()) part_.Lemma = rhyme::LowerCase(form.Word);
      part_.Pos = facts ? facts->Pos : dictionary::PartOfSpeech::Unknown;
      part_.WordRank = facts ? evidence_.CommonWords.Rank(part_.Lemma) : UINT32_MAX;
    }
  }
  Group& group = part_;
  const bool own = lower == query_.Typed();
  if (own && !group.Own) {
    group.Own = true;
    group.OwnPart = parts_;
  }
  if (options_.Syllables && !options_.Syllables->Holds(form.Syllables)) return;
  form.WordRank = group.WordRank;
  // A form that cannot beat its word's best is passed over before the
  // costlier lookups (one line a word shows the best only). The part's
  // best is at most the word's, so this passes over no form that the
  // word's line could show.
  const double before = scorer_.BeforeLineEnds(form);
  const bool empty = !group.HasBest;
  if (!options_.Forms && !empty && before + RhymeScorer::kMostLineEndBonus < group.Best.Score) return;
  if (!lastForm_.Real) lastForm_.Real = evidence_.Facts.IsRealForm(form.Form);
  if (!*lastForm_.Real) return;
  if (!lastForm_.LineEnds) lastForm_.LineEnds = scorer_.LineEndBonus(lower);
  Entry entry{std::move(form), 0, sequence_++};
  entry.Score = before + *lastForm_.LineEnds;
  Take(group, std::move(entry));
}

void RhymeRanker::Take(Group& group, Entry&& entry) const {
  const auto better = [](const Entry& a, const Entry& b) { return Better(a.Score, a.Sequence, b.Score, b.Sequence); };
  if (!group.HasBest) {
    group.Best = std::move(entry);
    group.HasBest = true;
    return;
  }
  if (group.Best.Form.Form == entry.Form.Form) {
    if (better(entry, group.Best)) group.Best = std::move(entry);
    return;
  }
  if (!options_.Forms) {
    if (better(entry, group.Best)) group.Best = std::move(entry);
    return;
  }
  // --forms: each written form once, at its best.
  auto same = std::find_if(group.Others.begin(), group.Others.end(),
                           [&](const Entry& other) { return other.Form.Form == entry.Form.Form; });
  if (same != group.Others.end()) {
    if (better(entry, *same)) *same = std::move(entry);
  } else {
    group.Others.push_back(std::move(entry));
  }
  for (Entry& other : group.Others)
    if (better(other, group.Best)) std::swap(other, group.Best);
}

void RhymeRanker::PackPart(const Group& part, std::string& out) {
  PutText(out, part.Lemma);
  out += static_cast<char>(part.Pos);
  out += static_cast<char>(part.Own ? 1 : 0);
  PutNumber(out, part.OwnPart);
  PutNumber(out, part.HasBest ? 1 + part.Others.size() : 0);
  const auto put = [&](const Entry& entry) {
    packed::PutDouble(out, entry.Score);
    PutNumber(out, entry.Sequence);
    packer_.Pack(entry.Form, out);
  };
  if (!part.HasBest) return;
  put(part.Best);
  for (const Entry& other : part.Others) put(other);
}

void RhymeRanker::UnpackPart(std::string_view in, Group& part) const {
  part.Lemma = GetText(in);
  part.Pos = in.empty() ? dictionary::PartOfSpeech::Unknown : static_cast<dictionary::PartOfSpeech>(in[0]);
  part.Own = in.size() > 1 && in[1] != 0;
  in.remove_prefix(std::min<std::size_t>(in.size(), 2));
  part.OwnPart = GetNumber(in);
  const std::uint64_t count = GetNumber(in);
  part.HasBest = count > 0;
  part.Others.resize(count > 0 ? count - 1 : 0);
  const auto get = [&](Entry& entry) {
    entry.Score = packed::GetDouble(in);
    entry.Sequence = GetNumber(in);
    packer_.Unpack(in, entry.Form);
  };
  if (!part.HasBest) return;
  get(part.Best);
  for (Entry& other : part.Others) get(other);
}

void RhymeRanker::EndPart() {
  if (part_.Key.empty()) return;
  if (!byWord_) byWord_ = std::make_unique<SpilledRuns>(Share(2));
  scratch_.clear();
  PackPart(part_, scratch_);
  byWord_->Add(part_.Key, scratch_);
  ++parts_;
  part_.Key.clear();
  part_.HasBest = false;
  part_.Others.clear();
  part_.Own = false;
}

void RhymeRanker::PackLine(const Group& group, std::string& out) {
  PutText(out, group.Lemma);
  out += static_cast<char>(group.Pos);
  out += static_cast<char>(group.Own ? 1 : 0);
  packer_.Pack(group.Best.Form, out);
  PutNumber(out, group.Others.size());
  for (const Entry& other : group.Others) packer_.Pack(other.Form, out);
}

void RhymeRanker::UnpackLine(std::string_view in, Line& line) const {
  line.Lemma = GetText(in);
  line.Pos = in.empty() ? dictionary::PartOfSpeech::Unknown : static_cast<dictionary::PartOfSpeech>(in[0]);
  line.Own = in.size() > 1 && in[1] != 0;
  in.remove_prefix(std::min<std::size_t>(in.size(), 2));
  packer_.Unpack(in, line.Best);
  line.Others.resize(GetNumber(in));
  for (FoundForm& other : line.Others) packer_.Unpack(in, other);
}

void RhymeRanker::AddLine(Group& group) {
  // Own even when none of its forms is listed.
  if (group.Own) ownLemmas_.emplace_back(group.OwnPart, group.Lemma);
  if (!group.HasBest) return;  // own forms that did not rhyme, or left out
  std::sort(group.Others.begin(), group.Others.end(),
            [](const Entry& a, const Entry& b) { return Better(a.Score, a.Sequence, b.Score, b.Sequence); });
  std::string key;
  packed::PutDescendingScore(key, group.Best.Score);
  PutOrdered(key, group.Best.Sequence, 8);
  scratch_.clear();
  PackLine(group, scratch_);
  if (!byScore_) byScore_ = std::make_unique<SpilledRuns>(Share(2));
  byScore_->Add(key, scratch_);
}

bool RhymeRanker::InFamily(const Line& line) const {
  return scorer_.InFamily(line.Lemma, rhyme::LowerCase(line.Best.Form), line.Own, ownLemmaTexts_, line.Pos);
}

// The lines in their final order, as they are written: each written form
// at its first place, the verse-only words held below the dictionary's
// head, the offset and the limit. The forms shown so far are a set in
// memory while it is small; past that (and once no word waits any more)
// the rest of the list goes to runs by form, whose first record of each
// form is its first place, and from there back into the list's order.
struct RhymeRanker::Listing {
  explicit Listing(RhymeRanker& r)
      : ranker(r), options(r.options_), limit(r.options_.Limit.value_or(SIZE_MAX)),
        shownCap(std::max<std::size_t>(r.options_.MemoryBytes / 16, 1)) {}

  RhymeRanker& ranker;
  const RankOptions& options;
  const std::size_t limit;
  const std::size_t shownCap;
  std::size_t written = 0, skipped = 0, placed = 0;
  // A written form that several records make is one word to the reader:
  // its best line only.
  std::unordered_set<std::string> shown;
  std::size_t shownBytes = 0;
  bool familyReached = false;
  std::unique_ptr<SpilledRuns> waiting;  // verse-only words held below the dictionary's head
  std::uint64_t held = 0;
  std::unique_ptr<SpilledRuns> byForm;  // the list's forms from the first that found the set full
  std::uint64_t position = 0;
  std::string key, record;

  // Nothing more can be written.
  bool Full() const { return !byForm && written >= limit; }

  void Emit(FoundForm& form) {
    form.Matched = ranker.query_.MatchedText(rhyme::Pronounce(form.Form));
    form.MatchedLetters = static_cast<std::uint8_t>(std::min<std::size_t>(form.Matched.size(), 255));
    ranker.writer_.Write(form);
  }

  void Write(FoundForm& form) {
    if (byForm) {
      key.clear();
      PutText(key, form.Form);
      PutOrdered(key, position++, 8);
      record.clear();
      ranker.packer_.Pack(form, record);
      byForm->Add(key, record);
      return;
    }
    if (written >= limit || !shown.insert(form.Form).second) return;
    shownBytes += form.Form.size() + kShownEntryBytes;
    ++placed;
    if (skipped < options.Offset) {
      ++skipped;
    } else {
      Emit(form);
      ++written;
    }
    // No word waits once the head is placed or the family is reached,
    // so from then on where a form stands no longer needs the count.
    if (shownBytes > shownCap && (placed >= kDictionaryHead || familyReached))
      byForm = std::make_unique<SpilledRuns>(ranker.Share(4));
  }

  void WriteLine(Line& line) {
    Write(line.Best);
    if (!options.Forms) return;
    for (FoundForm& other : line.Others) Write(other);
  }

  void Ranked(Line& line, std::string_view packedLine) {
    if (line.Best.VerseOnly && placed < kDictionaryHead) {
      if (!waiting) waiting = std::make_unique<SpilledRuns>(ranker.Share(16));
      key.clear();
      PutOrdered(key, held++, 8);
      waiting->Add(key, packedLine);
      return;
    }
    WriteLine(line);
    if (placed >= kDictionaryHead) Release();
  }

  // The family comes after every rhyme.
  void EndRanked() {
    Release();
    familyReached = true;
  }

  void Family(Line& line) { WriteLine(line); }

  void Release() {
    if (!waiting) return;
    const std::unique_ptr<SpilledRuns> words = std::move(waiting);
    Line line;
    words->Merge([&](std::string_view, std::string_view packedLine) {
      ranker.UnpackLine(packedLine, line);
      WriteLine(line);
      return !Full();
    });
    ranker.spilledRuns_ += words->SpilledRunCount();
  }

  void Finish() {
    Release();
    if (byForm) {
      // Past the set, a form is written at its first place unless the set
      // holds it; only the lines up to the limit are kept.
      std::size_t keep = SIZE_MAX;
      if (limit != SIZE_MAX) {
        const std::size_t left = limit - std::min(limit, written), toSkip = options.Offset - skipped;
        keep = left > SIZE_MAX - toSkip ? SIZE_MAX : left + toSkip;
      }
      SpilledRuns ordered(ranker.Share(4, keep));
      std::string last;
      bool any = false;
      byForm->Merge([&](std::string_view formKey, std::string_view packedForm) {
        std::string_view rest = formKey;
        const std::string_view form = GetText(rest);
        if (any && form == last) return true;
        last.assign(form);
        any = true;
        if (!shown.contains(last)) ordered.Add(rest, packedForm);
        return true;
      });
      ranker.spilledRuns_ += byForm->SpilledRunCount();
      byForm.reset();
      FoundForm form;
      ordered.Merge([&](std::string_view, std::string_view packedForm) {
        if (written >= limit) return false;
        ranker.packer_.Unpack(packedForm, form);
        ++placed;
        if (skipped < options.Offset) {
          ++skipped;
          return true;
        }
        Emit(form);
        ++written;
        return true;
      });
      ranker.spilledRuns_ += ordered.SpilledRunCount();
    }
    ranker.writer_.Finish();
  }
};

void RhymeRanker::Finish() {
  EndPart();
  // Each word's parts, merged into its line.
  if (byWord_) {
    Group word, part;
    bool any = false;
    byWord_->Merge([&](std::string_view key, std::string_view payload) {
      if (!any || key != word.Key) {
        if (any) AddLine(word);
        UnpackPart(payload, word);
        word.Key = key;
        any = true;
        return true;
      }
      UnpackPart(payload, part);
      // The word's Lemma and Pos are its first part's.
      if (part.Own && !word.Own) {
        word.Own = true;
        word.OwnPart = part.OwnPart;
      }
      if (!part.HasBest) return true;
      Take(word, std::move(part.Best));
      for (Entry& other : part.Others) Take(word, std::move(other));
      return true;
    });
    if (any) AddLine(word);
    spilledRuns_ += byWord_->SpilledRunCount();
    byWord_.reset();
  }
  // The own words in the order they became own.
  std::stable_sort(ownLemmas_.begin(), ownLemmas_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [part, lemma] : ownLemmas_) ownLemmaTexts_.push_back(std::move(lemma));
  ownLemmas_.clear();

  Listing listing(*this);
  std::unique_ptr<SpilledRuns> family;  // the family's lines in their order
  std::uint64_t familyLines = 0;
  if (byScore_) {
    Line line;
    std::string key;
    byScore_->Merge([&](std::string_view, std::string_view payload) {
      UnpackLine(payload, line);
      if (InFamily(line)) {
        if (!options_.Family) return true;
        if (!family) family = std::make_unique<SpilledRuns>(Share(16));
        key.clear();
        PutOrdered(key, familyLines++, 8);
        family->Add(key, payload);
        return true;
      }
      listing.Ranked(line, payload);
      return !listing.Full();
    });
    spilledRuns_ += byScore_->SpilledRunCount();
    byScore_.reset();
  }
  listing.EndRanked();
  if (family) {
    Line line;
    family->Merge([&](std::string_view, std::string_view payload) {
      UnpackLine(payload, line);
      listing.Family(line);
      return !listing.Full();
    });
    spilledRuns_ += family->SpilledRunCount();
    family.reset();
  }
  listing.Finish();
}

}  // namespace find
