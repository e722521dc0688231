#include "app/app.h"

#include <unistd.h>

#include <cerrno>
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
#include "app/stop_signals.h"
#include "backends/headless/dumps.h"
#include "backends/headless/headless_backend.h"
#include "host/printable_text.h"
#include "input/game_recorder.h"
#include "input/key_script.h"
#include "input/replay_check.h"
#include "input/scripted_input.h"
#include "platform/platform_error.h"
#include "platform/virtual_pc.h"
#include "session/game_version.h"
#include "session/session.h"
#ifdef KELVANE_HAVE_WINDOW
#include "app/window_loader.h"
#endif

namespace kelvane {

namespace {

void Report(const std::string& message) {
  std::cerr << "kelvane: " << PrintableText(message) << std::endl;
}

std::unique_ptr<Backend> MakeBackend(const CommandLine& cl) {
  if (cl.headless) return std::make_unique<HeadlessBackend>();
#ifdef KELVANE_HAVE_WINDOW
  // Without --speed the window goes at the pace kept with its settings (0).
  return MakeWindowBackend(cl.speedGiven ? cl.speed : 0.0, cl.replayPath.has_value());
#else
  throw PlatformError("this build has no window; run with --headless");
#endif
}

// Writes the dumps asked for; false when one of them could not be written.
bool WriteDumps(const CommandLine& cl, VirtualPC& pc) {
  bool ok = true;
  auto check = [&](const DumpFailure& failure) {
    if (failure) {
      Report(*failure);
      ok = false;
    }
  };
  if (cl.screenshotPath) check(WriteScreenshot(pc, *cl.screenshotPath));
  if (cl.textDumpPath) check(WriteTextDump(pc, *cl.textDumpPath));
  if (cl.wavPath) check(WriteSound(pc, *cl.wavPath));
  return ok;
}

bool WriteGuideDump(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (out) return true;
  Report(CannotWrite(path));
  return false;
}

bool WriteRecording(const std::string& path, const GameRecorder& recorder) {
  std::ofstream out(path, std::ios::binary);
  out << recorder.Script();
  out.close();
  return static_cast<bool>(out);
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
int Play(const CommandLine& cl, Backend& backend, std::vector<KeySegment> script,
         std::vector<RecordedKey> recorded, std::ostream* traceOut, const std::string& tracePath) {
  const DataLocation data = FindDataDir(cl.dataDir);
  SessionOptions options;
  options.platform.dataDir = data.dir;
  options.platform.keepAllSound = cl.wavPath.has_value();
  options.answers = cl.answers;
  options.maxPasses = cl.maxPasses;
  options.script = std::move(script);
  if (cl.replayPath) options.replay = std::move(recorded);
  // A replay records what it plays: the recording again, with the version it names.
  options.record = cl.recordPath.has_value();
  if (cl.replayPath) options.recordingVersion = RecordingVersion(cl.keyScript).value_or("");
  options.trace = traceOut;
  bool chartsDrawn = true;
  int matches = 0;
  if (traceOut != nullptr && cl.chartPath) {
    options.afterMatchEnd = [&] {
      ++matches;
      if (!DrawChart(ChartPathOfMatch(*cl.chartPath, matches), tracePath, matches)) {
        chartsDrawn = false;
      }
    };
  }
  // The guide's facts are worked out only while the backend shows it or a dump asks for it.
  const bool guideDumped = cl.guideDumpPath.has_value();
  options.guide = guideDumped ? GuideWanted::kAlways : GuideWanted::kWhenShown;
  Session session(backend, std::move(options));

  SessionEnd end;
  try {
    end = session.Run();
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
  if (reason == ExitReason::kCutShort) {
    Report("--replay " + *cl.replayPath + ": the recording was cut short " + input.CutPlace() +
           " (it does not say how its game ended)");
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
  if (traceOut != nullptr) {
    traceOut->flush();
    if (!*traceOut) {
      Report(CannotWrite(tracePath));
      status = 1;
    }
  }
  if (!WriteDumps(cl, session.Pc())) status = 1;
  if (guideDumped && !WriteGuideDump(*cl.guideDumpPath, session.GuideNow())) status = 1;
  if (cl.recordPath && !WriteRecording(*cl.recordPath, session.Recorder())) {
    Report(CannotWrite(*cl.recordPath));
    status = 1;
  }
  if (!chartsDrawn) status = 1;
  return status;
}

}  // namespace

int RunKelvane(int argc, char** argv) {
  CommandLine cl;
  std::vector<KeySegment> script;
  std::vector<RecordedKey> recorded;
  try {
    cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
      std::cout << UsageText();
      return 0;
    }
    if (cl.version) {
      std::cout << VersionText() << "\n";
      return 0;
    }
    if (cl.replayPath) {
      recorded = CheckRecording(cl.keyScript);
      const std::optional<std::string> version = RecordingVersion(cl.keyScript);
      if (version && *version != GameVersion()) {
        Report("--replay " + *cl.replayPath + ": recorded by version " + *version +
               " of the game, this is " + GameVersion() + ": it may not play the same game");
      }
    }
    script = ParseKeyScript(cl.keyScript);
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
    std::unique_ptr<Backend> backend = MakeBackend(cl);
    std::optional<TemporaryTrace> temporary;
    std::optional<std::string> tracePath = cl.tracePath;
    if (!tracePath && cl.chartPath) {
      temporary.emplace();
      tracePath = temporary->Path();
    }
    std::ofstream traceFile;
    if (tracePath) {
      traceFile.open(*tracePath, std::ios::binary);
      if (!traceFile) {
        Report(CannotWrite(*tracePath));
        return 1;
      }
    }
    return Play(cl, *backend, std::move(script), std::move(recorded),
                tracePath ? &traceFile : nullptr, tracePath.value_or(""));
  } catch (const PlatformError& error) {
    Report(error.what());
    return 1;
  } catch (const ProgramExit& end) {
    return end.status;
  }
}

}  // namespace kelvane
