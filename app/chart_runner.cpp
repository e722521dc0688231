#include "app/chart_runner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

extern char** environ;

namespace kelvane {

namespace fs = std::filesystem;

namespace {

constexpr char kChartProgram[] = "kelvane-chart";

void Report(const std::string& message) {
  std::cerr << "kelvane: " << message << std::endl;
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
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path program = ec ? fs::path(kChartProgram) : self.parent_path() / kChartProgram;
  if (!fs::exists(program, ec)) {
    Report("cannot draw " + chartPath + ": " + kChartProgram + " is not installed beside kelvane");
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
