/*
 * Turns the program's arguments into a CommandLine and builds the help and version texts.
 * ParseCommandLine goes through the arguments once from left to right, reading the key scripts
 * from disk as it meets them, and then tests the rules that join several options, because those
 * need the whole line. The last test compares the files to be written with those to be read,
 * before RunKelvane opens an output. A refusal goes through Fail as a CommandLineError, which
 * RunKelvane reports and answers with status 2, so a CommandLine that is returned has passed these
 * tests.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/same_file.h"
#include "flow/answers.h"
#include "host/output_file.h"
#include "host/printable_text.h"
#include "input/key_script.h"
#include "platform/backend.h"
#include "session/game_version.h"

namespace kelvane {

namespace {

// The message often quotes what the user typed, so it passes through PrintableText before it is
// thrown. Being noreturn lets callers such as Checked end a branch here without giving back a
// value.
[[noreturn]] void Fail(const std::string& message) {
  throw CommandLineError(PrintableText(message) + " (see --help)");
}

// The value an answer's checker (flow/answers.h) returns; a value it refuses is a command-line
// error that names the answer by its option.
template <typename Check>
auto Checked(const Check& check) {
  // The return type is that of the checker, so one wrapper serves answers of different types. The
  // catch branch needs no return, since Fail does not come back.
  try {
    return check();
  } catch (const AnswerError& error) {
    // The dashes are put on here, so the checker's text has to begin with the bare option name.
    // That is why WholeNumberIn is handed "max-passes" and not "--max-passes".
    Fail(std::string("--") + error.what());
  }
}

// Takes the text just when strtod uses it up to its last character: "2.5" passes, while "2x" stops
// at the x and is refused. Words such as "inf" and "nan", and a number too large for a double such
// as "1e999", come back as values that are not finite and are refused too.
double RealNumber(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Empty text needs its own test: strtod then leaves `end` at the start, which is also the end of
  // the text, so the second test alone would let it pass as 0.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
    Fail(option + " needs a number, not \"" + text + "\"");
  }
  return value;
}

// The most a run reads of key scripts and recordings: far more than any game takes, and little
// enough memory that a stream without end (/dev/zero) is refused before it does harm.
constexpr std::size_t kMostScriptBytes = std::size_t{16} << 20;

// The key script in the file at `path`, when it holds no more than `room` bytes.
std::string ReadScriptFile(const std::string& option, const std::string& path, std::size_t room) {
  // With an error code the test does not throw. A path that does not exist counts as no directory
  // here and is refused further on, when it cannot be opened.
  std::error_code error;
  // Asked before opening, because on Linux a directory can be opened for reading and fails only at
  // the first read, which would give a less clear message.
  if (std::filesystem::is_directory(path, error)) {
    Fail(option + ": \"" + path + "\" is a directory, not a key script");
  }
  // Cleared so that cannotRead does not quote a reason left over from an earlier call. When the
  // stream fails without setting errno, the message goes out without a reason.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  auto cannotRead = [&] {
    const std::string why = errno != 0 ? ": " + FileErrorReason(errno) : "";
    Fail(option + ": cannot read the key script \"" + path + "\"" + why);
  };
  if (!in) cannotRead();
  std::string text;
  char chunk[4096];
  // The last read is usually short and makes the stream false although it brought bytes, so
  // gcount() decides whether there is still something to add. A file of 5000 bytes comes as 4096,
  // then 904, then 0, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk and not at the end, so an endless stream is given up at most one
    // chunk past `room`. A script of exactly `room` bytes is still taken.
    if (text.size() > room) {
      Fail(option + ": \"" + path + "\" is too long: the key scripts of a run hold at most " +
           std::to_string(kMostScriptBytes >> 20) + " MiB");
    }
  }
  // A file read to its end leaves eof set and bad clear. Another ending means that the reading
  // broke off, and half a script must not be played as if it were whole.
  if (in.bad() || !in.eof()) cannotRead();
  return text;
}

// Compares the end of the name with each ending, letter case included: "race.png" passes and
// "race.PNG" does not. The name must be longer than the ending, so ".png" alone is refused.
bool IsChartName(const std::string& path) {
  for (const char* ext : {".png", ".svg", ".pdf"}) {
    const std::string e(ext);
    if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) {
      return true;
    }
  }
  return false;
}

// The files a run writes.
std::vector<NamedFile> OutputsOf(const CommandLine& cl) {
  std::vector<NamedFile> outputs;
  // An option that was not given has no path and adds no entry, so the comparison sees just the
  // files this run will write.
  auto add = [&](const char* option, const std::optional<std::string>& path) {
    if (path) outputs.push_back(NamedFile{option, *path, false, true});
  };
  add("--record", cl.recordPath);
  add("--trace", cl.tracePath);
  add("--screenshot", cl.screenshotPath);
  add("--text-dump", cl.textDumpPath);
  add("--guide-dump", cl.guideDumpPath);
  add("--wav", cl.wavPath);
  // A game may play several matches, each with its chart; a chart of a trace is one.
  if (cl.chartPath) {
    // Entered apart from the others because its flags differ. The first flag is set when games are
    // played, as the run may then write more names than the one given: ChartPathOfMatch makes
    // "race-2.png" from "race.png" for the second match.
    outputs.push_back(NamedFile{"--chart", *cl.chartPath, !cl.fromTracePath, false});
  }
  return outputs;
}

// The files a run reads.
std::vector<NamedFile> InputsOf(const CommandLine& cl, const std::vector<std::string>& keyFiles) {
  // The paths of --keys come in a list of their own, since the parser adds the text of those files
  // to one script and keeps no path of them in the CommandLine.
  std::vector<NamedFile> inputs;
  for (const std::string& path : keyFiles)
    inputs.push_back(NamedFile{"--keys", path, false, false});
  if (cl.replayPath) inputs.push_back(NamedFile{"--replay", *cl.replayPath, false, false});
  if (cl.fromTracePath)
    inputs.push_back(NamedFile{"--from-trace", *cl.fromTracePath, false, false});
  return inputs;
}

// A networked match: one side, its address, and the host's answers alone.
void CheckNetworked(const CommandLine& cl) {
  if (cl.hostAt && cl.joinAt) Fail("--host and --join: a game is one side of a match, not both");
  // Stands before the early return below, so that --net-delay is also refused in a game without a
  // network. A guest that names a delay is refused here as well.
  if (cl.netDelay && !cl.hostAt) Fail("--net-delay is the host's choice: it needs --host");
  // The rules from here on concern a networked match; a game on one machine is done.
  if (!cl.hostAt && !cl.joinAt) return;
  if (cl.replayPath) Fail("--replay plays a recording alone, not with --host or --join");
  const GameAnswers& a = cl.answers;
  if (cl.joinAt && (a.seed || a.mode || a.length || a.difficulty || a.noInstructions)) {
    Fail(
        "--join takes the host's answers, not --seed, --mode, --length, --difficulty or "
        "--no-instructions");
  }
  // The mode is optional: left out it passes, as does 3, while 1 and 2 are refused.
  if (cl.hostAt && a.mode && *a.mode != 3) Fail("--host plays two players: --mode 3 or none");
  // Asks whether --speed was typed and not which pace it named, so a guest's --speed 1 is refused
  // too.
  if (cl.joinAt && cl.speedGiven) Fail("--join goes at the host's pace: --speed is the host's");
}

}  // namespace

// An option that takes one value may be repeated, and the last one holds, while --keys and --type
// add to the script in the order they stand. --help and --version do not end the parsing:
// RunKelvane looks at them after this returns, so a mistake elsewhere on the line is reported
// instead of the help.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // The script's text cannot tell whether --keys or --type was used: --replay fills the same
  // field, and an empty file leaves it empty. The --replay test below needs to know.
  bool typedScript = false;
  std::vector<std::string> given;  // the options, in order
  std::vector<std::string> keyFiles;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A reference to the option's own place in the list, so it still names the option after
    // value() has moved `i` on, and messages can use it.
    const std::string& option = args[i];
    given.push_back(option);
    // The value of an option that takes one.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) Fail(option + " needs a value");
      // Moves the loop past the value, so it must be called once for each option. The next
      // argument is taken whatever it looks like: in "--type --help" the second word is text to
      // type, not a request for help.
      return args[++i];
    };
    // The value of an option that names a file to write or to read a trace from.
    auto fileName = [&]() -> std::string {
      std::string name = value();
      if (name.empty()) Fail(option + " needs a file name, not an empty one");
      return name;
    };
    if (option == "--help" || option == "-h") {
      cl.help = true;
    } else if (option == "--version") {
      cl.version = true;
    } else if (option == "--headless") {
      cl.headless = true;
    } else if (option == "--keys") {
      keyFiles.push_back(value());
      // Text from --type is added without being measured, so the script may already be longer than
      // the limit. Without the min the unsigned subtraction below would wrap round to a huge room.
      // With 10 MiB held, the next file may bring 6 MiB; with the limit reached or passed, none.
      const std::size_t held = std::min(cl.keyScript.size(), kMostScriptBytes);
      // Joined with nothing in between: a file holding "ab" followed by --type c gives "abc".
      cl.keyScript += ReadScriptFile(option, keyFiles.back(), kMostScriptBytes - held);
      typedScript = true;
    } else if (option == "--type") {
      cl.keyScript += value();
      typedScript = true;
    } else if (option == "--seed") {
      cl.answers.seed = Checked([&] { return SeedAnswer(value()); });
    } else if (option == "--mode") {
      cl.answers.mode = Checked([&] { return ModeAnswer(value()); });
    } else if (option == "--length") {
      cl.answers.length = Checked([&] { return LengthAnswer(value()); });
    } else if (option == "--difficulty") {
      cl.answers.difficulty = Checked([&] { return DifficultyAnswer(value()); });
    } else if (option == "--no-instructions") {
      cl.answers.noInstructions = true;
    } else if (option == "--max-passes") {
      cl.maxPasses =
          Checked([&] { return WholeNumberIn("max-passes", value(), -1000000, 1000000); });
    } else if (option == "--trace") {
      cl.tracePath = fileName();
    } else if (option == "--screenshot") {
      cl.screenshotPath = fileName();
    } else if (option == "--text-dump") {
      cl.textDumpPath = fileName();
    } else if (option == "--guide-dump") {
      cl.guideDumpPath = fileName();
    } else if (option == "--wav") {
      cl.wavPath = fileName();
    } else if (option == "--record") {
      cl.recordPath = fileName();
    } else if (option == "--replay") {
      // Taken with value() and not fileName(), so an empty name is refused by ReadScriptFile, as a
      // file that cannot be read.
      cl.replayPath = value();
      // Replaces the script instead of adding to it, and so has the whole limit as its room. A
      // line that also has --keys or --type is refused after the loop, whichever came first.
      cl.keyScript = ReadScriptFile(option, *cl.replayPath, kMostScriptBytes);
    } else if (option == "--data") {
      cl.dataDir = value();
    } else if (option == "--chart") {
      cl.chartPath = fileName();
      // RunKelvane uses this path for CheckChartOutput or for the charts of the matches, long
      // after parsing; a wrong ending is refused before a game is played for it.
      if (!IsChartName(*cl.chartPath)) {
        Fail("--chart needs a file ending in .png, .svg or .pdf, not \"" + *cl.chartPath + "\"");
      }
    } else if (option == "--from-trace") {
      cl.fromTracePath = fileName();
    } else if (option == "--speed") {
      // Kept in a variable because value() may be called just once and the message below quotes
      // the pace as it was typed.
      const std::string text = value();
      cl.speed = RealNumber(option, text);
      // MakeBackend passes a pace of 0 to the window when this is false, meaning the pace kept
      // with its settings. The lower bound of 0.01 keeps a typed pace from being taken for that.
      cl.speedGiven = true;
      if (!(cl.speed >= 0.01 && cl.speed <= 1000)) Fail("--speed must be 0.01..1000, not " + text);
    } else if (option == "--host") {
      cl.hostAt = value();
    } else if (option == "--join") {
      cl.joinAt = value();
    } else if (option == "--net-delay") {
      cl.netDelay = Checked([&] { return WholeNumberIn("net-delay", value(), 1, 8); });
    } else if (!option.empty() && option[0] == '-') {
      // The value of an option does not arrive here, since value() has stepped over it. A lone "-"
      // counts as an unknown option, and an empty argument goes to the next branch.
      Fail("unknown option " + option);
    } else {
      Fail("unexpected argument \"" + option + "\"");
    }
  }
  // RunKelvane reads chartPath without a test whenever fromTracePath is set, and relies on this
  // line for it.
  if (cl.fromTracePath && !cl.chartPath) Fail("--from-trace needs --chart FILE");
  if (cl.fromTracePath) {
    // It plays nothing: every option of a game would pass unheard.
    for (const std::string& option : given) {
      // Goes by the options as typed and not by the fields they set, so one that sets a field to
      // its usual value is noticed too. The message names the first that does not belong.
      if (option != "--from-trace" && option != "--chart" && option != "--data" &&
          option != "--help" && option != "-h" && option != "--version") {
        Fail("--from-trace draws a chart and plays nothing: it takes --chart and --data, not " +
             option);
      }
    }
  }
  if (cl.replayPath) {
    // The recording holds every key and answer of its game: more of them would misplace it.
    const GameAnswers& a = cl.answers;
    // Tested after the loop, so the order of the options does not matter: "--keys a --replay b"
    // and "--replay b --keys a" are refused alike.
    if (typedScript) Fail("--replay plays its recording alone, without --keys or --type");
    if (a.seed || a.mode || a.length || a.difficulty || a.noInstructions) {
      Fail(
          "--replay takes the answers from its recording, not from --seed, --mode, --length, "
          "--difficulty or --no-instructions");
    }
  }
  CheckNetworked(cl);
  // Done while nothing has been opened for writing, so a clash such as --replay and --record with
  // one file is found with the recording still whole. The result is the finished message, or
  // nothing when no files clash.
  const std::optional<std::string> overwritten =
      OverwrittenFile(OutputsOf(cl), InputsOf(cl, keyFiles));
  if (overwritten) Fail(*overwritten);
  return cl;
}

std::string UsageText() {
  // The raw string ends at the first closing parenthesis directly followed by a double quote, so
  // the help may hold both characters but not that pair. Line breaks and spaces are printed as
  // they stand, the last line break included, so the caller adds none.
  std::string text = R"(Usage: kelvane [options]
A match race between two yachts round three buoys. Without options it opens a window and
asks its questions; the options below answer those of the first game in advance (after
"race again" a new game asks them all) or run without a window.

  --headless            no window and no sound device; virtual time; keys only from a script
  --keys FILE           type the key script in FILE (see below)
  --type TEXT           type the key script TEXT
  --seed N              answer the random seed question with N (a number written out, as
                        it would be typed: digits, a point, an exponent; 255 characters at most)
  --mode 1..3           way of play: 1 against the computer, 2 watch, 3 two players
  --length 0..9         game length
  --difficulty 0..9     difficulty
  --no-instructions     answer "no" to the instructions question
  --max-passes N        end (status 3) as soon as a race pass brings the race clock to N;
                        without it a run ends (status 3) where its race can go no further
                        (see Exit status)
  --trace FILE          write the race trace to FILE (JSON Lines)
  --screenshot FILE     write the screen as it is at the end to FILE (PNG, 640x200)
  --text-dump FILE      write the 25 text rows at the end to FILE
  --guide-dump FILE     write the skipper's guide as it stands at the end to FILE (text: the
                        clock, the lead, then each yacht's next mark, wind angle off the bow,
                        tension with the key that sets it, heel; then the latest events)
  --wav FILE            write everything the game sounded to FILE (WAV)
  --record FILE         write the game to FILE as a key script that replays it with --keys
  --replay FILE         play the game recorded in FILE: --keys FILE, but a recording whose
                        form is wrong is refused (status 2) and a key the game never read is
                        reported (status 1); in the window the keyboard drives the replay:
                        Space or F9 pause and resume, Right steps one race pass while
                        paused, + and - (and F10 held) faster and slower, Esc quits; a
                        used-up recording stays on its last screen until any key
  --data DIR            where the font and picture files are (else KELVANE_DATA, the
                        program's folder, ../share/kelvane beside it, then the install's
                        share/kelvane)
  --speed X             pace in a window (2 = twice as fast) for this run; without it a
                        window keeps the pace chosen there with F7 (slower) and F8 (faster),
                        a quarter to four times the normal pace
  --chart FILE          draw the race chart (.png, .svg or .pdf) when a match ends; a
                        second match's chart is FILE-2.png and so on
  --from-trace TRACE    with --chart: draw the chart of the last match of a trace file and
                        play nothing
  --host [ADDRESS:]PORT race a friend on another machine: wait for them at PORT (on
                        127.0.0.1 unless ADDRESS is named, such as 0.0.0.0 for every
                        interface); the host sails AUSTRALIA II and answers the questions
  --join ADDRESS:PORT   race the friend hosting at ADDRESS:PORT, sailing LIBERTY; the
                        host's answers hold, so --seed, --mode, --length, --difficulty and
                        --no-instructions are refused (status 2), as are a host's --mode
                        other than 3 and the guest's --speed (the host's pace holds)
  --host ws://SERVER:PORT
                        race a friend through a kelvane-server: it gives the match a code,
                        which this game says with the command and the page address that
                        join it, and waits for the friend
  --join ws://SERVER:PORT/CODE
                        race the friend whose match at that server has CODE (in either
                        case, with or without its dashes), from a game or from the page
  --net-delay PASSES    the host's: a key acts PASSES race passes (1..8, default 1; a pass
                        lasts about 1.1 s at difficulty 0) after it is typed
  --help                show this text
  --version             show the version

Options a way of running would pass over are refused (status 2): --from-trace takes only
--chart and --data; --replay takes no --keys, --type, --seed, --mode, --length, --difficulty
or --no-instructions. No output (--record, --trace, --screenshot, --text-dump, --guide-dump,
--wav, --chart and its FILE-2.png...) may be the file of another output or of an input (--keys,
--replay, --from-trace); a device such as /dev/null may take several. The key scripts of a
run (--keys, --replay) hold at most 16 MiB.

Outputs are made before the game starts: one that cannot be (no such folder, permission
denied, a directory, an empty name) is refused (status 2). A file is written as FILE.part
beside it and renamed to FILE only once it is whole (a chart by kelvane-chart, whole or not at
all), so a run that fails at its start, or an output that cannot be written whole (a full disk,
status 1), leaves FILE as it was. The trace and the recording are written as the game goes: a
run that crashes or is killed (SIGKILL) leaves them as FILE.part. A symbolic link is written
through; devices, pipes and standard output (/dev/stdout) are written directly.

Key script: plain characters are keys as typed; {Enter} {Esc} {Bksp} {Tab} {Ctrl-A}..{Ctrl-Z}
{F1}..{F10} {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} are special
keys; {{ is a "{"; line ends are ignored. Keys are typed one at a time whenever the game
asks for a key outside a race. {pass N} holds the keys after it until the race pass at which
the race clock is N, then types them all at once; {poll N P} holds them until the game's
P-th look at the keyboard buffer (counting from 1) in that pass and types them just before it;
{wait} goes back to typing on request. Among keys typed on request, {clock HH:MM:SS} sets the
time of day that the game reads from there on (the seed it takes when the answer is N) and
{skip N} lets the next N looks for a key that do not wait (the blinking instructions question,
the taunt at the race end) find none. Without {clock} a headless day starts at 12:00:00 and
runs on the virtual clock, so equal scripts give equal runs; a window reads the host's clock.
A headless run ends (status 0) when the game asks for a key and the script has none left.
A recording (--record) is such a script: a {clock} wherever the game read the time of day,
then every key the game took, where it took it; keys a flush threw away are not in it. It ends
with {end HOW STATUS W}: how the game ended (answered-no, window-closed, signal, max-passes,
clock-limit, saved, keys-used-up, failed, desync, peer-left), its exit status, and where:
after the last thing it took (a key, a look without one; in a race its pass and look, stamped
before it), during its W+1-th wait after that ({end HOW STATUS} without W: right there). A
replay (and --keys with a recording) ends exactly there, with that status; a --replay whose
recording has no {end} plays it, then ends where its last key was read, saying it was cut
short (status 1), and one whose end can no longer be reached (a key typed on request before keys held for the
race under way, or a race that can go no further) ends there, naming the first key of the
recording not read (status 1).

Racing a friend (--host, --join): each skipper sails its own yacht with the one-player keys
(M J S T L, 0-9, the rudder keys, H; Escape forgets the keys typed ahead for its own yacht
only); Ctrl+D is not sent, the way of play stays two players. A key acts --net-delay race
passes after it is typed. The host answers the questions, and its keys drive both games
outside a race; F9 on either side pauses both, and the host's pace (--speed, F7, F8, F10)
holds on both. At "race again" either side answers: an N from either ends both, a Y needs
both. The strip under the picture says what the match adds (who paused, "the host is
choosing", "waiting for your friend"), and F1 shows the keys of a match. While the host
waits, Escape or closing the window stops it. Headless, a script's {pass N} keys (and its
{poll N P} keys) are typed as pass N begins and so act at N + d; the guest's keys typed on
request are its answers at "race again", in turn, and a headless guest with no answer left
declines.

Keys of the window (never passed to the game): F1 help (F1 again closes it), F2 the
skipper's guide beside the picture (shown and hidden), Pause or F9 pause and go on, F10 held
fast forward (4x), F11 or Alt+Enter full screen, F12 sound off and on. The strip under the
picture shows what is on. Mute, full screen, the guide and the window's size and place are
kept in $XDG_CONFIG_HOME/kelvane/window.conf (or ~/.config/kelvane/window.conf).
Closing the window ends the program.

Exit status: 0 normal end, 1 a failing service (a missing or malformed file, no display), an
output that could not be written whole or a replay cut short, 2 bad command line (an output
that cannot be made among them), 3 --max-passes reached or a race that can go no further,
128 + N ended by signal N (SIGINT 130, SIGTERM 143, SIGHUP 129) with every output written
whole, and in a networked match 4 when the other side left, went silent for 5 s or could not
be met (its recording ends {end peer-left 4 W}) and 1 when the two games were found to differ
({end desync 1 W}). A replay ends with the status its recorded game ended with.
A race can go no further where its clock counts no further (race pass 16777216), and, in a run
without --max-passes where nobody types (headless, or a replay), at the second pass in a row
at which no key is left for the race and both yachts lie still for good (each parked after its
finish, or a player's with every sail down, no way on and no heel): the run ends there as at
--max-passes, saying so in one line, its recording ending {end clock-limit 3}.
)";
  // The hour that the help shows for the start of a headless day. It is a marker for the next
  // line, which puts the time made from kDefaultStartOfDay in its place, so the help follows that
  // constant.
  const std::string shown = "12:00:00";
  // Changes the first match in the text, so the same time must not be written earlier in the help.
  // If the marker is gone, find gives npos and replace throws std::out_of_range, so the two have
  // to be edited together.
  text.replace(text.find(shown), shown.size(), ClockText(kDefaultStartOfDay));
  return text;
}

// Has no line break at its end, unlike the help; RunKelvane adds one when it prints it.
std::string VersionText() {
  return "kelvane " + GameVersion();
}

}  // namespace kelvane
