// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the shipped data of an installed copy holds, as the build wrote it
// into the data folder: the version, and of each shipped file its path
// (relative, "/" between folders), size and SHA-256. The user's data
// directory keeps a copy of the manifest it was last filled from, so a
// later start can tell which of its files are still as shipped.
//
//   rymbar data manifest 1
//   version 1.0.0
//   <sha256 in lower-case hex> <size> <path>
//   ...

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The manifest in the installed data folder, and its copy in the user's.
inline constexpr char kShippedManifest[] = "manifest.txt";
inline constexpr char kFilledFromManifest[] = ".filled-from.txt";

struct ShippedFile {
  std::string path;
  std::uint64_t size = 0;
  std::string sha256;
};

struct DataManifest {
  std::string version;
  std::vector<ShippedFile> files;
  const ShippedFile* Find(std::string_view path) const;
};

// Nothing for text that is not a manifest: a path that is absolute, empty
// or climbs out with "..", or a malformed line, spoils the whole of it.
std::optional<DataManifest> ParseDataManifest(std::string_view text);

// The SHA-256 of bytes, and of a regular file's first `length` bytes (the
// whole file when none), in lower-case hex; nothing when the file cannot
// be read or is shorter.
std::string Sha256Hex(std::string_view bytes);
std::optional<std::string> FileSha256(const std::string& path,
                                      std::optional<std::uint64_t> length = std::nullopt);

}  // namespace platform
