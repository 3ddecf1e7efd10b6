// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's keys: a key's character code when it has one, else 256
// plus its scan code. The terminal decodes into these and every key loop
// compares with them.

#include <cstdint>

namespace platform {

using KeyCode = std::uint16_t;

inline constexpr KeyCode kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32, kPlus = 43, kMinus = 45;
inline constexpr KeyCode kShiftTab = 271;
inline constexpr KeyCode kF1 = 315, kF5 = 319, kF10 = 324;  // F1..F10 are 315..324
inline constexpr KeyCode kHome = 327, kUp = 328, kPageUp = 329, kLeft = 331, kRight = 333, kEnd = 335,
                         kDown = 336, kPageDown = 337, kInsert = 338, kDelete = 339;

}  // namespace platform
