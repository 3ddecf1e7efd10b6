// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/word_facts.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "dictionary/word_facts_file.hpp"
#include "platform/files.hpp"

namespace dictionary {

namespace {

// Entries in one front-coded block. A lookup can start decoding only at a block's start, so this
// bounds the work of one lookup to 32 entries. The writer and the reader both count on it: Load
// refuses a file whose block counts do not fit it, so files written with another value are no
// longer read.
constexpr std::size_t kEntryBlock = 32;
// A record's first byte: its class and pattern (an index into kShapes),
// whether "ne" + it is the negated word's record, and whether its part of
// speech follows in a byte of its own (else it is its class's default).
constexpr std::uint8_t kShapeMask = 0x1F;
constexpr std::uint8_t kTwin = 0x20;
constexpr std::uint8_t kOwnPos = 0x40;
// One class and pattern that a record may have, with the part of speech that needs no byte of its
// own in the file.
struct Shape {
  std::uint8_t Class, Pattern;
  PartOfSpeech Default;
};
// The index in this table is written to the file and is also the second sort key of the records,
// so reordering the entries changes the meaning of existing files. It holds 14 noun patterns (0 to
// 13), the verb (14), 4 adjective patterns (15 to 18) and the uninflected shape (19). kShapeMask
// leaves room for indexes up to 31.
constexpr std::array<Shape, 20> kShapes = [] {
  std::array<Shape, 20> shapes{};
  std::size_t n = 0;
  for (std::uint8_t p = 0; p < 14; ++p) shapes[n++] = {Noun, p, PartOfSpeech::Noun};
  shapes[n++] = {Verb, 0, PartOfSpeech::Verb};
  for (std::uint8_t p = 0; p < 4; ++p) shapes[n++] = {Adjective, p, PartOfSpeech::Adjective};
  // Most uninflected records are the verb forms that no table makes.
  shapes[n++] = {Uninflected, 0, PartOfSpeech::Verb};
  return shapes;
}();
// Nothing for a class and pattern outside the table; EncodeWordFacts drops such records and
// WordFacts::Of finds no facts for them.
std::optional<std::uint8_t> ShapeOf(int wordClass, int pattern) {
  for (std::uint8_t i = 0; i < kShapes.size(); ++i)
    if (kShapes[i].Class == wordClass && kShapes[i].Pattern == pattern) return i;
  return std::nullopt;
}
constexpr std::uint8_t kEscape = 15;  // a length of 15 or more follows in a byte of its own
// Keeps a text's length within the single byte that follows an escaped length.
constexpr std::size_t kMaxWord = 253;
constexpr std::size_t kMaxFile = std::size_t{256} << 20;

// Lowest byte first whatever the machine's byte order; Load puts the bytes together in the same
// order.
void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Seven bits to a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
// 0x02. Values below 128 take one byte, which is why the WordIds are stored as differences.
void PutVarint(std::string& out, std::uint32_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// Folds the sign into the lowest bit so that small differences either way stay short as varints:
// 0, -1, 1, -2 become 0, 1, 2, 3. It can be undone only for differences from -2^31 to 2^31 - 1,
// since the result is cut to 32 bits.
std::uint32_t ZigZag(std::int64_t delta) {
  return static_cast<std::uint32_t>(delta >= 0 ? 2 * delta : -2 * delta - 1);
}

// The inverse of ZigZag: an odd value is negative, so 5 gives -(5 / 2) - 1 = -3, and 6 gives 3.
std::int64_t UnZigZag(std::uint32_t value) {
  return (value & 1) ? -static_cast<std::int64_t>(value / 2) - 1 : static_cast<std::int64_t>(value / 2);
}

// A front-coded section: each entry shares a prefix with the one before it
// in its block; every block starts whole. extra(i, out) appends entry i's fields.
template <typename Extra>
void EncodeSection(const std::vector<std::string_view>& texts, std::string& offsets, std::string& bytes,
                   const Extra& extra) {
  std::string_view previous;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::size_t shared = 0;
    if (i % kEntryBlock == 0) {
      PutU32(offsets, static_cast<std::uint32_t>(bytes.size()));
    } else {
      // The cap of 255 lets an escaped shared length fit its one byte.
      const std::size_t most = std::min({previous.size(), texts[i].size(), std::size_t{255}});
      while (shared < most && previous[shared] == texts[i][shared]) ++shared;
    }
    const std::size_t rest = texts[i].size() - shared;
    // The high half of the byte is the shared length, the low half the rest. "kolo" after "kola"
    // shares 3 and adds 1, giving 0x31 and then "o". With 20 shared and 3 new the byte is 0xF3,
    // followed by a byte 20. A length of exactly 15 is escaped too, because 15 in a half always
    // announces another byte.
    bytes += static_cast<char>((std::min<std::size_t>(shared, kEscape) << 4) | std::min<std::size_t>(rest, kEscape));
    if (shared >= kEscape) bytes += static_cast<char>(shared);
    if (rest >= kEscape) bytes += static_cast<char>(rest);
    bytes += texts[i].substr(shared);
    // The extra fields come right after the text, where Find reads them.
    extra(i, bytes);
    previous = texts[i];
  }
}

// Reads bytes of one section without ever running past its end.
struct Reader {
  // A failed read sets ok to false and it stays so; callers may make several reads and check once.
  // at never passes the end, so bytes.size() - at cannot wrap.
  std::string_view bytes;
  std::size_t at = 0;
  bool ok = true;
  std::uint8_t Byte() {
    if (at >= bytes.size()) {
      ok = false;
      return 0;
    }
    return static_cast<std::uint8_t>(bytes[at++]);
  }
  std::uint32_t Varint() {
    std::uint32_t value = 0;
    // At most five bytes (shifts 0 to 28), enough for 32 bits. A fifth byte that still announces
    // another makes the read fail.
    for (int shift = 0; shift < 35 && ok; shift += 7) {
      const std::uint8_t b = Byte();
      value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return value;
    }
    ok = false;
    return 0;
  }
  // The next front-coded text, built on the previous one in text.
  bool Text(std::string& text) {
    const std::uint8_t lengths = Byte();
    std::size_t shared = lengths >> 4, rest = lengths & 0x0F;
    if (shared == kEscape) shared = Byte();
    if (rest == kEscape) rest = Byte();
    if (!ok || shared > text.size() || rest > bytes.size() - at) return ok = false;
    text.resize(shared);
    text.append(bytes.substr(at, rest));
    at += rest;
    return true;
  }
};

struct Section {
  std::uint32_t Count = 0;
  std::vector<std::uint32_t> Offsets;
  // A view into Data::File, valid as long as that string is neither changed nor moved.
  std::string_view Bytes;
};

}  // namespace

// Takes the content by value because it filters, sorts and shortens it. The order of steps
// matters: unusable records go first, since keyOf dereferences ShapeOf, and the sort comes before
// the index, whose keys are views into the records' words and would dangle if the records moved
// afterwards.
std::string EncodeWordFacts(WordFactsContent content) {
  using Key = std::tuple<std::string_view, std::uint8_t>;
  auto keyOf = [](const WordRecord& r) { return Key(r.Word, *ShapeOf(r.Class, r.Pattern)); };
  std::erase_if(content.Records, [](const auto& r) {
    return r.first.Word.empty() || r.first.Word.size() > kMaxWord || !ShapeOf(r.first.Class, r.first.Pattern);
  });
  // Word first, then shape: the order in which Find compares. A different order on either side
  // would make lookups miss records that are there.
  std::sort(content.Records.begin(), content.Records.end(),
            [&](const auto& a, const auto& b) { return keyOf(a.first) < keyOf(b.first); });
  // The negated twins: "ne" + W with the same class, pattern and part of
  // speech whose WordId is the negation of W's.
  std::map<Key, std::size_t> index;
  // Of records with the same key, emplace keeps the first.
  for (std::size_t i = 0; i < content.Records.size(); ++i) index.emplace(keyOf(content.Records[i].first), i);
  std::vector<bool> twin(content.Records.size(), false), implied(content.Records.size(), false);
  for (std::size_t i = 0; i < content.Records.size(); ++i) {
    const auto& [record, facts] = content.Records[i];
    // An odd WordId marks a negated word. With "dobr" as WordId 10 and "nedobr" as 11, of the same
    // shape and part of speech, "dobr" gets the twin flag and "nedobr" is not written at all. The
    // base's WordId is then even, so a base is never itself left out, and its flag always reaches
    // the file.
    if (!record.Word.starts_with("ne") || !(facts.WordId & 1)) continue;
    const auto base = index.find(Key(std::string_view(record.Word).substr(2), std::get<1>(keyOf(record))));
    if (base == index.end()) continue;
    const RecordFacts& plain = content.Records[base->second].second;
    if (plain.WordId == (facts.WordId ^ 1) && plain.Pos == facts.Pos) {
      twin[base->second] = true;
      implied[i] = true;
    }
  }
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < content.Records.size(); ++i)
    if (!implied[i]) kept.push_back(i);

