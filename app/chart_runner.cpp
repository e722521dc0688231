#include "app/chart_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "host/printable_text.h"

namespace kelvane {

namespace fs = std::filesystem;

namespace {

constexpr char kChartProgram[] = "kelvane-chart";

void Report(const std::string& message) {
  std::cerr << "kelvane: " << PrintableText(message) << std::endl;
}

// Where the chart program may be, best first: beside the running program, then where it was
// meant to be installed. Always full paths: a bare name would run one of the current folder.
std::vector<fs::path> ChartProgramCandidates() {
  std::vector<fs::path> places;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && self.is_absolute()) places.push_back(self.parent_path() / kChartProgram);
  const fs::path installed = fs::path(KELVANE_INSTALLED_BINDIR) / kChartProgram;
  if (installed.is_absolute() && (places.empty() || places.front() != installed)) {
    places.push_back(installed);
  }
  return places;
}

}  // namespace

std::string ChartPathOfMatch(const std::string& chartPath, int n) {
  if (n <= 1) return chartPath;
  const fs::path p(chartPath);
  return (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + p.extension().string()))
      .string();
}

bool DrawChart(const std::string& chartPath, const std::string& tracePath, int match) {
  std::error_code ec;
  if (fs::is_directory(tracePath, ec)) {
    Report("cannot read the trace " + tracePath + ": it is a directory");
    return false;
  }
  fs::path program;
  std::string tried;
  for (const fs::path& place : ChartProgramCandidates()) {
    if (fs::is_regular_file(place, ec)) {
      program = place;
      break;
    }
    tried += (tried.empty() ? "" : ", ") + place.string();
  }
  if (program.empty()) {
    Report("cannot draw " + chartPath + ": " + kChartProgram + " not found (looked at " + tried +
           ")");
    return false;
  }
  // The paths go to the program as they are, never through a shell.
  std::vector<std::string> args{program.string()};
  if (match > 0) {
    args.push_back("--match");
    args.push_back(std::to_string(match));
  }
  args.push_back(chartPath);
  args.push_back(tracePath);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The chart program takes signals as any program does (the game holds its stop signals
  // back and ignores a closed pipe).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipe);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    Report("cannot run " + program.string() + ": " + std::strerror(failed));
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      Report("lost " + program.string());
      return false;
    }
  }
  // The chart program has said what went wrong itself.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kelvane
