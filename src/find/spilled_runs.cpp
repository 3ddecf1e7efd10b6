// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/spilled_runs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <utility>

namespace find {

namespace {

// A record on disk: its key's length and its payload's length as
// variable-length numbers (7 bits a byte, low first), then the two.
void PutLength(std::string& out, std::size_t length) {
  while (length >= 0x80) {
    out += static_cast<char>((length & 0x7F) | 0x80);
    length >>= 7;
  }
  out += static_cast<char>(length);
}

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

[[noreturn]] void Fail(const char* what, const std::string& dir, int error) {
  throw SpillError(std::string("cannot ") + what + " a temporary file in " + dir + ": " + std::strerror(error));
}

// A temporary file without a name: O_TMPFILE where the file system has it,
// else a fresh name removed at once. Closed by its owner.
class TempFile {
 public:
  TempFile() : dir_(TempDirectory()) {
    fd_ = ::open(dir_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      std::string name = dir_ + "/rymbar-sort-XXXXXX";
      fd_ = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd_ >= 0) ::unlink(name.c_str());
    }
    if (fd_ < 0) Fail("make", dir_, errno);
  }
  ~TempFile() { ::close(fd_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Appends; the file's size grows by the bytes.
  void Append(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(size_));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) Fail("write", dir_, written < 0 ? errno : ENOSPC);
      size_ += static_cast<std::size_t>(written);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  // Reads up to `size` bytes at `offset`; how many, 0 only at the end.
  std::size_t Read(char* into, std::size_t size, std::size_t offset) const {
    for (;;) {
      const ssize_t got = ::pread(fd_, into, size, static_cast<off_t>(offset));
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) Fail("read back", dir_, errno);
    }
  }
  std::size_t Size() const { return size_; }

 private:
  std::string dir_;
  int fd_ = -1;
  std::size_t size_ = 0;
};

// Writes runs into a file through a buffer of its own.
class RunWriter {
 public:
  explicit RunWriter(TempFile& file) : file_(file) {}
  void Put(std::string_view key, std::string_view payload) {
    PutLength(buffer_, key.size());
    PutLength(buffer_, payload.size());
    buffer_ += key;
    buffer_ += payload;
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  void Flush() {
    file_.Append(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kFlushBytes = 256 << 10;
  TempFile& file_;
  std::string buffer_;
};

struct Run {
  std::size_t Offset = 0, Bytes = 0;
};

// Reads one run's records back in order through a buffer of its own.
class RunReader {
 public:
  RunReader(const TempFile& file, Run run, std::size_t bufferBytes)
      : file_(file), next_(run.Offset), end_(run.Offset + run.Bytes), buffer_(bufferBytes) {}

  // The next record into Key and Payload; false at the run's end.
  bool Next() {
    if (at_ == filled_ && next_ == end_) return false;
    std::size_t keyLength = GetLength(), payloadLength = GetLength();
    GetBytes(Key, keyLength);
    GetBytes(Payload, payloadLength);
    return true;
  }

  std::string Key, Payload;

 private:
  bool Refill() {
    if (next_ == end_) return false;
    filled_ = file_.Read(buffer_.data(), std::min(buffer_.size(), end_ - next_), next_);
    if (filled_ == 0) throw SpillError("a temporary file ended early");
    next_ += filled_;
    at_ = 0;
    return true;
  }
  unsigned char GetByte() {
    if (at_ == filled_ && !Refill()) throw SpillError("a temporary file ended inside a record");
    return static_cast<unsigned char>(buffer_[at_++]);
  }
  std::size_t GetLength() {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
      const unsigned char byte = GetByte();
      length |= static_cast<std::size_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return length;
    }
  }
  void GetBytes(std::string& into, std::size_t length) {
    into.clear();
    while (into.size() < length) {
      if (at_ == filled_ && !Refill()) throw SpillError("a temporary file ended inside a record");
      const std::size_t take = std::min(length - into.size(), filled_ - at_);
      into.append(buffer_.data() + at_, take);
      at_ += take;
    }
  }

  const TempFile& file_;
  std::size_t next_, end_;
  std::vector<char> buffer_;
  std::size_t at_ = 0, filled_ = 0;
};

bool KeyBefore(std::string_view a, std::string_view b) { return a < b; }

// Merges the runs [first, last) of `from` in order, handing each record
// on until `each` returns false. A tie goes to the earlier run, whose
// records were all added before the later run's.
void MergeRuns(const TempFile& from, const std::vector<Run>& runs, std::size_t first, std::size_t last,
               std::size_t readBytes, const SpilledRuns::Visit& each) {
  std::vector<RunReader> readers;
  readers.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) readers.emplace_back(from, runs[i], readBytes);
  const auto later = [&](std::size_t a, std::size_t b) {
    if (readers[a].Key != readers[b].Key) return KeyBefore(readers[b].Key, readers[a].Key);
    return a > b;
  };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heap(later);
  for (std::size_t i = 0; i < readers.size(); ++i)
    if (readers[i].Next()) heap.push(i);
  while (!heap.empty()) {
    const std::size_t top = heap.top();
    heap.pop();
    if (!each(readers[top].Key, readers[top].Payload)) return;
    if (readers[top].Next()) heap.push(top);
  }
}

}  // namespace

struct SpilledRuns::State {
  struct Entry {
    std::size_t Offset;  // in the arena; also the order in which entries came
    std::uint32_t KeyBytes, PayloadBytes;
    // The key's first eight bytes big-endian, zeros past its end: keys whose
    // heads differ compare as their heads do, and most sorting stops there.
    std::uint64_t Head;
    std::string_view Key(const std::string& arena) const { return {arena.data() + Offset, KeyBytes}; }
    std::string_view Payload(const std::string& arena) const {
      return {arena.data() + Offset + KeyBytes, PayloadBytes};
    }
  };