  std::string out = kWordFactsVersionLine;
  std::string wordOffsets, wordBytes, recordOffsets, recordBytes, formOffsets, formBytes;
  std::vector<std::string_view> texts;
  for (std::string& word : content.Words) {
    // Shortened and not dropped: a WordId is twice the word's position in this list, so leaving
    // one out would shift the words of all later ids.
    if (word.size() > kMaxWord) word.resize(kMaxWord);
    texts.push_back(word);
  }
  EncodeSection(texts, wordOffsets, wordBytes, [](std::size_t, std::string&) {});
  texts.clear();
  for (const std::size_t i : kept) texts.push_back(content.Records[i].first.Word);
  std::uint32_t previousId = 0;
  EncodeSection(texts, recordOffsets, recordBytes, [&](std::size_t k, std::string& bytes) {
    const auto& [record, facts] = content.Records[kept[k]];
    // Each block counts its WordId differences from 0, because Find starts decoding at a block
    // without knowing the ids before it.
    if (k % kEntryBlock == 0) previousId = 0;
    const std::uint8_t shape = *ShapeOf(record.Class, record.Pattern);
    const bool ownPos = facts.Pos != kShapes[shape].Default;
    bytes += static_cast<char>(shape | (twin[kept[k]] ? kTwin : 0) | (ownPos ? kOwnPos : 0));
    if (ownPos) bytes += static_cast<char>(facts.Pos);
    // After WordId 10, a record with WordId 7 has the difference -3 and is stored as the single
    // byte 5.
    PutVarint(bytes, ZigZag(static_cast<std::int64_t>(facts.WordId) - previousId));
    previousId = facts.WordId;
  });
  // Sorted for std::unique, which removes only neighbours, and for the block search in IsRealForm.
  std::sort(content.RejectedForms.begin(), content.RejectedForms.end());
  content.RejectedForms.erase(std::unique(content.RejectedForms.begin(), content.RejectedForms.end()),
                              content.RejectedForms.end());
  std::erase_if(content.RejectedForms, [](const std::string& f) { return f.empty() || f.size() > kMaxWord; });
  texts.assign(content.RejectedForms.begin(), content.RejectedForms.end());
  EncodeSection(texts, formOffsets, formBytes, [](std::size_t, std::string&) {});

