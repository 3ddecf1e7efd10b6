// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/fake_platform.hpp"

#include "platform/cp852.hpp"
#include "platform/terminal_keys.hpp"

namespace platform {

// Runs the program against a queue of scripted keys and keeps what the display showed. The
// constructor binds this object as the platform and the destructor unbinds it, so only one should
// live at a time. ReadKey takes keys off the queue and notes the frame count, by which ScreenAtKey
// later finds the screen.
FakePlatform::FakePlatform() { BindPlatform(&platform); }
FakePlatform::~FakePlatform() { BindPlatform(nullptr); }

void FakePlatform::Type(std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) script_.push_back({key, false});
}

void FakePlatform::TypeText(std::string_view utf8) {
  auto text = Utf8ToCp852(utf8);
  if (!text) throw std::invalid_argument("not a code page 852 text");
  // Codes above 127 would turn negative where char is signed, hence the cast.
  for (char ch : *text) script_.push_back({static_cast<unsigned char>(ch), false});
}

void FakePlatform::TypeAhead(KeyCode key) { script_.push_back({key, true}); }

void FakePlatform::TypeBurst(std::initializer_list<KeyCode> keys) {
  bool first = true;
  for (KeyCode key : keys) {
    script_.push_back({key, !first, !first});
    first = false;
  }
}

void FakePlatform::Paste(std::string_view utf8) {
  // Any two codes serve as the marks: the decoder only tells them apart.
  constexpr PasteMarks kMarks{-2, -3};
  KeyDecoder decoder(kMarks);
  std::deque<KeyCode> keys;
  decoder.Take(true, static_cast<std::uint32_t>(kMarks.begin), keys);
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto c = DecodeUtf8(utf8, pos);
    if (!c) throw std::invalid_argument("not UTF-8");
    decoder.Take(false, *c, keys);
  }
  decoder.Take(true, static_cast<std::uint32_t>(kMarks.end), keys);
  // Queued only once the whole text is decoded, so invalid text leaves the script unchanged.
  for (KeyCode key : keys) script_.push_back({key, false});
}

bool FakePlatform::KeyPressed() {
  RunTick();
  return !script_.empty() && script_.front().waiting;
}

// The next key of a burst is seen by KeyPressed but not reported here.
bool FakePlatform::KeyLeftOver() {
  RunTick();
  return !script_.empty() && script_.front().waiting && !script_.front().withPrevious;
}

KeyCode FakePlatform::ReadKey() {
  // Waiting for a key takes time: one tick passes, so the clock draws
  // and the screen is flushed before the key arrives.
  RunTick();
  // Noted before the check for an empty script, so the request that ends the script counts in
  // KeysRead too.
  framesAtKey_.push_back(display.frames.size());
  if (script_.empty()) throw ScriptEnded();
  KeyCode key = script_.front().key;
  script_.pop_front();
  return key;
}

const ScreenImage& FakePlatform::ScreenAtKey(std::size_t index) const {
  std::size_t frames = framesAtKey_.at(index);
  if (frames == 0) throw std::out_of_range("nothing was shown before that key");
  // A count of 3 means that frame index 2 was the latest one shown.
  return display.frames.at(frames - 1);
}

const ScreenImage& FakePlatform::LastFrame() const {
  if (display.frames.empty()) throw std::out_of_range("nothing was shown");
  return display.frames.back();
}

std::string RowText(const ScreenImage& image, int row) { return TextAt(image, 1, row, kScreenColumns); }

std::string TextAt(const ScreenImage& image, int column, int row, int count) {
  std::string text;
  for (int x = column; x < column + count && x <= kScreenColumns; ++x)
    AppendUtf8(text, Cp852Glyph(CellAt(image, x, row).character));
  return text;
}

// Columns and rows start at 1, so (72, 1) is index 71. A column past the edge yields a cell of the
// next row, which is why TextAt stops at the last column.
const Cell& CellAt(const ScreenImage& image, int column, int row) {
  return image.at((row - 1) * kScreenColumns + (column - 1));
}

}  // namespace platform
