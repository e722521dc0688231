// Only a build with a window has a window module to load.
#ifdef KELVANE_HAVE_WINDOW
#include "app/window_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "backends/sdl/window_module.h"
#include "platform/platform_error.h"
#include "platform/stop_signal.h"

namespace kelvane {

namespace fs = std::filesystem;

namespace {

// Where the module may be, best first: beside the program (a build folder), the install's
// module folder relative to the program, then that folder where it was meant to be installed.
std::vector<fs::path> ModuleCandidates() {
  std::vector<fs::path> places;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    places.push_back(program.parent_path() / KELVANE_WINDOW_MODULE_FILE);
    places.push_back(program.parent_path() / KELVANE_WINDOW_MODULE_FROM_BIN /
                     KELVANE_WINDOW_MODULE_FILE);
  }
  places.push_back(fs::path(KELVANE_WINDOW_MODULE_INSTALLED) / KELVANE_WINDOW_MODULE_FILE);
  return places;
}

MakeWindowBackendFunction LoadModule() {
  std::string tried;
  for (const fs::path& place : ModuleCandidates()) {
    std::error_code ec;
    if (!fs::is_regular_file(place, ec)) {
      tried += (tried.empty() ? "" : ", ") + place.string();
      continue;
    }
    // Always a full path, so the loader's own search never picks the module.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      throw PlatformError("cannot load the window module: " + std::string(why ? why : "?"));
    }
    void* entry = dlsym(module, kMakeWindowBackendSymbol);
    if (entry == nullptr) {
      throw PlatformError(place.string() + " is not a window module of this game");
    }
    return reinterpret_cast<MakeWindowBackendFunction>(entry);
  }
  throw PlatformError("no window module (" + tried + "); run with --headless for a run " +
                      "without a window");
}

}  // namespace

std::unique_ptr<FrontEnd> MakeWindowBackend(double speed, bool replay) {
  static const MakeWindowBackendFunction make = LoadModule();
  return std::unique_ptr<FrontEnd>(make(speed, replay, &ProgramStopSignalNotes()));
}

}  // namespace kelvane

#endif  // KELVANE_HAVE_WINDOW