  // The sections go out as words, records, forms, the order in which Load expects them. texts
  // still holds the rejected forms here, so its size is their count.
  const std::pair<std::size_t, const std::string*> sections[] = {
      {content.Words.size(), &wordBytes}, {kept.size(), &recordBytes}, {texts.size(), &formBytes}};
  const std::string* offsets[] = {&wordOffsets, &recordOffsets, &formOffsets};
  // All three headers come first, each with the entry count, the block count (four bytes of
  // offsets to a block) and the length in bytes. After them each section's offsets stand directly
  // before its bytes.
  for (std::size_t s = 0; s < 3; ++s) {
    PutU32(out, static_cast<std::uint32_t>(sections[s].first));
    PutU32(out, static_cast<std::uint32_t>(offsets[s]->size() / 4));
    PutU32(out, static_cast<std::uint32_t>(sections[s].second->size()));
  }
  for (std::size_t s = 0; s < 3; ++s) out += *offsets[s] + *sections[s].second;
  return out;
}

struct WordFacts::Data {
  std::string File;
  Section Words, Records, Forms;
  // The dictionary words decoded, each as "ne" + word, and where each starts.
  std::string Lemmas;
  // One more than there are words: the last element is the end of Lemmas, so a word's length is
  // the difference of two neighbours.
  std::vector<std::uint32_t> LemmaStarts;
  // A bit for each rejected form's two hashes: a form with either bit
  // clear is real, and most forms are asked only that.
  std::vector<std::uint64_t> RejectedBits;
  // The number of bits less one. That number is a power of two, so masking a hash gives a valid
  // bit number.
  std::uint64_t RejectedMask = 0;

