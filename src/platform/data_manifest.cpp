// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/data_manifest.hpp"

#include <nettle/sha2.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "platform/files.hpp"

namespace platform {

namespace {

// Parses manifest text and computes SHA-256 digests in the form the manifest holds them, so the
// two can be compared as plain strings. Parsing goes line by line: two heading lines, then one
// shipped file per line, its fields checked before it joins the list. The first bad line ends it
// with nothing, so a caller never sees half a manifest. Digests of memory and of files end in the
// same hex conversion.
constexpr std::string_view kFirstLine = "rymbar data manifest 1";

// The high half comes first and a small byte keeps its zero: 165 gives "a5", 5 gives "05", so the
// result always has 64 characters.
std::string Hex(const std::uint8_t* digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < SHA256_DIGEST_SIZE; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

bool IsHexDigest(std::string_view text) {
  return text.size() == 2 * SHA256_DIGEST_SIZE &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A path inside the data folder, in the form the build writes it.
bool IsInsidePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  // With `<=` a trailing slash shows: for "a/" the second turn starts at 2, the size, finds an
  // empty part and refuses the path.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return path.find('\0') == std::string_view::npos;
}

}  // namespace

// The result points into `files`, so it holds only until that vector changes.
const ShippedFile* DataManifest::Find(std::string_view path) const {
  for (const ShippedFile& file : files)
    if (file.path == path) return &file;
  return nullptr;
}

std::optional<DataManifest> ParseDataManifest(std::string_view text) {
  DataManifest manifest;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    ++lineNumber;
    if (lineNumber == 1) {
      if (line != kFirstLine) return std::nullopt;
      continue;
    }
    if (lineNumber == 2) {
      if (!line.starts_with("version ") || line.size() == 8) return std::nullopt;
      manifest.version = line.substr(8);
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::size_t second = space == std::string_view::npos ? space : line.find(' ', space + 1);
    if (second == std::string_view::npos) return std::nullopt;
    ShippedFile file;
    file.sha256 = line.substr(0, space);
    const std::string_view size = line.substr(space + 1, second - space - 1);
    // The path is all that follows the second space, so it may hold spaces itself.
    file.path = line.substr(second + 1);
    // A number too large for 64 bits fails here; "12x" parses as 12 but leaves `rest` short of the
    // end, which the check below refuses.
    const auto [rest, failed] = std::from_chars(size.data(), size.data() + size.size(), file.size);
    // Only the form the build writes: no sign, no leading zero.
    if (!IsHexDigest(file.sha256) || failed != std::errc() || rest != size.data() + size.size() || size.empty() ||
        (size.size() > 1 && size.front() == '0') ||
        !IsInsidePath(file.path) || manifest.Find(file.path))
      return std::nullopt;
    manifest.files.push_back(std::move(file));
  }
  if (lineNumber < 2) return std::nullopt;
  return manifest;
}

std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  return Hex(digest);
}

std::optional<std::string> FileSha256(const std::string& path, std::optional<std::uint64_t> length) {
  const int fd = OpenForReading(path);
  if (fd < 0) return std::nullopt;
  sha256_ctx context;
  sha256_init(&context);
  // Without a length the limit is too large to matter. With 70000, the first read asks for 65536
  // bytes and, if it gets them, the next for 4464.
  std::uint64_t left = length.value_or(UINT64_MAX);
  static thread_local char chunk[1 << 16];
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::read(fd, chunk, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, left)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    sha256_update(&context, static_cast<std::size_t>(n), reinterpret_cast<const std::uint8_t*>(chunk));
    left -= static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  // Bytes still wanted mean the file ended before `length`; without a length that is the normal
  // end.
  if (!ok || (length && left > 0)) return std::nullopt;
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  return Hex(digest);
}

}  // namespace platform
