#include "app/app.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/chart_runner.h"
#include "app/command_line.h"
#include "app/data_dir.h"
#include "app/run_outputs.h"
#include "app/stop_signals.h"
#include "backends/controls/front_end.h"
#include "backends/headless/dumps.h"
#include "backends/headless/headless_backend.h"
#include "flow/race_limit.h"
#include "host/output_file.h"
#include "host/printable_text.h"
#include "input/game_recorder.h"
#include "input/key_script.h"
#include "input/replay_check.h"
#include "input/scripted_input.h"
#include "platform/platform_error.h"
#include "platform/virtual_pc.h"
#include "session/game_version.h"
#include "session/session.h"
#ifdef KELVANE_HAVE_NET
#include "net/match.h"
#include "net/net_error.h"
#endif
#ifdef KELVANE_HAVE_WINDOW
#include "app/window_loader.h"
#endif

namespace kelvane {

namespace {

void Report(const std::string& message) {
  std::cerr << "kelvane: " << PrintableText(message) << std::endl;
}

// The backend of the run; `front` is told the window's, which a networked match shares its
// pause and pace with.
std::unique_ptr<Backend> MakeBackend(const CommandLine& cl, FrontEnd*& front) {
  if (cl.headless) return std::make_unique<HeadlessBackend>();
#ifdef KELVANE_HAVE_WINDOW
  // Without --speed the window goes at the pace kept with its settings (0).
  std::unique_ptr<FrontEnd> window =
      MakeWindowBackend(cl.speedGiven ? cl.speed : 0.0, cl.replayPath.has_value());
  front = window.get();
  return window;
#else
  (void)front;
  throw PlatformError("this build has no window; run with --headless");
#endif
}

// True when an output was written whole; else false, after the line that says why not.
bool Written(const DumpFailure& failure) {
  if (!failure) return true;
  Report(*failure);
  return false;
}

// Writes the dumps asked for; false when one of them could not be written.
bool WriteDumps(RunOutputs& outputs, VirtualPC& pc) {
  bool ok = true;
  if (outputs.screenshot) ok &= Written(WriteScreenshot(pc, *outputs.screenshot));
  if (outputs.textDump) ok &= Written(WriteTextDump(pc, *outputs.textDump));
  if (outputs.wav) ok &= Written(WriteSound(pc, *outputs.wav));
  return ok;
}

bool WriteGuideDump(OutputFile& out, const std::string& text) {
  out.Stream() << text;
  return Written(out.Commit());
}

// Where the trace of a run goes when only a chart asks for it: a file of its own in the
// temporary folder, removed at the end. That is $TMPDIR when it takes the file, else /tmp.
class TemporaryTrace {
 public:
  TemporaryTrace() {
    std::vector<std::string> folders;
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] != '\0') folders.emplace_back(tmpdir);
    folders.emplace_back("/tmp");
    int error = 0;
    for (const std::string& folder : folders) {
      std::string name = folder + "/kelvane-trace-XXXXXX";
      const int fd = mkstemp(name.data());
      if (fd >= 0) {
        close(fd);
        path_ = name;
        return;
      }
      error = errno;
    }
    throw PlatformError("cannot make a temporary trace file for --chart in /tmp: " +
                        std::string(std::strerror(error)));
  }
  ~TemporaryTrace() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  TemporaryTrace(const TemporaryTrace&) = delete;
  TemporaryTrace& operator=(const TemporaryTrace&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Plays until the program ends; the status of that ending.
int Play(const CommandLine& cl, Backend& backend, FrontEnd* front, KeySegments script,
         RecordedKeys recorded, const DataLocation& data, RunOutputs& outputs,
         std::ostream* traceOut, const std::string& tracePath) {
  SessionOptions options;
  options.platform.dataDir = data.dir;
  options.platform.keepAllSound = cl.wavPath.has_value();
  options.answers = cl.answers;
  options.maxPasses = cl.maxPasses;
  options.script = std::move(script);
  if (cl.replayPath) options.replay = std::move(recorded);
  // A replay records what it plays: the recording again, with the version it names.
  options.record = outputs.record != nullptr;
  if (outputs.record) options.recordingOut = &outputs.record->Stream();
  if (cl.replayPath) options.recordingVersion = RecordingVersion(cl.keyScript).value_or("");
  options.trace = traceOut;
  bool chartsDrawn = true;
  int matches = 0;
  if (traceOut != nullptr && cl.chartPath) {
    options.afterMatchEnd = [&] {
      ++matches;
      const std::string chartPath = ChartPathOfMatch(*cl.chartPath, matches);
      // A trace cut by a failed write (a full disk) has no match to chart; the trace's own
      // failure is said at the end.
      if (!*traceOut) {
        Report("cannot draw " + chartPath + ": its trace could not be written");
        chartsDrawn = false;
      } else if (!DrawChart(chartPath, tracePath, matches)) {
        chartsDrawn = false;
      }
    };
  }
  // The guide's facts are worked out only while the backend shows it or a dump asks for it.
  const bool guideDumped = outputs.guideDump != nullptr;
  options.guide = guideDumped ? GuideWanted::kAlways : GuideWanted::kWhenShown;
#ifdef KELVANE_HAVE_NET
  // A networked match: the game runs on its lockstep stage, in front of the backend.
  std::optional<net::Match> match;
  if (cl.hostAt || cl.joinAt) {
    try {
      const net::MatchOptions side = net::MatchOptionsOf(cl.hostAt, cl.joinAt, cl.netDelay);
      try {
        match.emplace(side, backend, front, options);
      } catch (const net::NetError& error) {
        Report(error.what());
        return net::kPeerLeftStatus;
      }
    } catch (const net::NetError& error) {
      Report(error.what());
      return 2;
    }
  }
  Session session(match ? match->Stage() : backend, std::move(options));
#else
  (void)front;  // a build without the network shares nothing with a window
  Session session(backend, std::move(options));
#endif

  SessionEnd end;
  try {
    end = session.Run();
#ifdef KELVANE_HAVE_NET
    // The other side hears why this one ends.
    if (match) match->Ended(end.reason);
#endif
  } catch (const PlatformError& error) {
    // Most often the data files are not where the program looked: say where that was.
    std::string message = error.what();
    if (!data.found) message += "; " + data.lookedIn + "; name the data folder with --data DIR";
    Report(message);
    end = session.Failed();
  } catch (const std::exception& error) {
    // A fault of the program itself: still leave the dumps that show where it was.
    Report(std::string("internal error: ") + error.what());
    end = session.Failed();
  }
  int status = end.status;
  const ExitReason reason = end.reason;
  const ScriptedInput& input = session.Input();
  if (reason == ExitReason::kCutShort && input.FoundUnstamped()) {
    Report("--replay " + *cl.replayPath + ": " + input.CutPlace() +
           ", the recording's next key is one typed on request, without the stamp of a race " +
           "pass and look that every key a race takes has, and keys of the same race follow it: " +
           session.UnreadKeys().value_or("it holds no key"));
  } else if (reason == ExitReason::kCutShort) {
    Report("--replay " + *cl.replayPath + ": the recording was cut short " + input.CutPlace() +
           " (it does not say how its game ended)");
  }
  if (reason == ExitReason::kClockLimit) {
    const std::string why = RaceLimitText(input.Place().raceClock);
    if (cl.replayPath && !input.EndedByRecording()) {
      // Where the recorded game went on, the replay cannot follow.
      Report("--replay " + *cl.replayPath + ": the end of the recording can no longer be " +
             "reached: " + why + "; " + session.UnreadKeys().value_or("its {end} was not reached"));
      status = 1;
    } else {
      Report(why);
    }
  }
  // A replay that ran to its end must have shown the recorded game: every key read.
  // (unless the player left it early, or it was cut short)
  const bool replayedToItsEnd = input.EndedByRecording()
                                    ? reason != ExitReason::kCutShort
                                    : status == 0 && reason != ExitReason::kWindowClosed;
  if (cl.replayPath && replayedToItsEnd) {
    if (const std::optional<std::string> unread = session.UnreadKeys()) {
      Report("--replay " + *cl.replayPath + ": " + *unread);
      status = 1;
    }
  }
  // Each output is put in place once it is whole; one that is not leaves the old file.
  if (outputs.trace && !Written(outputs.trace->Commit())) status = 1;
  if (traceOut != nullptr && !outputs.trace) {
    traceOut->flush();
    if (!*traceOut) {
      Report("cannot write the trace for --chart " + tracePath);
      status = 1;
    }
  }
  if (!WriteDumps(outputs, session.Pc())) status = 1;
  if (guideDumped && !WriteGuideDump(*outputs.guideDump, session.GuideNow())) status = 1;
  if (outputs.record && !Written(outputs.record->Commit())) status = 1;
  if (!chartsDrawn) status = 1;
  return status;
}

// Prints `text` on standard output; false, after one line on standard error, when it cannot
// be written there (a full disk, a closed pipe).
bool Printed(const std::string& text, const std::string& what) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  Report("cannot write " + what + " to standard output: " + FileErrorReason(errno));
  return false;
}

}  // namespace

