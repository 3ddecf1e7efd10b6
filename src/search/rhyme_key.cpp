// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/rhyme_key.hpp"

namespace search {

std::string MakeRhymeKey(std::string_view text) {
  std::string key(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) key[i] = RhymeKeyChar(text[i]);
  return key;
}

// Resizing within the room key already has allocates nothing, so one string can serve form after
// form; its old content is overwritten.
void MakeRhymeKey(std::string_view text, std::string& key) {
  key.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) key[i] = RhymeKeyChar(text[i]);
}

}  // namespace search
