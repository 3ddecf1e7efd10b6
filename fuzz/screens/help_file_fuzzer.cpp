// SPDX-License-Identifier: GPL-2.0-or-later
// F1 on a help file of any bytes, in any help context, with a few viewer
// keys: the section reaches the page within its 100 lines and 80 columns,
// and the help leaves the context and the colours as it found them.

#include <cstdint>
#include <string_view>

#include "console/console.hpp"
#include "screens/help_file.hpp"
#include "pages/text_page.hpp"
#include "support/fake_platform.hpp"
#include "support/work_directory.hpp"

using fuzzing::Check;

// Input: the help context, three viewer keys, then the help file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::WorkDirectory dir;
  if (size < 4) return -1;
  static constexpr platform::KeyCode kViewerKeys[] = {console::kUp, console::kDown, console::kLeft,
                                                      console::kRight, console::kF5, 'x'};
  console::ResetConsoleState();
  pages::ClearTextPage();
  pages::ViewerLarge = false;
  platform::FakePlatform fake;
  for (std::size_t i = 1; i < 4; ++i) fake.Type({kViewerKeys[data[i] % std::size(kViewerKeys)]});
  fake.Type({console::kEsc});
  fuzzing::WriteFile(pages::kHelpFileName, std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4));

  const std::uint8_t context = data[0] % 11;
  console::HelpContext = context;
  console::SetFore(3);
  console::SetBack(5);
  const std::uint8_t attribute = console::CurrentAttr();
  pages::ShowHelp();
  Check(console::HelpContext == context, "the help context comes back");
  Check(console::CurrentAttr() == attribute, "the colours come back");
  Check(pages::PageLineCount <= pages::kPageLines, "at most 100 lines");
  Check(pages::PageMaxColumn < pages::kPageColumns, "at most 80 columns");
  return 0;
}
