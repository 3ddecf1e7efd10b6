// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sorting more records than memory should hold. Records go into a buffer
// of a fixed size; a full buffer is sorted and written to a temporary
// file as one sorted run, and the runs are merged when every record is
// in. Memory stays within the buffer (and one read buffer a run while
// merging) whatever the number of records; disk holds them once, twice
// during a merge pass.
//
// A record is a key and a payload, both any bytes. Records come out in
// the order of their keys, compared as unsigned bytes with a shorter key
// first on a common start (memcmp order, as std::string compares); records
// with equal keys come out in the order they were added. An order of
// several fields is one key: fixed-width big-endian numbers (inverted for
// a descending field), and a field of varying length closed by a byte
// that cannot occur in it or led by its length.
//
// Temporary files are made in $TMPDIR (else /tmp) and have no name from
// the moment they exist, so nothing is left behind on any way out, a kill
// included. A temporary file that cannot be made, written or read back
// throws SpillError; a buffer that cannot be had throws std::bad_alloc.
// Neither leaves a file behind.
//
// One object sorts once, on one thread: Add any number of records, then
// Merge once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace find {

// What went wrong with a temporary file, in one line ("cannot write a
// temporary file in /tmp: No space left on device").
class SpillError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SpillLimits {
  // The buffer: record bytes and their index together.
  std::size_t MemoryBytes = std::size_t{32} << 20;
  // How many runs one merge pass reads at once (at least 2); more runs are
  // first merged in passes of this many into longer runs.
  std::size_t FanIn = 16;
  // Only the first Keep records of the order are wanted: a run holds at
  // most Keep records, and while Keep of them fit in half the buffer, a
  // full buffer keeps its first Keep records instead of being spilled.
  std::size_t Keep = std::numeric_limits<std::size_t>::max();
};

class SpilledRuns {
 public:
  explicit SpilledRuns(SpillLimits limits = {});
  ~SpilledRuns();
  SpilledRuns(const SpilledRuns&) = delete;
  SpilledRuns& operator=(const SpilledRuns&) = delete;

  void Add(std::string_view key, std::string_view payload);
  // False when a record of this key, added now, could not be among the
  // first Keep (so Add would drop it): the caller may spare making it.
  bool Wants(std::string_view key) const;

  // Hands the records on in order, at most Keep of them, until `each`
  // returns false. Only once; nothing may be added afterwards. The views
  // are valid during the call only.
  using Visit = std::function<bool(std::string_view key, std::string_view payload)>;
  void Merge(const Visit& each);

  // How many runs went to disk so far (none while everything fits).
  std::size_t SpilledRunCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace find