  // The second bit number comes from the same hash rotated left by 24 bits, which saves hashing
  // twice. std::hash may differ between library implementations; the bits are therefore built at
  // load and are not part of the file.
  static std::pair<std::uint64_t, std::uint64_t> BitsOf(std::string_view form, std::uint64_t mask) {
    const std::uint64_t hash = std::hash<std::string_view>{}(form);
    return {hash & mask, (hash >> 40 | hash << 24) & mask};
  }
  // True means only that the form has to be searched for, as different forms can share bits; false
  // is certain. Bit 130, for example, is bit 2 of element 2.
  bool MayBeRejected(std::string_view form) const {
    if (RejectedBits.empty()) return true;
    const auto [a, b] = BitsOf(form, RejectedMask);
    return (RejectedBits[a / 64] >> (a % 64) & 1) && (RejectedBits[b / 64] >> (b % 64) & 1);
  }

  // A block's first text, which shares nothing with the one before and
  // so stands whole in the bytes; the reader is left after it.
  static bool FirstText(const Section& section, std::size_t block, Reader& reader, std::string_view& text) {
    reader = Reader{section.Bytes, section.Offsets[block]};
    const std::uint8_t lengths = reader.Byte();
    std::size_t shared = lengths >> 4, rest = lengths & 0x0F;
    if (shared == kEscape) shared = reader.Byte();
    if (rest == kEscape) rest = reader.Byte();
    if (!reader.ok || shared != 0 || rest > section.Bytes.size() - reader.at) return false;
    text = section.Bytes.substr(reader.at, rest);
    reader.at += rest;
    return true;
  }

  // The block of a front-coded section in which text would stand: the last
  // whose first text is not greater. -1 before the first.
  template <typename Less>
  static std::ptrdiff_t BlockOf(const Section& section, const Less& firstIsGreater) {
    std::size_t low = 0, high = section.Offsets.size();
    while (low < high) {
      const std::size_t mid = (low + high) / 2;
      Reader reader;
      std::string_view first;
      if (!FirstText(section, mid, reader, first)) return -1;
      if (firstIsGreater(first, reader)) high = mid;
      else low = mid + 1;
    }
    return static_cast<std::ptrdiff_t>(low) - 1;
  }

