// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/pronunciation.hpp"

#include <array>

#include "platform/cp852.hpp"

namespace rhyme {

namespace {

using namespace sound;

// Turns Czech text in code page 852 into a string of one-byte sound codes and answers questions
// about those codes. Pronounce drives the work: Sounds maps letters to codes with kWordEnd between
// words, then the j after i, syllabic r and l, voicing and the merging of doubled consonants are
// worked out on that string in this order. Later steps read what earlier ones left, so the order
// matters. The kPairs table serves both the voicing step and Voiceless, and IsNucleusSound decides
// what makes a syllable.
constexpr char kWordEnd = ' ';

// Lower case of the Czech capitals of code page 852 and of ASCII.
char Lowered(char ch) {
  // Matched by position with the string below, so a letter added to one needs its partner at the
  // same place in the other.
  constexpr std::string_view upper = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽÄÖÜÔĹĽŔ"_cp;
  constexpr std::string_view lower = "áčďéěíňóřšťúůýžäöüôĺľŕ"_cp;
  if (ch >= 'A' && ch <= 'Z') return static_cast<char>(ch - 'A' + 'a');
  const auto at = upper.find(ch);
  return at == std::string_view::npos ? ch : lower[at];
}

constexpr char kECaron = "ě"_cp[0], kIAcute = "í"_cp[0], kYAcute = "ý"_cp[0];

bool IsFrontI(char ch) { return ch == 'i' || ch == kIAcute || ch == kECaron; }

// The sound of one letter that is spoken alone; kOther for a byte that is
// no letter at all, so that it ends a word.
char LetterSound(char ch) {
  constexpr std::string_view letters = "áéíýóúůčďňřšťžäöüôĺľŕ"_cp;
  // ä and ö are heard as e, ü as i and ô as o; ĺ and ŕ go straight to the syllabic codes.
  constexpr std::string_view sounds = "AEIIOUUCDNWSTZeeioLlR";
  static_assert(letters.size() == sounds.size());
  if (ch >= 'a' && ch <= 'z') return ch == 'y' ? 'i' : ch;
  const auto at = letters.find(ch);
  if (at != std::string_view::npos) return sounds[at];
  if (ch == kECaron) return 'e';
  // A byte from 128 up without an entry stays in the word as kOther and later counts as a
  // consonant; a digit, hyphen or space becomes kWordEnd.
  return static_cast<unsigned char>(ch) >= 128 ? kOther : kWordEnd;
}

// The voicing pairs: voiced first.
constexpr std::array<std::pair<char, char>, 10> kPairs = {{
    {'b', 'p'}, {'d', 't'}, {kDCaron, kTCaron}, {'g', 'k'}, {'v', 'f'},
    {'z', 's'}, {kZCaron, kSCaron}, {'h', kCh}, {kDz, 'c'}, {kDzCaron, kCCaron},
}};

char VoicedPair(char s) {
  for (const auto& [voiced, voiceless] : kPairs)
    if (s == voiceless) return voiced;
  return s;
}

// m, n, l, r, j and ř are absent from kPairs, so they neither change a neighbour's voicing nor
// change themselves.
bool IsVoicedObstruent(char s) {
  for (const auto& pair : kPairs)
    if (s == pair.first) return true;
  return false;
}

bool IsVoicelessObstruent(char s) {
  for (const auto& pair : kPairs)
    if (s == pair.second) return true;
  return false;
}

bool IsConsonantSound(char s) { return s != kWordEnd && !IsNucleusSound(s); }

// Letters to sounds, words apart by kWordEnd; no assimilation yet.
std::string Sounds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = Lowered(text[i]);
    const char next = i + 1 < text.size() ? Lowered(text[i + 1]) : '\0';
    // The extra count skips letters that this sound has used up; the loop's own step passes the
    // current one.
    auto take = [&](char s, std::size_t extra = 0) {
      out += s;
      i += extra;
    };
    if (ch == 'c' && next == 'h') take(kCh, 1);
    else if (ch == 'd' && next == "ž"_cp[0]) take(kDzCaron, 1);
    else if ((ch == 'd' || ch == 't' || ch == 'n') && IsFrontI(next)) {
      // Before i or í just the soft consonant is written and the vowel follows on the next round.
      // An ě is used up here, its softness having gone into the consonant: dě gives De.
      out += ch == 'd' ? kDCaron : ch == 't' ? kTCaron : kNCaron;
      if (next == kECaron) take('e', 1);
    } else if (next == kECaron && (ch == 'b' || ch == 'p' || ch == 'v' || ch == 'f')) {
      out += ch;
      out += 'j';
      take('e', 1);
    } else if (next == kECaron && ch == 'm') {
      out += 'm';
      out += kNCaron;
      take('e', 1);
    } else if ((ch == 'o' || ch == 'a' || ch == 'e') && next == 'u') {
      take(ch == 'o' ? kOu : ch == 'a' ? kAu : kEu, 1);
    } else if (ch == 'x') {
      // The letter x must not reach LetterSound, which would return it unchanged, and 'x' is the
      // code of ch.
      out += 'k';
      out += 's';
    } else if (ch == 'w') {
      out += 'v';
    } else if (ch == 'q') {
      out += 'k';
      out += 'v';
    } else if (ch == kYAcute) {
      out += 'I';
    } else {
      out += LetterSound(ch);
    }
  }
  return out;
}

}  // namespace