int RunKelvane(int argc, char** argv) {
  CommandLine cl;
  KeySegments script;
  RecordedKeys recorded;
  RunOutputs outputs;
  try {
    cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) return Printed(UsageText(), "the help") ? 0 : 1;
    if (cl.version) return Printed(VersionText() + "\n", "the version") ? 0 : 1;
    if (cl.replayPath) {
      recorded = CheckRecording(cl.keyScript);
      const std::optional<std::string> version = RecordingVersion(cl.keyScript);
      if (version && *version != GameVersion()) {
        Report("--replay " + *cl.replayPath + ": recorded by version " + *version +
               " of the game, this is " + GameVersion() + ": it may not play the same game");
      }
    }
    script = ParseKeyScript(cl.keyScript);
    // Before any question and before a window opens: an output that cannot be made.
    if (cl.fromTracePath) {
      CheckChartOutput(*cl.chartPath);
    } else {
      outputs = OpenOutputs(cl);
    }
  } catch (const ReplayError& error) {
    Report("--replay " + *cl.replayPath + ": " + error.what());
    return 2;
  } catch (const CommandLineError& error) {
    Report(error.what());
    return 2;
  } catch (const KeyScriptError& error) {
    Report(std::string(error.what()) + " (see --help)");
    return 2;
  }

  if (cl.fromTracePath) return DrawChart(*cl.chartPath, *cl.fromTracePath) ? 0 : 1;

  try {
    CatchStopSignals();
    FrontEnd* front = nullptr;
    std::unique_ptr<Backend> backend = MakeBackend(cl, front);
    // A game whose data files are not there would fail at its start: it is not begun, and
    // every output is left as it was.
    const DataLocation data = FindDataDir(cl.dataDir);
    if (const std::optional<std::string> unreadable = UnreadableDataFile(data)) {
      std::string message = *unreadable;
      if (!data.found) message += "; " + data.lookedIn + "; name the data folder with --data DIR";
      Report(message);
      return 1;
    }
    std::optional<TemporaryTrace> temporary;
    std::ofstream temporaryOut;
    std::ostream* traceOut = outputs.trace ? &outputs.trace->Stream() : nullptr;
    std::string tracePath = outputs.trace ? outputs.trace->WritePath() : "";
    if (!outputs.trace && cl.chartPath) {
      temporary.emplace();
      tracePath = temporary->Path();
      temporaryOut.open(tracePath, std::ios::binary);
      if (!temporaryOut) {
        Report("cannot write the trace for --chart " + tracePath);
        return 1;
      }
      traceOut = &temporaryOut;
    }
    return Play(cl, *backend, front, std::move(script), std::move(recorded), data, outputs,
                traceOut, tracePath);
  } catch (const PlatformError& error) {
    Report(error.what());
    return 1;
  } catch (const ProgramExit& end) {
    return end.status;
  }
}

}  // namespace kelvane