  // cursor: where the lookup before ended. Its block is tried (and the
  // one after it) before the search, and within the block the entries
  // before the one it stopped at are not decoded again when this word
  // comes after that one's.
  std::optional<std::pair<RecordFacts, bool>> Find(std::string_view word, std::uint8_t key,
                                                   WordFacts::LookupHint::Cursor* cursor = nullptr) const {
    // The reader stands at the record's first byte, whose low bits are the shape; one word can
    // have several records, told apart only by it.
    auto greater = [&](std::string_view first, Reader& reader) {
      const std::uint8_t firstKey = reader.Byte() & kShapeMask;
      return std::tie(first, firstKey) > std::tie(word, key);
    };
    const auto blocks = static_cast<std::ptrdiff_t>(Records.Offsets.size());
    // Whether the wanted record, if it exists, must be in block b: b's first is not greater and
    // the next block's first is. The last block has no upper bound.
    const auto holds = [&](std::ptrdiff_t b) {
      Reader reader;
      std::string_view first;
      if (b < 0 || b >= blocks || !FirstText(Records, static_cast<std::size_t>(b), reader, first) ||
          greater(first, reader))
        return false;
      if (b + 1 == blocks) return true;
      return FirstText(Records, static_cast<std::size_t>(b) + 1, reader, first) && greater(first, reader);
    };
    std::ptrdiff_t block = -1;
    if (cursor && holds(cursor->Block)) {
      block = cursor->Block;
    } else if (cursor && cursor->Block >= 0 && cursor->Block + 1 < blocks) {
      // Onwards from the hint in steps that double, then halving back:
      // the records looked up lie a few blocks apart, in their order.
      const auto firstGreater = [&](std::ptrdiff_t b) {
        Reader reader;
        std::string_view first;
        return !FirstText(Records, static_cast<std::size_t>(b), reader, first) || greater(first, reader);
      };
      std::ptrdiff_t low = cursor->Block, step = 1;  // low: a block whose first is not greater
      // The word lies before the hinted block, so the whole section is searched instead.
      if (firstGreater(low)) {
        block = BlockOf(Records, greater);
      } else {
        // From block 3 to a word in block 9: blocks 4 and 6 are not greater, block 10 is, and
        // halving between 6 and 10 tries 8, then 9. An unreadable block counts as greater, which
        // stops the steps there.
        while (low + step < blocks && !firstGreater(low + step)) {
          low += step;
          step *= 2;
        }
        std::ptrdiff_t high = std::min(low + step, blocks);  // its first greater, or the end
        // Throughout, low's first is not greater than the word, while high's is, or high is the
        // end.
        while (high - low > 1) {
          const std::ptrdiff_t mid = low + (high - low) / 2;
          if (firstGreater(mid)) high = mid;
          else low = mid;
        }
        block = low;
      }
    } else {
      block = BlockOf(Records, greater);
    }
    WordFacts::LookupHint::Cursor local;
    WordFacts::LookupHint::Cursor& at = cursor ? *cursor : local;
    // Going on from the stopping point is right only in the same block and for a word not before
    // the last one asked: the entries skipped were all smaller than that one, so they cannot match
    // this one either.
    const bool resume = at.Decoded && at.Block == block &&
                        std::make_tuple(std::string_view(at.Asked), at.AskedKey) <= std::make_tuple(word, key);
    at.Block = block;
    // Cleared before anything is decoded, and set again only where the loop stops at a whole
    // entry. A return in between thus leaves no half-read entry for the next lookup to go on from.
    at.Decoded = false;
    if (block < 0) return std::nullopt;
    const std::size_t end = block + 1 < blocks ? Records.Offsets[static_cast<std::size_t>(block) + 1]
                                               : Records.Bytes.size();
    Reader reader{Records.Bytes, resume ? at.After : Records.Offsets[static_cast<std::size_t>(block)]};
    if (!resume) {
      at.Text.clear();
      at.Id = 0;
      at.Entries = 0;
    }
    // When resuming, the first round looks again at the entry already held in the cursor, without
    // reading, since this word may be that entry or lie before it.
    for (bool have = resume;; have = false) {
      if (!have) {
        if (at.Entries >= kEntryBlock || reader.at >= end) return std::nullopt;
        if (!reader.Text(at.Text)) return std::nullopt;
        at.Flags = reader.Byte();
        at.Key = at.Flags & kShapeMask;
        // The mask lets through values up to 31 but kShapes has 20 entries; the check must come
        // before the lookup of the default below.
        if (at.Key >= kShapes.size()) return std::nullopt;
        at.Pos = (at.Flags & kOwnPos) ? reader.Byte() : static_cast<std::uint8_t>(kShapes[at.Key].Default);
        // Added up even for entries that do not match, since each WordId is stored as a difference
        // from the one before.
        at.Id += UnZigZag(reader.Varint());
        if (!reader.ok) return std::nullopt;
        ++at.Entries;
      }
      const std::string_view entry = at.Text;
      const bool found = entry == word && at.Key == key;
      // Entries ascend, so the first greater one proves that the word is not there.
      if (found || std::tie(entry, at.Key) > std::tie(word, key)) {
        // Stopped at this entry: the next word at or after this one's
        // goes on from here.
        at.Decoded = true;
        at.After = reader.at;
        at.Asked.assign(word);
        at.AskedKey = key;
        if (!found) return std::nullopt;
        // The sum of differences and the part of speech come straight from the file, and are
        // checked before they are narrowed to their types.
        if (at.Id < 0 || at.Id > UINT32_MAX || at.Pos > static_cast<std::uint8_t>(PartOfSpeech::Interjection))
          return std::nullopt;
        // The second value tells whether "ne" + this word is a record too, which Of uses for the
        // negated words that were left out.
        return std::make_pair(RecordFacts{static_cast<std::uint32_t>(at.Id), static_cast<PartOfSpeech>(at.Pos)},
                              (at.Flags & kTwin) != 0);
      }
    }
  }
};