  SpillLimits limits;
  // The buffer: the records' bytes one after another, and their index.
  // Both are reserved in full on the first record and never grow beyond.
  std::string arena;
  std::vector<Entry> entries;
  std::size_t arenaBytes = 0, maxEntries = 0;
  std::size_t cutAt = 0;  // the count at which a small Keep cuts the buffer
  std::string cutoff;     // no record at or after it is wanted, once haveCutoff
  bool haveCutoff = false;
  std::unique_ptr<TempFile> file;
  std::vector<Run> runs;
  bool merged = false;
  std::size_t spilledRuns = 0;

  explicit State(SpillLimits l) : limits(l) {
    limits.FanIn = std::max<std::size_t>(limits.FanIn, 2);
    // Three quarters for the bytes, a quarter for the index; a record
    // bigger than the arena still fits alone.
    arenaBytes = std::max<std::size_t>(limits.MemoryBytes / 4 * 3, 1);
    maxEntries = std::max<std::size_t>(limits.MemoryBytes / 4 / sizeof(Entry), 1);
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    cutAt = limits.Keep < (most - 1024) / 2 ? 2 * limits.Keep + 1024 : most;
  }

  bool Fits(std::size_t bytes) const {
    return entries.empty() || (entries.size() < maxEntries && arena.size() + bytes <= arenaBytes);
  }

  static std::uint64_t HeadOf(std::string_view key) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i)
      head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return head;
  }

  bool EntryBefore(const Entry& a, const Entry& b) const {
    if (a.Head != b.Head) return a.Head < b.Head;
    // Equal heads of keys no longer than a head: the shorter key first.
    if (a.KeyBytes <= 8 && b.KeyBytes <= 8) {
      if (a.KeyBytes != b.KeyBytes) return a.KeyBytes < b.KeyBytes;
      return a.Offset < b.Offset;
    }
    const std::string_view x = a.Key(arena), y = b.Key(arena);
    if (x != y) return KeyBefore(x, y);
    return a.Offset < b.Offset;
  }

  // Sorts the buffer; ties keep the order of arrival, which is the order
  // of the arena offsets.
  void SortBuffer() {
    std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) { return EntryBefore(a, b); });
  }

  // Keeps only the first Keep records, when they take at most half the
  // buffer; false (the buffer still whole, in another order) otherwise.
  bool KeepFirst() {
    const std::size_t keep = limits.Keep;
    if (keep >= entries.size() || keep > maxEntries / 2) return false;
    const auto last = entries.begin() + static_cast<std::ptrdiff_t>(keep);
    std::nth_element(entries.begin(), last, entries.end(),
                     [this](const Entry& a, const Entry& b) { return EntryBefore(a, b); });
    std::size_t keptBytes = 0;
    for (auto entry = entries.begin(); entry != last; ++entry) keptBytes += entry->KeyBytes + entry->PayloadBytes;
    if (keptBytes > arenaBytes / 2) return false;
    // Moved down in the order they came, so that the offsets still tell it
    // and no record is overwritten before it is moved.
    std::sort(entries.begin(), last, [](const Entry& a, const Entry& b) { return a.Offset < b.Offset; });
    std::size_t to = 0;
    for (auto entry = entries.begin(); entry != last; ++entry) {
      const std::size_t bytes = entry->KeyBytes + entry->PayloadBytes;
      if (entry->Offset != to) std::memmove(arena.data() + to, arena.data() + entry->Offset, bytes);
      entry->Offset = to;
      to += bytes;
    }
    entries.erase(last, entries.end());
    arena.resize(to);
    // Keep records came before any later one and sort no later than the
    // greatest of them, so a later record sorting at or after it is never
    // among the first Keep.
    std::string_view greatest;
    for (const Entry& entry : entries) greatest = std::max(greatest, entry.Key(arena));
    cutoff.assign(greatest);
    haveCutoff = true;
    return true;
  }

  // Makes room in a full buffer: keeps the first Keep records, or writes
  // the buffer out as a run.
  void MakeRoom() {
    if (KeepFirst()) return;
    SortBuffer();
    Spill(std::min(limits.Keep, entries.size()));
  }

  void Spill(std::size_t count) {
    if (!file) file = std::make_unique<TempFile>();
    Run run{file->Size(), 0};
    RunWriter writer(*file);
    for (std::size_t i = 0; i < count; ++i) writer.Put(entries[i].Key(arena), entries[i].Payload(arena));
    writer.Flush();
    run.Bytes = file->Size() - run.Offset;
    runs.push_back(run);
    ++spilledRuns;
    entries.clear();
    arena.clear();
  }

  // The read buffer of each run in a merge, within the memory given.
  std::size_t ReadBytes() const {
    return std::clamp<std::size_t>(limits.MemoryBytes / (limits.FanIn + 1), 64, std::size_t{256} << 10);
  }

  // Merges runs in passes until at most FanIn are left.
  void ShortenRuns() {
    while (runs.size() > limits.FanIn) {
      auto longer = std::make_unique<TempFile>();
      std::vector<Run> merged;
      for (std::size_t first = 0; first < runs.size(); first += limits.FanIn) {
        const std::size_t last = std::min(first + limits.FanIn, runs.size());
        Run run{longer->Size(), 0};
        RunWriter writer(*longer);
        std::size_t count = 0;
        MergeRuns(*file, runs, first, last, ReadBytes(), [&](std::string_view key, std::string_view payload) {
          writer.Put(key, payload);
          return ++count < limits.Keep;
        });
        writer.Flush();
        run.Bytes = longer->Size() - run.Offset;
        merged.push_back(run);
      }
      file = std::move(longer);
      runs = std::move(merged);
    }
  }
};

