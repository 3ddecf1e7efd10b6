// SPDX-License-Identifier: GPL-2.0-or-later
// The manifest of the shipped data on any bytes (the user's data directory
// keeps a copy, which anyone may edit): a text that is taken names only
// paths inside the data folder, each once, and reads back the same when
// written out again as the build writes it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/data_manifest.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto manifest = platform::ParseDataManifest(text);
  if (!manifest) return 0;
  std::string written = "rymbar data manifest 1\nversion " + manifest->version + "\n";
  for (const platform::ShippedFile& file : manifest->files) {
    Check(!file.path.empty() && file.path.front() != '/');
    Check(("/" + file.path + "/").find("/../") == std::string::npos);
    Check(("/" + file.path + "/").find("//") == std::string::npos);
    Check(manifest->Find(file.path) == &file);
    Check(file.sha256.size() == 64);
    written += file.sha256 + " " + std::to_string(file.size) + " " + file.path + "\n";
  }
  Check(written == text);
  return 0;
}
