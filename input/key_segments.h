// The segments of a key script, and how a script holds them: packed, so that a script of the
// largest size a run takes stays within a few times that size in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform_error.h"

namespace kelvane {

// How and where a recorded game ended. It stands after the last thing the game took before
// its end: a key, a look without a key, a reading of the clock, or (in a race) a look at the
// keyboard or the beginning of a pass. Without `waits` the game ended right there; with it,
// during its (waits + 1)-th call to wait, take events or ask for a key after that place.
struct RecordingEnd {
  ExitReason reason = ExitReason::kGameOver;
  int status = 0;
  std::optional<int> waits;
  bool operator==(const RecordingEnd&) const = default;
};

// A run of keys typed the same way: one at a time on request (no pass), or all at once when
// the race pass with the race clock at `pass` begins, or (with `poll`) just before the game's
// poll-th look at the keyboard buffer in that pass. A segment typed on request may begin by
// setting the time of day (`clock`, seconds since midnight) and by letting `skip` looks for a
// key that do not wait find none.
struct KeySegment {
  std::optional<int> pass;
  std::vector<std::string> keys;
  std::optional<int> poll = std::nullopt;
  std::optional<long> clock = std::nullopt;
  int skip = 0;
  // A recording's end, after the keys of this segment.
  std::optional<RecordingEnd> end = std::nullopt;
  bool operator==(const KeySegment&) const = default;
};

// The segments of a script in order, read as KeySegment values. The keys of all of them are
// packed in one string (keys::Pack: a byte for most keys), and each segment is a record of a
// few words, so that a script holds about as many bytes as its text has.
class KeySegments {
 public:
  KeySegments() = default;
  // A script made of these segments.
  KeySegments(const std::vector<KeySegment>& segments);  // NOLINT(google-explicit-constructor)
  KeySegments(std::initializer_list<KeySegment> segments);
  // The segments, unpacked.
  operator std::vector<KeySegment>() const;  // NOLINT(google-explicit-constructor)

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  KeySegment operator[](std::size_t index) const;
  KeySegment front() const { return (*this)[0]; }
  KeySegment back() const { return (*this)[size() - 1]; }
  void push_back(const KeySegment& segment);
  bool operator==(const KeySegments& other) const;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = KeySegment;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = KeySegment;
    const_iterator(const KeySegments& segments, std::size_t index)
        : segments_(&segments), index_(index) {}
    KeySegment operator*() const { return (*segments_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const KeySegments* segments_;
    std::size_t index_;
  };
  using iterator = const_iterator;
  using value_type = KeySegment;
  const_iterator begin() const { return {*this, 0}; }
  const_iterator end() const { return {*this, size()}; }

 private:
  friend class KeyScript;
  friend KeySegments ParseKeyScript(std::string_view script);

  // One segment: everything but its keys, which are packed in keys_ from the end of the one
  // before up to keysEnd, and its recording's end, which is kept in ends_.
  struct Record {
    std::int32_t pass = 0;
    std::int32_t poll = 0;
    std::int32_t clock = 0;  // seconds of the day
    std::int32_t skip = 0;
    std::uint32_t keysEnd = 0;
    std::uint8_t flags = 0;
    bool Has(std::uint8_t flag) const { return (flags & flag) != 0; }
    void Set(std::uint8_t flag, bool on) {
      flags = static_cast<std::uint8_t>(on ? flags | flag : flags & ~flag);
    }
  };
  static constexpr std::uint8_t kPass = 1;
  static constexpr std::uint8_t kPoll = 2;
  static constexpr std::uint8_t kClock = 4;
  static constexpr std::uint8_t kEnd = 8;

  std::size_t KeysBegin(std::size_t index) const {
    return index == 0 ? 0 : records_[index - 1].keysEnd;
  }
  // Adds a segment without keys, a key to the last segment, and its end.
  void AddSegment(const KeySegment& segment);
  void AddKey(const std::string& key);
  void SetLastEnd(const RecordingEnd& end);
  // The recording's end after segment `index`.
  std::optional<RecordingEnd> EndOf(std::size_t index) const;

  std::vector<Record> records_;
  std::string keys_;
  // The ends, by the segments they follow (a script holds at most one; a list of segments may
  // hold more).
  std::vector<std::pair<std::size_t, RecordingEnd>> ends_;
};

}  // namespace kelvane
