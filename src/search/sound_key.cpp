// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/sound_key.hpp"

#include "grammar/written_form.hpp"
#include "search/rhyme_key.hpp"

namespace search {

namespace {

// Digits, spaces and punctuation end a word; bytes of 128 and above that
// the rhyme key keeps (ä, ö, ...) are letters.
bool IsLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || ch == kSoundCh || static_cast<unsigned char>(ch) >= 128;
}

bool IsVoiceless(char ch) {
  return ch == 'P' || ch == 'T' || ch == 'K' || ch == kSoundCh || ch == 'S' || ch == 'C' || ch == 'F';
}

// The voiceless pair of a voiced consonant; 0 for every other letter.
char VoicelessPair(char ch) {
  switch (ch) {
    case 'B': return 'P';
    case 'D': return 'T';
    case 'G': return 'K';
    case 'H': return kSoundCh;
    case 'V': return 'F';
    case 'Z': return 'S';
    default: return 0;
  }
}

}  // namespace

void MakeSoundKey(std::string_view text, std::string& key) {
  key.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = RhymeKeyChar(text[i]);
    if (ch == 'Y') ch = 'I';
    if (ch == 'C' && i + 1 < text.size() && RhymeKeyChar(text[i + 1]) == 'H') {
      ch = kSoundCh;
      ++i;
    }
    key += ch;
  }
  // Devoicing runs from the end, so each consonant sees its follower as spoken.
  for (std::size_t i = key.size(); i-- > 0;) {
    const char pair = VoicelessPair(key[i]);
    if (!pair) continue;
    const bool wordEnds = i + 1 == key.size() || !IsLetter(key[i + 1]);
    if (wordEnds || IsVoiceless(key[i + 1])) key[i] = pair;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char ch = key[i];
    if (kept > 0 && key[kept - 1] == ch && IsLetter(ch) && !IsVowelKey(ch)) continue;
    key[kept++] = ch;
  }
  key.resize(kept);
}

std::string MakeSoundKey(std::string_view text) {
  std::string key;
  MakeSoundKey(text, key);
  return key;
}

void MakeFormSoundKey(std::string_view stem, std::string_view ending, std::string& key) {
  MakeSoundKey(grammar::WrittenForm(stem, ending), key);
}

std::string SoundKeyText(std::string_view key) {
  std::string text;
  text.reserve(key.size() + 2);
  for (char ch : key) {
    if (ch == kSoundCh) text += "CH";
    else text += ch;
  }
  return text;
}

}  // namespace search
