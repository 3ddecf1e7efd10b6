// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/text_field.hpp"

#include "console/console.hpp"

namespace console {

// A key code is first turned into a character or nothing, and the field then changes by at most
// one character. Pasted codes are tested first, because their marker must be stripped before the
// range check.
std::optional<char> CharacterOfKey(KeyCode key) {
  if (platform::IsPastedText(key)) {
    const auto byte = static_cast<unsigned char>(key & 0xFF);
    if (byte < 32 || byte == 127) return std::nullopt;
    return static_cast<char>(byte);
  }
  if (key == 0 || key > 255) return std::nullopt;
  return static_cast<char>(key);
}

void EditTextField(std::string& text, std::size_t capacity, KeyCode key, bool (*refused)(char)) {
  if (key == kBackspace) {
    if (!text.empty()) text.pop_back();
    return;
  }
  const auto character = CharacterOfKey(key);
  // The order matters: the character must exist before the filter, if there is one, can look at
  // it.
  if (!character || text.size() >= capacity || (refused && refused(*character))) return;
  text += *character;
}

}  // namespace console
