// Programs a test runs in the background in a folder of its own: each one's standard error in
// NAME.err, its process in NAME.pid and its status in NAME.rc once it ends; what a test left
// running goes with it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kelvane::testing {

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class BackgroundRuns {
 public:
  explicit BackgroundRuns(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~BackgroundRuns() {
    for (const std::string& name : names_) {
      if (const int pid = Pid(name); pid > 0 && Read(name + ".rc").empty()) kill(pid, SIGKILL);
    }
    // Each one's shell writes its status last: then nothing more is written in the folder.
    for (const std::string& name : names_) StatusOf(name, 5);
  }
  BackgroundRuns(const BackgroundRuns&) = delete;
  BackgroundRuns& operator=(const BackgroundRuns&) = delete;

  // Starts `binary` with `args` (shell words) as `name`, with `env` ("NAME=VALUE ...") added.
  bool Start(const std::string& name, const std::string& binary, const std::string& args,
             const std::string& env = "") {
    for (const char* ext : {".err", ".rc", ".pid", ".out"}) {
      std::filesystem::remove(dir_ / (name + ext));
    }
    names_.push_back(name);
    const std::string command = "cd '" + dir_.string() + "' && { env " + env + " '" + binary +
                                "' " + args + " >" + name + ".out 2>" + name + ".err & echo $! >" +
                                name + ".pid; wait $!; echo $? >" + name +
                                ".rc; } </dev/null >/dev/null 2>&1 &";
    return std::system(command.c_str()) == 0;
  }
  // The text of `file` once it holds `text` (within `seconds`), or "".
  std::string WaitFor(const std::string& file, const std::string& text, double seconds = 10) {
    const auto began = std::chrono::steady_clock::now();
    for (;;) {
      const std::string now = Read(file);
      if (now.find(text) != std::string::npos) return now;
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >
          seconds) {
        return "";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // The status `name` ended with, within `seconds` (-1: still running).
  int StatusOf(const std::string& name, double seconds = 30) {
    const std::string rc = WaitFor(name + ".rc", "\n", seconds);
    return rc.empty() ? -1 : std::stoi(rc);
  }
  int Pid(const std::string& name) {
    const std::string pid = Read(name + ".pid");
    return pid.empty() ? -1 : std::stoi(pid);
  }
  std::string Read(const std::string& file) { return ReadWhole(dir_ / file); }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::vector<std::string> names_;
};

}  // namespace kelvane::testing
