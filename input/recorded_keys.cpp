/*
 * Keeps recorded keys in one string, each as its step in line and column from the key before,
 * followed by the packed key. Since places are relative, reading has to go through the keys in
 * order, which Reader does.
 */
#include "input/recorded_keys.h"

#include <cstdint>

#include "platform/keyboard.h"

namespace kelvane {

namespace {

// A whole number in 7-bit groups, the last below 128; a step that may go back, zigzag first
// (0, -1, 1, -2 ... as 0, 1, 2, 3 ...).
void PutStep(std::string& packed, long step) {
  // Small steps either way stay short: 3 becomes 6 and -3 becomes 5. A step of 100 becomes 200 and
  // takes two bytes, 200 and then 1.
  auto value = static_cast<std::uint64_t>(step < 0 ? ((-(step + 1)) << 1) | 1 : step << 1);
  while (value >= 128) {
    packed += static_cast<char>(128 | (value & 127));
    value >>= 7;
  }
  packed += static_cast<char>(value);
}

// Undoes PutStep and leaves `at` behind the number. It has no bound of its own, so `at` must stand
// at the start of a complete one.
long GetStep(const std::string& packed, std::size_t& at) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto group = static_cast<unsigned char>(packed[at++]);
    value |= static_cast<std::uint64_t>(group & 127) << shift;
    if (group < 128) break;
  }
  const auto half = static_cast<long>(value >> 1);
  return (value & 1) != 0 ? -half - 1 : half;
}

}  // namespace

RecordedKeys::RecordedKeys(const std::vector<RecordedKey>& keys) {
  for (const RecordedKey& key : keys) push_back(key);
}

RecordedKeys::RecordedKeys(std::initializer_list<RecordedKey> keys) {
  for (const RecordedKey& key : keys) push_back(key);
}

RecordedKeys::operator std::vector<RecordedKey>() const {
  std::vector<RecordedKey> keys;
  keys.reserve(count_);
  for (Reader r(*this); !r.AtEnd(); r.Next()) keys.push_back(r.Key());
  return keys;
}

void RecordedKeys::push_back(const RecordedKey& key) {
  PutStep(packed_, static_cast<long>(key.line) - last_.line);
  PutStep(packed_, static_cast<long>(key.column) - last_.column);
  keys::Pack(packed_, key.key);
  last_ = key;
  ++count_;
}

// Walks from the first key, so the cost grows with the index; to visit them all, use one Reader as
// the conversion above does.
RecordedKey RecordedKeys::operator[](std::size_t index) const {
  Reader r(*this);
  while (r.Index() < index) r.Next();
  return r.Key();
}

void RecordedKeys::Reader::Read() {
  if (AtEnd()) return;
  // key_ must still hold the previous key's place, as the steps are added to it.
  key_.line = static_cast<int>(key_.line + GetStep(keys_->packed_, at_));
  key_.column = static_cast<int>(key_.column + GetStep(keys_->packed_, at_));
  key_.key = keys::Unpack(keys_->packed_, at_);
}

}  // namespace kelvane
