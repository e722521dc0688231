#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/printable_text.h"

namespace kelvane {

namespace {

[[noreturn]] void Fail(const std::string& message) {
  throw CommandLineError(PrintableText(message) + " (see --help)");
}

long WholeNumber(const std::string& option, const std::string& text) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    Fail(option + " needs a whole number, not \"" + text + "\"");
  }
  return value;
}

int NumberIn(const std::string& option, const std::string& text, int low, int high) {
  const long value = WholeNumber(option, text);
  if (value < low || value > high) {
    Fail(option + " must be " + std::to_string(low) + ".." + std::to_string(high) + ", not " +
         text);
  }
  return static_cast<int>(value);
}

double RealNumber(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
    Fail(option + " needs a number, not \"" + text + "\"");
  }
  return value;
}

std::string ReadScriptFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("--keys: cannot read the key script \"" + path + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) Fail("--keys: cannot read the key script \"" + path + "\"");
  return text.str();
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // The value of an option that takes one.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) Fail(option + " needs a value");
      return args[++i];
    };
    if (option == "--help" || option == "-h") {
      cl.help = true;
    } else if (option == "--headless") {
      cl.headless = true;
    } else if (option == "--keys") {
      cl.keyScript += ReadScriptFile(value());
    } else if (option == "--type") {
      cl.keyScript += value();
    } else if (option == "--seed") {
      const std::string text = value();
      RealNumber(option, text);
      cl.answers.seed = text;
    } else if (option == "--mode") {
      cl.answers.mode = NumberIn(option, value(), 1, 3);
    } else if (option == "--length") {
      cl.answers.length = NumberIn(option, value(), 0, 9);
    } else if (option == "--difficulty") {
      cl.answers.difficulty = NumberIn(option, value(), 0, 9);
    } else if (option == "--no-instructions") {
      cl.answers.noInstructions = true;
    } else if (option == "--max-passes") {
      cl.maxPasses = NumberIn(option, value(), -1000000, 1000000);
    } else if (option == "--trace") {
      cl.tracePath = value();
    } else if (option == "--screenshot") {
      cl.screenshotPath = value();
    } else if (option == "--text-dump") {
      cl.textDumpPath = value();
    } else if (option == "--wav") {
      cl.wavPath = value();
    } else if (option == "--data") {
      cl.dataDir = value();
    } else if (option == "--speed") {
      const std::string text = value();
      cl.speed = RealNumber(option, text);
      if (!(cl.speed >= 0.01 && cl.speed <= 1000)) Fail("--speed must be 0.01..1000, not " + text);
    } else if (!option.empty() && option[0] == '-') {
      Fail("unknown option " + option);
    } else {
      Fail("unexpected argument \"" + option + "\"");
    }
  }
  return cl;
}

std::string UsageText() {
  return R"(Usage: kelvane [options]
A match race between two yachts round three buoys. Without options it opens a window and
asks its questions; the options below answer them in advance or run without a window.

  --headless            no window and no sound device; virtual time; keys only from a script
  --keys FILE           type the key script in FILE (see below)
  --type TEXT           type the key script TEXT
  --seed N              answer the random seed question with N
  --mode 1..3           way of play: 1 against the computer, 2 watch, 3 two players
  --length 0..9         game length
  --difficulty 0..9     difficulty
  --no-instructions     answer "no" to the instructions question
  --max-passes N        end (status 3) as soon as a race pass brings the race clock to N
  --trace FILE          write the race trace to FILE (JSON Lines)
  --screenshot FILE     write the screen as it is at the end to FILE (PNG, 640x200)
  --text-dump FILE      write the 25 text rows at the end to FILE
  --wav FILE            write everything the game sounded to FILE (WAV)
  --data DIR            where the font and picture files are
  --speed X             pace in a window (2 = twice as fast)
  --help                show this text

Key script: plain characters are keys as typed; {Enter} {Esc} {Bksp} {Tab} {Ctrl-A}..{Ctrl-Z}
{F1}..{F10} {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} are special
keys; {{ is a "{"; line ends are ignored. Keys are typed one at a time whenever the game
asks for a key outside a race. {pass N} holds the keys after it until the race pass at which
the race clock is N, then types them all at once; {wait} goes back to typing on request.
A headless run ends (status 0) when the game asks for a key and the script has none left.

In the window: F11 or Alt+Enter toggles full screen, F12 turns the sound off and on (F12 is
not a key of the game). Closing the window ends the program.

Exit status: 0 normal end, 1 a failing service (a missing or malformed file, no display),
2 bad command line, 3 --max-passes reached.
)";
}

}  // namespace kelvane
