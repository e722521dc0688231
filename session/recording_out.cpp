/*
 * Passes each event to the recorder first, then writes out whatever text that settled.
 */
#include "session/recording_out.h"

namespace kelvane {

void RecordingOut::ClockRead(long secondsOfDay) {
  recorder_.ClockRead(secondsOfDay);
  CatchUp();
}

void RecordingOut::KeyRead(const std::string& key) {
  recorder_.KeyRead(key);
  CatchUp();
}

void RecordingOut::NoKeyFound() {
  // Mostly only counted; the count is written with what follows it.
  recorder_.NoKeyFound();
  CatchUp();
}

void RecordingOut::PolledKeyRead(const std::string& key, int pass, long look) {
  recorder_.PolledKeyRead(key, pass, look);
  CatchUp();
}

void RecordingOut::CatchUp() {
  const std::string& settled = recorder_.Settled();
  // `written_` is an offset into the settled text, which must therefore only grow at its end: with
  // 40 bytes written and 55 settled, the last 15 go out.
  if (settled.size() == written_) return;
  out_.write(settled.data() + written_, static_cast<std::streamsize>(settled.size() - written_));
  out_.flush();
  written_ = settled.size();
}

}  // namespace kelvane