std::string LowerCase(std::string_view cp852) {
  std::string lower(cp852);
  for (char& ch : lower) ch = Lowered(ch);
  return lower;
}

bool IsVowelSound(char s) {
  switch (s) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case kOu: case kAu: case kEu: return true;
    default: return false;
  }
}

bool IsNucleusSound(char s) { return IsVowelSound(s) || s == kSyllabicR || s == kSyllabicL; }

// Capitals also stand for consonants (C, D, S), so the long vowels have to be named one by one.
bool IsLongVowelSound(char s) { return s == 'A' || s == 'E' || s == 'I' || s == 'O' || s == 'U'; }

char Shortened(char s) { return IsLongVowelSound(s) ? static_cast<char>(s - 'A' + 'a') : s; }

char Voiceless(char s) {
  for (const auto& [voiced, voiceless] : kPairs)
    if (s == voiced) return voiceless;
  return s;
}

std::string Pronounce(std::string_view cp852) {
  std::string s = Sounds(cp852);
  // A j is heard between i and a vowel after it (historie: -ije, rádio: -ijo).
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if ((s[i] == 'i' || s[i] == 'I') && IsVowelSound(s[i + 1]) && s[i + 1] != 'i' && s[i + 1] != 'I')
      s.insert(++i, 1, 'j');
  // r and l after a consonant and before a consonant or the word's end.
  for (std::size_t i = 1; i < s.size(); ++i) {
    // Going left to right matters: in vrlý the r has already become a nucleus when the l is
    // reached, so the l has no consonant before it and stays plain.
    if (s[i] != 'r' && s[i] != 'l') continue;
    // A liquid beside a liquid is a consonant to it (vrlý: the r).
    const bool after = IsConsonantSound(s[i - 1]);
    const bool before = i + 1 == s.size() || !IsNucleusSound(s[i + 1]);
    if (after && before) s[i] = s[i] == 'r' ? kSyllabicR : kSyllabicL;
  }
  // Voicing from the end, so that a cluster follows its last consonant.
  for (std::size_t i = s.size(); i-- > 0;) {
    // In hvozd the final d becomes t, z before that t becomes s, and h before v is kept: hvost. In
    // kdo the k before d becomes g.
    const char next = i + 1 < s.size() ? s[i + 1] : kWordEnd;
    if (next == kWordEnd || IsVoicelessObstruent(next)) s[i] = Voiceless(s[i]);
    else if (IsVoicedObstruent(next) && next != 'v') s[i] = VoicedPair(s[i]);
  }
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == kWordEnd) continue;
    // Done after voicing, so that consonants made alike merge too: odtud becomes ottut, then otut.
    // Word ends are already dropped, so equal consonants that meet across two words also merge;
    // equal vowels stay two syllables.
    if (!out.empty() && out.back() == c && !IsNucleusSound(c)) continue;
    out += c;
  }
  return out;
}

std::string SoundText(std::string_view sounds) {
  std::string text;
  text.reserve(sounds.size() + 4);
  for (char s : sounds) {
    switch (s) {
      case kOu: text += "OU"; break;
      case kAu: text += "AU"; break;
      case kEu: text += "EU"; break;
      case kCh: text += "CH"; break;
      case kDz: text += "DZ"; break;
      case kDzCaron: text += "D"; text += "Ž"_cp; break;
      // Caught before the default, whose shift to a capital suits small letters alone.
      case kSyllabicR: text += 'R'; break;
      case kSyllabicL: text += 'L'; break;
      case kOther: text += '?'; break;
      default: {
        constexpr std::string_view codes = "AEIOUCDNWSTZ";
        constexpr std::string_view shown = "ÁÉÍÓÚČĎŇŘŠŤŽ"_cp;
        const auto at = codes.find(s);
        if (at != std::string_view::npos) text += shown[at];
        else text += static_cast<char>(s - 'a' + 'A');
      }
    }
  }
  return text;
}

int CountNuclei(std::string_view sounds) {
  int count = 0;
  for (char s : sounds) count += IsNucleusSound(s);
  return count;
}

}  // namespace rhyme
