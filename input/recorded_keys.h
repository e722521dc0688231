// The keys of a recording and where each stands in it, for the check that a replay read them
// all in order. Held packed, a few bytes a key: each key's line and column as the step from the
// key before, then the key itself (keys::Pack).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelvane {

// One key of a recording and where it stands in the file (lines and columns from 1).
struct RecordedKey {
  std::string key;
  int line = 1;
  int column = 1;
  bool operator==(const RecordedKey&) const = default;
};

class RecordedKeys {
 public:
  RecordedKeys() = default;
  RecordedKeys(const std::vector<RecordedKey>& keys);  // NOLINT(google-explicit-constructor)
  RecordedKeys(std::initializer_list<RecordedKey> keys);
  // The keys, unpacked.
  operator std::vector<RecordedKey>() const;  // NOLINT(google-explicit-constructor)

  void push_back(const RecordedKey& key);
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Key `index`, read from the first: for a look at a few of them. A reader takes them in order.
  RecordedKey operator[](std::size_t index) const;
  bool operator==(const RecordedKeys&) const = default;

  // Reads the keys in order, from the first.
  class Reader {
   public:
    explicit Reader(const RecordedKeys& keys) : keys_(&keys) { Read(); }
    bool AtEnd() const { return index_ >= keys_->count_; }
    // The key reached (not at the end), and how many come before it.
    const RecordedKey& Key() const { return key_; }
    std::size_t Index() const { return index_; }
    void Next() {
      ++index_;
      Read();
    }

   private:
    void Read();
    const RecordedKeys* keys_;
    std::size_t index_ = 0;
    std::size_t at_ = 0;  // where the key after this one is packed
    RecordedKey key_;
  };

 private:
  std::string packed_;
  std::size_t count_ = 0;
  RecordedKey last_;  // the key last added: the next one is packed as the step from it
};

}  // namespace kelvane
