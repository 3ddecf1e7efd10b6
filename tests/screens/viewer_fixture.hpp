// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Tests that open the viewer: a fresh console and page, the small window,
// and a tick that shows the buffer as the clock would.

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "pages/text_page.hpp"
#include "support/fake_platform.hpp"

class ViewerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsoleState();
    pages::ClearTextPage();
    pages::ViewerLarge = false;
    previousTick_ = platform::InstallTickHandler([] { console::FlushScreen(); });
  }
  void TearDown() override { platform::InstallTickHandler(previousTick_); }

  platform::FakePlatform fake_;

 private:
  platform::TickHandler previousTick_ = nullptr;
};
