#include "app/app.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/data_dir.h"
#include "backends/headless/dumps.h"
#include "backends/headless/headless_backend.h"
#include "backends/headless/key_script.h"
#include "flow/game.h"
#include "flow/program.h"
#include "flow/trace.h"
#include "screen/platform/virtual_pc.h"
#ifdef KELVANE_HAVE_WINDOW
#include "app/window_loader.h"
#endif

namespace kelvane {

namespace {

void Report(const std::string& message) {
  std::cerr << "kelvane: " << message << std::endl;
}

std::unique_ptr<Backend> MakeBackend(const CommandLine& cl, std::vector<KeySegment> script) {
  if (cl.headless) return std::make_unique<HeadlessBackend>(std::move(script));
#ifdef KELVANE_HAVE_WINDOW
  return MakeWindowBackend(cl.speed, std::move(script));
#else
  throw PlatformError("this build has no window; run with --headless");
#endif
}

// Writes the dumps asked for; false when one of them could not be written.
bool WriteDumps(const CommandLine& cl, VirtualPC& pc) {
  bool ok = true;
  auto check = [&](bool written, const std::string& path) {
    if (!written) {
      Report("cannot write " + path);
      ok = false;
    }
  };
  if (cl.screenshotPath) check(WriteScreenshot(pc, *cl.screenshotPath), *cl.screenshotPath);
  if (cl.textDumpPath) check(WriteTextDump(pc, *cl.textDumpPath), *cl.textDumpPath);
  if (cl.wavPath) check(WriteSound(pc, *cl.wavPath), *cl.wavPath);
  return ok;
}

// Plays until the program ends; the status of that ending.
int Play(const CommandLine& cl, Backend& backend, std::ostream* traceOut) {
  PlatformOptions options;
  options.dataDir = cl.dataDir ? *cl.dataDir : DefaultDataDir();
  options.maxPasses = cl.maxPasses;
  VirtualPC pc(backend, options);
  std::optional<TraceWriter> trace;
  if (traceOut != nullptr) trace.emplace(*traceOut);
  Game game(pc, cl.answers, trace ? &*trace : nullptr);

  int status = 0;
  try {
    RunProgram(game);
  } catch (const ProgramExit& end) {
    status = end.status;
  } catch (const PlatformError& error) {
    Report(error.what());
    status = 1;
  } catch (const std::exception& error) {
    // A fault of the program itself: still leave the dumps that show where it was.
    Report(std::string("internal error: ") + error.what());
    status = 1;
  }
  if (traceOut != nullptr) traceOut->flush();
  if (!WriteDumps(cl, pc)) status = 1;
  return status;
}

}  // namespace

int RunKelvane(int argc, char** argv) {
  CommandLine cl;
  std::vector<KeySegment> script;
  try {
    cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
      std::cout << UsageText();
      return 0;
    }
    script = ParseKeyScript(cl.keyScript);
  } catch (const CommandLineError& error) {
    Report(error.what());
    return 2;
  } catch (const KeyScriptError& error) {
    Report(std::string(error.what()) + " (see --help)");
    return 2;
  }

  try {
    std::unique_ptr<Backend> backend = MakeBackend(cl, std::move(script));
    std::ofstream traceFile;
    if (cl.tracePath) {
      traceFile.open(*cl.tracePath, std::ios::binary);
      if (!traceFile) {
        Report("cannot write " + *cl.tracePath);
        return 1;
      }
    }
    return Play(cl, *backend, cl.tracePath ? &traceFile : nullptr);
  } catch (const PlatformError& error) {
    Report(error.what());
    return 1;
  } catch (const ProgramExit& end) {
    return end.status;
  }
}

}  // namespace kelvane
