// SPDX-License-Identifier: GPL-2.0-or-later
// The code page 852 / UTF-8 conversions on any bytes: each direction
// undoes the other, and what is shown on a terminal holds no control byte.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp852.hpp"

namespace {

bool IsUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();)
    if (!platform::DecodeUtf8(text, pos)) return false;
  return true;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = platform::Cp852ToUtf8(bytes);
  Check(IsUtf8(utf8));
  Check(platform::Utf8ToCp852(utf8) == std::string(bytes));

  const std::string shown = platform::Cp852ToScreenUtf8(bytes);
  Check(IsUtf8(shown));
  for (unsigned char c : shown) Check(c >= 32 && c != 127);

  // Any bytes meant as UTF-8 print safely, and valid UTF-8 without
  // control codes prints as it is.
  const std::string shownUtf8 = platform::Utf8ToScreenUtf8(bytes);
  Check(IsUtf8(shownUtf8));
  for (unsigned char c : shownUtf8) Check(c >= 32 && c != 127);
  bool plain = IsUtf8(bytes);
  for (std::size_t pos = 0; plain && pos < bytes.size();) {
    const char32_t c = *platform::DecodeUtf8(bytes, pos);
    plain = c >= 32 && !(c >= 127 && c < 0xA0);
  }
  if (plain) Check(shownUtf8 == bytes);

  const auto decoded = platform::Utf8ToCp852(bytes);
  if (decoded) Check(platform::Cp852ToUtf8(*decoded) == bytes);
  if (decoded) Check(IsUtf8(bytes));

  std::string line(bytes);
  platform::LineToCp852(line);
  if (platform::ReadsAsUtf8(bytes)) {
    Check(decoded && line == *decoded && platform::IsNonAsciiUtf8(bytes));
  } else {
    Check(line == bytes);
  }
  return 0;
}
