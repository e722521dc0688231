// Plays many headless games in one process, for the soak: each line of standard input is one
// run, its command-line arguments separated by tabs (as the program takes them; --headless
// is implied). For every run it prints one line:
//   run ID status S games G outcomes C1,C2.. longest P heap B1,B2.. sound B
// where the outcomes are the matchEnd codes of its games, P the highest race clock seen and
// the heap figures the bytes in use as each game began (after the first game of a run, less
// the sound queue, which keeps every note for --wav and is given apart as B) and after the
// run. A line "start ID" comes before each run, so a crash or hang names its run.
// At the end, "heap growth B" gives how far the heap in use between runs rose above its
// level after the first run. A failing service or a fault of the program is printed as
// "fault ID message" and makes the exit status 1, as does a report that cannot be written.
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "backends/headless/headless_backend.h"
#include "host/output_file.h"
#include "host/printable_text.h"
#include "input/key_script.h"
#include "platform/virtual_pc.h"
#include "session/session.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_SOAK_ASAN 1
#endif
#endif
#ifdef KELVANE_SOAK_ASAN
// The sanitizer runtime's count of the bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace kelvane;

// Bytes of heap in use now.
long HeapInUse() {
#ifdef KELVANE_SOAK_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long>(mallinfo2().uordblks);
#endif
}

// Reads the trace as it is written, keeping only what the soak reports: the outcome code of
// every match and the highest race clock. It holds one line at a time.
class TraceScanner : public std::streambuf {
 public:
  std::vector<int> outcomes;
  int longest = -1000000;

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    if (c != '\n') {
      line_ += static_cast<char>(c);
      return c;
    }
    Number("\"outcomeCode\":", [&](int v) { outcomes.push_back(v); });
    Number("\"raceClock\":", [&](int v) { longest = std::max(longest, v); });
    line_.clear();
    return c;
  }

 private:
  template <typename F>
  void Number(const std::string& key, F take) {
    const std::size_t at = line_.find(key);
    if (at != std::string::npos) take(std::stoi(line_.substr(at + key.size())));
  }
  std::string line_;
};

// The headless backend, noting the heap in use as each game after the first begins: every
// game reads the time of day once, at start-up.
class SoakBackend : public HeadlessBackend {
 public:
  void Attach(VirtualPC& pc) override {
    pc_ = &pc;
    HeadlessBackend::Attach(pc);
  }
  long SecondsOfDay() override {
    if (++games > 1) {
      // The sound queue's notes are counted apart (headless lets them go as the game waits).
      const std::vector<SoundNote>& notes = pc_->Sound().Notes();
      const long sound = static_cast<long>(notes.capacity() * sizeof(SoundNote));
      soundBytes = sound;
      heap.push_back(HeapInUse() - sound);
    }
    return HeadlessBackend::SecondsOfDay();
  }
  int games = 0;
  std::vector<long> heap;  // less the sound queue
  long soundBytes = 0;     // the sound queue's notes when the last game began

 private:
  VirtualPC* pc_ = nullptr;
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

template <typename T>
std::string Joined(const std::vector<T>& values) {
  std::ostringstream out;
  for (std::size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
  return values.empty() ? "-" : out.str();
}

constexpr char kUsage[] =
    "Usage: kelvane_soak < RUNS\n"
    "Plays many headless games in one process, for the soak (scripts/soak.sh runs it). Each\n"
    "line of standard input is one run: the arguments of kelvane --headless, separated by\n"
    "tabs. For each run it prints \"start ID\", then\n"
    "  run ID status S games G outcomes C1,C2.. longest P heap B1,B2.. sound B\n"
    "and at the end \"heap growth B\". Exit status: 0, or 1 when a run failed or the report\n"
    "could not be written; 2 for an argument it does not take.\n"
    "\n"
    "  --help    show this text\n";

// False, after one line on standard error, once the report can no longer be written.
bool Reported() {
  if (std::cout.flush()) return true;
  std::cerr << "kelvane_soak: cannot write the report to standard output: "
            << FileErrorReason(errno) << std::endl;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string argument = argv[1];
    if (argc == 2 && (argument == "--help" || argument == "-h")) {
      std::cout << kUsage;
      return Reported() ? 0 : 1;
    }
    std::cerr << "kelvane_soak: unknown argument " << PrintableText(argument) << "\n" << kUsage;
    return 2;
  }
  std::string line;
  int id = 0;
  bool faulty = false;
  std::optional<long> heapAfterFirst;
  long growth = 0;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    ++id;
    std::cout << "start " << id << "\n";
    if (!Reported()) return 1;
    int status = 0;
    TraceScanner scanner;
    std::vector<long> heap;
    int games = 0;
    long soundBytes = 0;
    try {
      const CommandLine cl = ParseCommandLine(Split(line));
      SoakBackend backend;
      SessionOptions options;
      options.script = ParseKeyScript(cl.keyScript);
      options.platform.dataDir = cl.dataDir ? *cl.dataDir : KELVANE_DATA_DIR;
      options.answers = cl.answers;
      options.maxPasses = cl.maxPasses;
      // The guide works out its facts at every turn, as while a window shows it.
      options.guide = GuideWanted::kAlways;
      {
        std::ostream traceOut(&scanner);
        options.trace = &traceOut;
        Session session(backend, std::move(options));
        status = session.Run().status;
      }
      heap = backend.heap;
      games = backend.games;
      soundBytes = backend.soundBytes;
    } catch (const std::exception& error) {
      std::cout << "fault " << id << " " << PrintableText(error.what()) << "\n";
      faulty = true;
      status = 1;
    }
    const long after = HeapInUse();
    heap.push_back(after);
    if (!heapAfterFirst) {
      heapAfterFirst = after;
    } else {
      growth = std::max(growth, after - *heapAfterFirst);
    }
    std::cout << "run " << id << " status " << status << " games " << games << " outcomes "
              << Joined(scanner.outcomes) << " longest " << scanner.longest << " heap "
              << Joined(heap) << " sound " << soundBytes << "\n";
    if (!Reported()) return 1;
  }
  std::cout << "heap growth " << growth << "\n";
  if (!Reported()) return 1;
  return faulty ? 1 : 0;
}
