// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The shipped data directory, loaded once for the tests that measure it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "find/find_data.hpp"

namespace find {

inline const FindData& ShippedData() {
  static const FindData data = [] {
    std::string error;
    std::optional<FindData> loaded = LoadFindData(RYMBAR_SOURCE_DIR "/data", error);
    EXPECT_TRUE(loaded) << error;
    return loaded ? std::move(*loaded) : FindData{};
  }();
  return data;
}

}  // namespace find
