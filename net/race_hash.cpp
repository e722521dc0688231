/*
 * Folds both boats, then the wind, clock, play mode and random state, into one running 64-bit
 * value through Bytes, where order counts, so both sides of a match must feed the same fields in
 * the same sequence.
 */
#include "net/race_hash.h"

#include <cstring>
#include <string>

namespace kelvane::net {

namespace {

// FNV-1a, 64 bits: byte for byte the same on every build.
class Hasher {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ = (value_ ^ bytes[i]) * 0x100000001b3ull;
    }
  }
  void Float(float f) {
    std::uint32_t bits = 0;
    // Takes the bit pattern, not the numeric value: 0.0 and -0.0 compare equal yet hash
    // differently.
    std::memcpy(&bits, &f, sizeof bits);
    Word(bits);
  }
  void Word(std::uint32_t w) {
    // Shifting puts the low byte first whatever the machine's byte order: 0x01020304 goes in as 04
    // 03 02 01.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
        static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24)};
    Bytes(bytes, sizeof bytes);
  }
  void Text(const std::string& text) {
    // The length goes first so that neighbouring texts can't run together: "ab", "c" and "a", "bc"
    // differ.
    Word(static_cast<std::uint32_t>(text.size()));
    Bytes(text.data(), text.size());
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

void AddBoat(Hasher& h, const BoatState& b) {
  for (float f : {b.speed, b.heading, b.sailTension, b.sailPlan, b.boomAngle, b.heelAngle,
                  b.rudderAngle, b.posX, b.posY, b.legStatus, b.trackIndex, b.turnSense}) {
    h.Float(f);
  }
  h.Text(b.helmQueue);
  h.Text(b.trimQueue);
  for (float f : b.markTime) h.Float(f);
  for (float f : b.trackX) h.Float(f);
  for (float f : b.trackY) h.Float(f);
}

}  // namespace

std::uint64_t RaceHash(const RaceState& st, std::uint32_t randomState) {
  Hasher h;
  AddBoat(h, st.boats[1]);
  AddBoat(h, st.boats[2]);
  for (float f : {st.windDirection, st.windSpeed, st.windShift, st.raceClock, st.playMode}) {
    h.Float(f);
  }
  h.Word(randomState);
  return h.Value();
}

}  // namespace kelvane::net
