// The virtual PC's facade: pace, clock, random numbers, keyboard and sound. The screen, the
// drawing language and the files live in their own files.
#include "platform/virtual_pc.h"

#include "platform/ellipse_shapes.h"
#include "platform/numbers.h"

namespace kelvane {

// The backend is held by reference, so it must outlive this object. Attach comes last, when every
// member is built and the sound queue knows whether to keep its notes.
VirtualPC::VirtualPC(Backend& backend, PlatformOptions options)
    : backend_(backend),
      options_(std::move(options)),
      ellipses_(std::make_unique<EllipseShapes>()) {
  // Reads options_, because the parameter has already been moved from.
  sound_.SetKeepAll(options_.keepAllSound);
  backend_.Attach(*this);
}

// Defined here, where EllipseShapes is a complete type; the header only declares it, and
// unique_ptr needs the whole type to delete it.
VirtualPC::~VirtualPC() = default;

// --- Random numbers and clock ---

void VirtualPC::Randomize(double seed) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(seed >= -32768.0 && seed <= 32767.0)) {
    throw IllegalFunctionCall("RANDOMIZE " + std::to_string(seed));
  }
  random_.Seed(static_cast<int>(RoundNearest(seed)));
}

float VirtualPC::Random() {
  return random_.Next();
}

std::string VirtualPC::TimeText() {
  // The remainder keeps the sign of a negative time: -1 stays -1 here, becomes 86399 below and
  // reads 23:59:59. The observer is given the corrected value as well.
  long t = backend_.SecondsOfDay() % 86400;
  if (observer_ != nullptr) observer_->ClockRead(t < 0 ? t + 86400 : t);
  if (t < 0) t += 86400;
  const long hours = t / 3600;
  const long minutes = t / 60 % 60;
  const long seconds = t % 60;
  std::string text = "00:00:00";
  text[0] = static_cast<char>('0' + hours / 10);
  text[1] = static_cast<char>('0' + hours % 10);
  text[3] = static_cast<char>('0' + minutes / 10);
  text[4] = static_cast<char>('0' + minutes % 10);
  text[6] = static_cast<char>('0' + seconds / 10);
  text[7] = static_cast<char>('0' + seconds % 10);
  return text;
}

// --- Pace ---

void VirtualPC::BusyWait(long counts) {
  // 20000 counts make a sleep of one second.
  if (counts > 0) backend_.Sleep(static_cast<double>(counts) * kSecondsPerCount);
}

void VirtualPC::Pause(double seconds) {
  backend_.Sleep(seconds);
}

// --- Keyboard ---

std::string VirtualPC::TakeKey() {
  std::string key = keys_.Pop();
  if (observer_ != nullptr) {
    if (key.empty()) {
      observer_->NoKeyFound();
    } else {
      observer_->KeyRead(key);
    }
  }
  return key;
}

void VirtualPC::AnswerGiven(const std::string& typed) {
  if (observer_ == nullptr) return;
  for (char c : typed) observer_->KeyRead(std::string(1, c));
}

std::string VirtualPC::ReadKey() {
  std::string key;
  ReadKey(key);
  return key;
}

bool VirtualPC::ReadKey(std::string& key) {
  if (polling_) return PolledKey(key);
  // The backend gets one chance to supply a key before the buffer is read; false means the call
  // does not insist on one.
  if (keys_.Empty()) backend_.KeyWanted(false);
  std::string taken = TakeKey();
  if (taken.empty()) return false;
  key = std::move(taken);
  return true;
}

bool VirtualPC::PolledKey(std::string& key) {
  // Counted before the feed is asked and whether or not a key turns up, so the first look is
  // number 1.
  ++polledLooks_;
  if (feed_ != nullptr) feed_->BeforePolledLook(polledLooks_, keys_);
  if (keys_.Empty()) {
    backend_.Poll();
    if (keys_.Empty()) return false;  // the usual look: no key is waiting
  }
  // Popped directly, not through TakeKey, so that the observer gets the key with its look number
  // and hears nothing of empty looks.
  std::string taken = keys_.Pop();
  if (taken.empty()) return false;
  key = std::move(taken);
  if (observer_ != nullptr) observer_->PolledKeyRead(key, 0, polledLooks_);
  return true;
}

std::string VirtualPC::WaitKeys(int n) {
  std::string typed;
  for (int i = 0; i < n; ++i) {
    while (keys_.Empty()) backend_.KeyWanted(true);
    // A function or cursor key adds two characters, so the result can be longer than n.
    typed += TakeKey();
  }
  return typed;
}

std::string VirtualPC::InputLine(const std::string& prompt) {
  PrintText(prompt + "? ");
  ShowCursor(true);
  std::string line;
  for (;;) {
    while (keys_.Empty()) backend_.KeyWanted(true);
    const std::string key = TakeKey();
    if (key == keys::kEnter) break;
    if (key == keys::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        // Works across a wrap: with the cursor in column 1 it blanks column 80 of the row above.
        EraseBackOne();
      }
      continue;
    }
    // The old machine's line holds 255 characters; further keys are ignored.
    if (key.size() == 1 && key[0] >= 32 && key[0] < 127 && line.size() < kMaxInputLine) {
      line += key;
      PrintText(key);
    }
  }
  PrintNewLine();
  ShowCursor(false);  // the line is taken: no cursor blinks on through what follows
  return line;
}

void VirtualPC::FlushKeyboardBuffer() {
  keys_.Clear();
}

// --- Sound ---

void VirtualPC::Tone(double frequency, double ticks) {
  if (!(frequency >= 37.0 && frequency <= 32767.0)) {
    throw IllegalFunctionCall("SOUND frequency " + std::to_string(frequency));
  }
  if (!(ticks >= 0.0 && ticks <= 65535.0)) {
    throw IllegalFunctionCall("SOUND duration " + std::to_string(ticks));
  }
  // 18.2 ticks last one second, so 9.1 ticks queue half a second.
  sound_.Add(backend_.Now(), frequency, ticks / 18.2);
}

void VirtualPC::PlayMusic(std::string_view s) {
  music_.Play(s, backend_.Now(), sound_);
  if (!music_.Background()) {
    // Waits for the end of the whole queue, including tones queued earlier, and not at all if that
    // end has passed.
    const double wait = sound_.EndTime() - backend_.Now();
    if (wait > 0) backend_.Sleep(wait);
  }
}

}  // namespace kelvane