WordFacts::WordFacts() = default;
WordFacts::~WordFacts() = default;
WordFacts::WordFacts(const WordFacts&) = default;
WordFacts& WordFacts::operator=(const WordFacts&) = default;
WordFacts::WordFacts(WordFacts&&) noexcept = default;
WordFacts& WordFacts::operator=(WordFacts&&) noexcept = default;

// All or nothing: whatever fails to fit gives an empty WordFacts, with which Of finds nothing,
// Lemma is empty and IsRealForm accepts every form. The words and rejected forms are decoded in
// full here. Of the records only the block offsets are checked, which is why Find checks each
// record as it reads it.
WordFacts WordFacts::Load(const std::filesystem::path& dir) {
  auto data = std::make_shared<Data>();
  std::optional<std::string> file = platform::ReadWholeFile((dir / kWordFactsFile).string(), kMaxFile);
  const std::string_view version = kWordFactsVersionLine;
  if (!file || file->size() > kMaxFile || !std::string_view(*file).starts_with(version)) return WordFacts();
  data->File = std::move(*file);
  // Taken after the move, since the sections keep views into the string at its final place.
  const std::string_view bytes = data->File;
  std::size_t at = version.size();
  auto u32 = [&](std::uint32_t& value) {
    if (bytes.size() - at < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
  };
  Section* sections[] = {&data->Words, &data->Records, &data->Forms};
  std::uint32_t blocks[3], lengths[3];
  for (int s = 0; s < 3; ++s)
    if (!u32(sections[s]->Count) || !u32(blocks[s]) || !u32(lengths[s])) return WordFacts();
  for (int s = 0; s < 3; ++s) {
    // Rounded up: 32 entries make one block, 33 make two and none makes none.
    if (blocks[s] != (sections[s]->Count + kEntryBlock - 1) / kEntryBlock) return WordFacts();
    for (std::uint32_t b = 0; b < blocks[s]; ++b) {
      std::uint32_t offset;
      // The offsets must start at 0, rise strictly and stay inside the section. FirstText and Find
      // use them without checking again.
      if (!u32(offset) || offset >= lengths[s] || (b > 0 && offset <= sections[s]->Offsets.back()) ||
          (b == 0 && offset != 0))
        return WordFacts();
      sections[s]->Offsets.push_back(offset);
    }
    if (bytes.size() - at < lengths[s]) return WordFacts();
    sections[s]->Bytes = bytes.substr(at, lengths[s]);
    at += lengths[s];
  }
  // Bytes left over after the last section mean that the lengths do not describe this file.
  if (at != bytes.size()) return WordFacts();
  // Lemma hands out views, so the words are decoded once, here.
  Reader reader{data->Words.Bytes};
  std::string word;
  data->LemmaStarts.reserve(data->Words.Count + 1);
  // Front coding keeps about a third of the words' bytes.
  data->Lemmas.reserve(std::size_t{4} * data->Words.Bytes.size());
  for (std::uint32_t i = 0; i < data->Words.Count; ++i) {
    if (i % kEntryBlock == 0) {
      // Each block must begin just where the entries before it ended, and with no text to share
      // from; otherwise a search by offsets would see other entries than a reading from start to
      // end.
      if (reader.at != data->Words.Offsets[i / kEntryBlock]) return WordFacts();
      word.clear();
    }
    if (!reader.Text(word)) return WordFacts();
    data->LemmaStarts.push_back(static_cast<std::uint32_t>(data->Lemmas.size()));
    // Storing the prefix with each word lets Lemma return a view of either the plain or the
    // negated word without building a string.
    data->Lemmas += "ne";
    data->Lemmas += word;
  }
  if (reader.at != data->Words.Bytes.size()) return WordFacts();
  data->LemmaStarts.push_back(static_cast<std::uint32_t>(data->Lemmas.size()));
  // Sixteen bits a rejected form: one real form in about 200 is searched for.
  std::uint64_t bits = 64;
  while (bits < std::uint64_t{16} * data->Forms.Count) bits *= 2;
  // For 5 forms, 80 bits are wanted and 128 taken, giving the mask 127 and two elements.
  data->RejectedMask = bits - 1;
  data->RejectedBits.assign(bits / 64, 0);
  Reader forms{data->Forms.Bytes};
  std::string form;
  for (std::uint32_t i = 0; i < data->Forms.Count; ++i) {
    if (i % kEntryBlock == 0) {
      if (forms.at != data->Forms.Offsets[i / kEntryBlock]) return WordFacts();
      form.clear();
    }
    if (!forms.Text(form)) return WordFacts();
    for (const std::uint64_t bit : {Data::BitsOf(form, data->RejectedMask).first, Data::BitsOf(form, data->RejectedMask).second})
      data->RejectedBits[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  if (forms.at != data->Forms.Bytes.size()) return WordFacts();
  WordFacts facts;
  // Only the pointer moves; the Data object stays in place, so the views into its File remain
  // valid.
  facts.data_ = std::move(data);
  return facts;
}

bool WordFacts::Empty() const { return data_ == nullptr; }

// For single lookups: the hint is thrown away, so each call searches from the beginning.
std::optional<RecordFacts> WordFacts::Of(std::string_view word, int wordClass, int pattern) const {
  LookupHint hint;
  return Of(word, wordClass, pattern, hint);
}

// The hint speeds up lookups made in ascending order and does not change the results. It holds a
// block number and a byte position in this object's data, so it must not be carried over to facts
// loaded from another file.
std::optional<RecordFacts> WordFacts::Of(std::string_view word, int wordClass, int pattern, LookupHint& hint) const {
  if (!data_ || wordClass < 0 || wordClass > 4 || pattern < 0 || pattern > 15 || word.size() > kMaxWord)
    return std::nullopt;
  const auto shape = ShapeOf(wordClass, pattern);
  if (!shape) return std::nullopt;
  const std::uint8_t key = *shape;
  // A record of its own comes first; a negated word that did not agree with its base in id or part
  // of speech was written in full.
  if (const auto found = data_->Find(word, key, &hint.Plain)) return found->first;
  if (!word.starts_with("ne")) return std::nullopt;
  // The word without "ne" stands elsewhere in the sort order, so it has its own cursor; sharing
  // one would make the two searches throw each other off their place.
  const auto plain = data_->Find(word.substr(2), key, &hint.Twin);
  if (!plain || !plain->second) return std::nullopt;
  // The base's WordId is even, so setting the lowest bit gives the negated word's: 10 becomes 11.
  return RecordFacts{plain->first.WordId | 1, plain->first.Pos};
}

// WordIds 10 and 11 both mean word 5, the odd one with "ne" in front. An id beyond the last word
// gives an empty view. The view points into the loaded data and is valid only while that data is
// held.
std::string_view WordFacts::Lemma(std::uint32_t wordId) const {
  if (!data_ || wordId / 2 >= data_->Words.Count) return {};
  const std::uint32_t index = wordId / 2;
  const std::string_view stored = std::string_view(data_->Lemmas).substr(
      data_->LemmaStarts[index], data_->LemmaStarts[index + 1] - data_->LemmaStarts[index]);
  return (wordId & 1) ? stored : stored.substr(2);
}

// False only for a form found in the rejected list; a form that is not listed, or a block that
// cannot be read, counts as real. The bit test comes first to spare most forms the search.
bool WordFacts::IsRealForm(std::string_view form) const {
  if (!data_ || data_->Forms.Offsets.empty() || !data_->MayBeRejected(form)) return true;
  const Section& forms = data_->Forms;
  // Rejected forms have no fields after the text, so the text alone is compared.
  const std::ptrdiff_t block = Data::BlockOf(forms, [&](std::string_view first, Reader&) { return first > form; });
  if (block < 0) return true;
  Reader reader{forms.Bytes, forms.Offsets[static_cast<std::size_t>(block)]};
  const std::size_t end = block + 1 < static_cast<std::ptrdiff_t>(forms.Offsets.size())
                              ? forms.Offsets[static_cast<std::size_t>(block) + 1]
                              : forms.Bytes.size();
  std::string text;
  for (std::size_t n = 0; n < kEntryBlock && reader.at < end; ++n) {
    if (!reader.Text(text)) return true;
    if (std::string_view(text) == form) return false;
    // The forms are sorted, so once a greater one is reached the form cannot follow.
    if (std::string_view(text) > form) return true;
  }
  return true;
}

}  // namespace dictionary