SpilledRuns::SpilledRuns(SpillLimits limits) : state_(std::make_unique<State>(limits)) {}

SpilledRuns::~SpilledRuns() = default;

bool SpilledRuns::Wants(std::string_view key) const {
  const State& s = *state_;
  return s.limits.Keep > 0 && (!s.haveCutoff || KeyBefore(key, s.cutoff));
}

void SpilledRuns::Add(std::string_view key, std::string_view payload) {
  State& s = *state_;
  if (!Wants(key)) return;
  const std::size_t bytes = key.size() + payload.size();
  if (!s.Fits(bytes)) s.MakeRoom();
  if (!s.Fits(bytes)) {
    s.SortBuffer();
    s.Spill(std::min(s.limits.Keep, s.entries.size()));
  }
  if (s.arena.capacity() < s.arenaBytes) s.arena.reserve(std::max(s.arenaBytes, bytes));
  if (s.entries.capacity() < s.maxEntries) s.entries.reserve(s.maxEntries);
  const std::size_t offset = s.arena.size();
  s.arena += key;
  s.arena += payload;
  s.entries.push_back({offset, static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(payload.size()),
                       State::HeadOf(key)});
  // A small Keep: cut the buffer long before it is full, which keeps the
  // records in the cache and each cut cheap; once a cut fails, only a
  // full buffer is cut or spilled.
  if (s.entries.size() >= s.cutAt && !s.KeepFirst()) s.cutAt = std::numeric_limits<std::size_t>::max();
}

void SpilledRuns::Merge(const Visit& each) {
  State& s = *state_;
  if (s.merged) return;
  s.merged = true;
  std::size_t handed = 0;
  const auto counted = [&](std::string_view key, std::string_view payload) {
    return handed < s.limits.Keep && each(key, payload) && ++handed < s.limits.Keep;
  };
  if (s.runs.empty()) {
    s.SortBuffer();
    for (const State::Entry& entry : s.entries)
      if (!counted(entry.Key(s.arena), entry.Payload(s.arena))) break;
  } else {
    s.SortBuffer();
    s.Spill(std::min(s.limits.Keep, s.entries.size()));
    std::string().swap(s.arena);
    std::vector<State::Entry>().swap(s.entries);
    s.ShortenRuns();
    MergeRuns(*s.file, s.runs, 0, s.runs.size(), s.ReadBytes(), counted);
  }
  s.file.reset();
  s.runs.clear();
  std::string().swap(s.arena);
  std::vector<State::Entry>().swap(s.entries);
}

std::size_t SpilledRuns::SpilledRunCount() const { return state_->spilledRuns; }

}  // namespace find
