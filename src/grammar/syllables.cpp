// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/syllables.hpp"

#include "grammar/czech_letters.hpp"
#include "platform/cp852.hpp"

namespace grammar {

namespace {

// Counts the syllables of a form in one pass, adding one for each nucleus. SoundOf sorts each byte
// into a class, and CountSyllables decides from that class and the bytes on either side, which
// works because code page 852 holds a letter in one byte.
enum class Sound { Vowel, Consonant, Liquid, Other };

constexpr std::string_view kCzechConsonants = "čďňřšťžČĎŇŘŠŤŽ"_cp;

Sound SoundOf(char ch) {
  // Vowels and liquids go first, as the ASCII range below would take them for consonants.
  if (IsVowelLetter(ch)) return Sound::Vowel;
  if (ch == 'r' || ch == 'R' || ch == 'l' || ch == 'L') return Sound::Liquid;
  const bool ascii = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  if (ascii || kCzechConsonants.find(ch) != std::string_view::npos) return Sound::Consonant;
  return Sound::Other;
}

bool JoinsPrevious(char previous, char ch) {
  const bool u = ch == 'u' || ch == 'U';
  const bool opens = previous == 'o' || previous == 'a' || previous == 'e' || previous == 'O' ||
                     previous == 'A' || previous == 'E';
  return u && opens;
}

}  // namespace

int CountSyllables(std::string_view form) {
  int count = 0;
  // A liquid next to a liquid is a consonant to it (vrlý: r between v and l).
  auto consonant = [&](std::size_t i) {
    // Past the end there is no consonant, so callers may ask for i + 1 freely.
    if (i >= form.size()) return false;
    const Sound s = SoundOf(form[i]);
    return s == Sound::Consonant || s == Sound::Liquid;
  };
  for (std::size_t i = 0; i < form.size(); ++i) {
    switch (SoundOf(form[i])) {
      case Sound::Vowel:
        if (i == 0 || !JoinsPrevious(form[i - 1], form[i])) ++count;
        break;
      case Sound::Liquid: {
        if (i == 0 || !consonant(i - 1)) break;
        const bool wordEnds = i + 1 == form.size() || SoundOf(form[i + 1]) == Sound::Other;
        // In "prst" r has p before and s after, so it counts; the first r of "bratr" is followed
        // by a vowel and does not.
        if (wordEnds || consonant(i + 1)) ++count;
        break;
      }
      default: break;
    }
  }
  return count;
}

}  // namespace grammar
