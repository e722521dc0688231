// The command-line parser: arguments (the input cut at zero bytes) are taken or refused with
// one line naming what was wrong; a command line taken, written out again, gives the same.
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz/fuzz_support.h"

namespace {

// The arguments that give `cl` again (the key script as one --type).
std::vector<std::string> Arguments(const kelvane::CommandLine& cl) {
  std::vector<std::string> args;
  auto add = [&](const std::string& option, const std::optional<std::string>& value) {
    if (value) args.insert(args.end(), {option, *value});
  };
  auto number = [](const std::optional<int>& v) {
    return v ? std::optional<std::string>(std::to_string(*v)) : std::nullopt;
  };
  if (cl.help) args.push_back("--help");
  if (cl.headless) args.push_back("--headless");
  if (!cl.keyScript.empty()) args.insert(args.end(), {"--type", cl.keyScript});
  add("--seed", cl.answers.seed);
  add("--mode", number(cl.answers.mode));
  add("--length", number(cl.answers.length));
  add("--difficulty", number(cl.answers.difficulty));
  if (cl.answers.noInstructions) args.push_back("--no-instructions");
  add("--max-passes", number(cl.maxPasses));
  add("--trace", cl.tracePath);
  add("--screenshot", cl.screenshotPath);
  add("--text-dump", cl.textDumpPath);
  add("--wav", cl.wavPath);
  add("--data", cl.dataDir);
  char speed[64];
  std::snprintf(speed, sizeof speed, "%.17g", cl.speed);
  args.insert(args.end(), {"--speed", speed});
  return args;
}

bool Same(const kelvane::CommandLine& a, const kelvane::CommandLine& b) {
  return a.help == b.help && a.headless == b.headless && a.keyScript == b.keyScript &&
         a.answers.seed == b.answers.seed && a.answers.mode == b.answers.mode &&
         a.answers.length == b.answers.length && a.answers.difficulty == b.answers.difficulty &&
         a.answers.noInstructions == b.answers.noInstructions && a.maxPasses == b.maxPasses &&
         a.tracePath == b.tracePath && a.screenshotPath == b.screenshotPath &&
         a.textDumpPath == b.textDumpPath && a.wavPath == b.wavPath && a.dataDir == b.dataDir &&
         a.speed == b.speed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  // --keys reads a file: only files of the private directory, never a device or the host's.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--keys") {
      args[i + 1] = kelvane::fuzz::PrivateDataDir() + "/keys" +
                    std::to_string(args[i + 1].size() % 3) + ".txt";
    }
  }
  kelvane::CommandLine cl;
  try {
    cl = kelvane::ParseCommandLine(args);
  } catch (const kelvane::CommandLineError& error) {
    const std::string message = error.what();
    KELVANE_FUZZ_CHECK(!message.empty() && message.find('\n') == std::string::npos, message);
    return 0;
  }
  KELVANE_FUZZ_CHECK(!cl.answers.mode || (*cl.answers.mode >= 1 && *cl.answers.mode <= 3), "mode");
  KELVANE_FUZZ_CHECK(!cl.answers.length || (*cl.answers.length >= 0 && *cl.answers.length <= 9),
                     "length");
  KELVANE_FUZZ_CHECK(
      !cl.answers.difficulty || (*cl.answers.difficulty >= 0 && *cl.answers.difficulty <= 9),
      "difficulty");
  KELVANE_FUZZ_CHECK(cl.speed >= 0.01 && cl.speed <= 1000, "speed");
  KELVANE_FUZZ_CHECK(Same(kelvane::ParseCommandLine(Arguments(cl)), cl), input);
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Three small key scripts for --keys to read; a missing one is refused.
  kelvane::fuzz::WriteDataFile("keys0.txt", "y12{Enter}n2");
  kelvane::fuzz::WriteDataFile("keys1.txt", "{pass 3}TT{wait}x");
  return 0;
}
