// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one rule by which every text field of the program takes a key.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace console {

using platform::KeyCode;

// The character a key adds to a text field: a typed character (codes
// 1-255, after MapCzechKey) or a pasted one as it is, control codes
// excepted. Keys without a character of their own (function and cursor
// keys, Home, End, Page Up and Down, Insert, Delete, Shift+Tab, Alt
// combinations: codes from 256 up) and 0, which LastKey holds after a
// function key's handler, add nothing.
std::optional<char> CharacterOfKey(KeyCode key);

// Applies a key to a text field of at most `capacity` characters:
// Backspace takes the last character off, a key with a character appends
// it while there is room (and `refused` does not turn it away), any other
// key changes nothing. The field's own keys (Enter, Esc, Tab, ...) are the
// caller's to take first.
void EditTextField(std::string& text, std::size_t capacity, KeyCode key,
                   bool (*refused)(char) = nullptr);

}  // namespace console
