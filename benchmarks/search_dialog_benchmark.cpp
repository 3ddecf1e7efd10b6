// SPDX-License-Identifier: GPL-2.0-or-later
// The interactive path: from the Enter that confirms a word in the search
// dialog to the first frame of the result viewer, through the fake
// platform, over the shipped dictionary (the current directory).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string_view>

#include "console/console.hpp"
#include "screens/help_file.hpp"
#include "pages/text_page.hpp"
#include "support/fake_platform.hpp"
#include "screens/search_dialog.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the Enter is read and when the viewer, its first frame
// shown, first waits for a key.
class TimedPlatform : public platform::FakePlatform {
 public:
  platform::KeyCode ReadKey() override {
    const Clock::time_point now = Clock::now();
    if (afterEnter_ && !shown_) {
      shown_ = true;
      firstFrame = now;
    }
    const platform::KeyCode key = FakePlatform::ReadKey();
    if (key == console::kEnter) {
      afterEnter_ = true;
      enter = Clock::now();
    }
    return key;
  }
  void Reset() {
    afterEnter_ = shown_ = false;
    display.frames.clear();
  }
  Clock::time_point enter, firstFrame;

 private:
  bool afterEnter_ = false, shown_ = false;
};

void EnterToFirstFrame(benchmark::State& bench, std::string_view word, int letters) {
  TimedPlatform fake;
  console::ResetConsoleState();
  console::DialogHandlers[0] = pages::ShowHelp;
  const platform::TickHandler previous = platform::InstallTickHandler([] { console::FlushScreen(); });
  for (auto _ : bench) {
    fake.Reset();
    fake.TypeText(word);
    // The letter count sits on the options: Tab there, + to raise it.
    if (letters > 1) fake.Type({console::kTab});
    for (int i = 1; i < letters; ++i) fake.Type({'+'});
    // Enter searches; Esc closes the viewer, Esc the dialog.
    fake.Type({console::kEnter, console::kEsc, console::kEsc});
    search::SearchDialog();
    bench.SetIterationTime(std::chrono::duration<double>(fake.firstFrame - fake.enter).count());
  }
  bench.counters["lines"] = pages::PageLineCount;
  platform::InstallTickHandler(previous);
}

// One search fills its page early, the other reads the whole dictionary.
BENCHMARK_CAPTURE(EnterToFirstFrame, fills_page_hrad_3, "hrad", 3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EnterToFirstFrame, whole_dictionary_xyzzyq_5, "xyzzyq", 5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
