/*
 * Packs segments into fixed-size records, one shared string of keys and a short list of ends, and
 * unpacks them again on demand. Building goes strictly at the back: AddSegment opens a record, and
 * AddKey and SetLastEnd extend the last one. Readers get fresh KeySegment values, so changing one
 * does not change the script.
 */
#include "input/key_segments.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/keyboard.h"

namespace kelvane {

namespace {

std::int32_t Narrow(long value, const char* what) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw std::out_of_range(std::string("a key script's ") + what + " out of range");
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

KeySegments::KeySegments(const std::vector<KeySegment>& segments) {
  for (const KeySegment& segment : segments) push_back(segment);
}

KeySegments::KeySegments(std::initializer_list<KeySegment> segments) {
  for (const KeySegment& segment : segments) push_back(segment);
}

KeySegments::operator std::vector<KeySegment>() const {
  std::vector<KeySegment> segments;
  segments.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) segments.push_back((*this)[i]);
  return segments;
}

// Does not check the index, which must be below size(). The keys run from the end of the segment
// before to keysEnd, with Unpack moving the position along.
KeySegment KeySegments::operator[](std::size_t index) const {
  const Record& r = records_[index];
  KeySegment segment;
  if (r.Has(kPass)) segment.pass = r.pass;
  if (r.Has(kPoll)) segment.poll = r.poll;
  if (r.Has(kClock)) segment.clock = r.clock;
  segment.skip = r.skip;
  segment.end = EndOf(index);
  for (std::size_t at = KeysBegin(index); at < r.keysEnd;) {
    segment.keys.push_back(keys::Unpack(keys_, at));
  }
  return segment;
}

void KeySegments::push_back(const KeySegment& segment) {
  AddSegment(segment);
  // The end is already stored by now, yet still stands after these keys, because it is filed by
  // segment and not by key position.
  for (const std::string& key : segment.keys) AddKey(key);
}

bool KeySegments::operator==(const KeySegments& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i) {
    // Compares unpacked values, so a number left in a record whose flag is off makes no
    // difference.
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}

void KeySegments::AddSegment(const KeySegment& segment) {
  Record r;
  // The flag tells a segment for pass 0 from one without a pass, as both store 0.
  r.Set(kPass, segment.pass.has_value());
  r.pass = segment.pass.value_or(0);
  r.Set(kPoll, segment.poll.has_value());
  r.poll = segment.poll.value_or(0);
  r.Set(kClock, segment.clock.has_value());
  r.clock = Narrow(segment.clock.value_or(0), "time of day");
  r.skip = segment.skip;
  // Starts out equal to the end of the segment before, which makes the new one empty.
  r.keysEnd = static_cast<std::uint32_t>(keys_.size());
  records_.push_back(r);
  if (segment.end) SetLastEnd(*segment.end);
}

// Needs a segment to be there already. Only the last one can grow, since its keysEnd is also where
// the next begins.
void KeySegments::AddKey(const std::string& key) {
  keys::Pack(keys_, key);
  if (keys_.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a key script too long to hold");
  }
  records_.back().keysEnd = static_cast<std::uint32_t>(keys_.size());
}

void KeySegments::SetLastEnd(const RecordingEnd& end) {
  records_.back().Set(kEnd, true);
  // Indexes are added in rising order, which the binary search in EndOf depends on.
  ends_.emplace_back(records_.size() - 1, end);
}

std::optional<RecordingEnd> KeySegments::EndOf(std::size_t index) const {
  if (!records_[index].Has(kEnd)) return std::nullopt;
  const auto at = std::lower_bound(ends_.begin(), ends_.end(), index,
                                   [](const auto& end, std::size_t i) { return end.first < i; });
  return at->second;
}

}  // namespace kelvane
