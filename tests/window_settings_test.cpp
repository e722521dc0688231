// The window's settings file: what is read from it (a damaged line passed over, the others
// used), what is written back (only the settings that changed, over their own lines, the
// player's comments and other lines kept), and where (through a symbolic link, never a home
// folder the window would have to create).
#include <gtest/gtest.h>

#ifdef KELVANE_HAVE_WINDOW

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "backends/sdl/window_settings.h"
#include "backends/sdl/window_settings_file.h"
#include "tests/temp_folder.h"

namespace kelvane {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

WindowSettings Changed(void (*change)(WindowSettings&)) {
  WindowSettings s;
  change(s);
  return s;
}

TEST(WindowSettingsTest, ReadsWhatItWrites) {
  WindowSettings s;
  s.muted = true;
  s.fullScreen = true;
  s.guide = false;
  s.speed = 0.75;
  s.width = 1000;
  s.height = 780;
  s.placed = true;
  s.x = -20;
  s.y = 40;
  for (const WindowSettings& settings : {s, WindowSettings{}}) {
    const ParsedWindowSettings parsed = ParseWindowSettings(FormatWindowSettings(settings));
    EXPECT_EQ(parsed.settings, settings);
    EXPECT_TRUE(parsed.problems.empty());
  }
  EXPECT_EQ(FormatWindowSettings(s),
            "# The Kelvane window as it was last left.\nmuted=1\nfullscreen=1\nguide=0\n"
            "speed=0.75\nwidth=1000\nheight=780\nx=-20\ny=40\n");
}

// Each line that is no setting is named by its number and passed over; the settings of the
// other lines are used. Comments, blank lines and another system's line ends are no damage.
TEST(WindowSettingsTest, ADamagedLineIsPassedOverAndTheOthersUsed) {
  struct Case {
    std::string text;
    WindowSettings settings;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"# mine\r\n\r\nmuted=1\r\nwidth=800\r\nheight=600\r\n",
       Changed([](WindowSettings& s) {
         s.muted = true;
         s.width = 800;
         s.height = 600;
       }),
       {}},
      {"muted=1\nfullscren=1\nguide=0\n",
       Changed([](WindowSettings& s) {
         s.muted = true;
         s.guide = false;
       }),
       {"line 2: no setting \"fullscren\""}},
      {"guide=2\nguide=\nguide=off\nguide=1 \nGuide=0\n",
       {},
       {"line 1: \"guide=2\" is not 0 or 1", "line 2: \"guide=\" is not 0 or 1",
        "line 3: \"guide=off\" is not 0 or 1", "line 4: \"guide=1 \" is not 0 or 1",
        "line 5: no setting \"Guide\""}},
      {"muted\n muted=1\nspeed=0.5\n",
       Changed([](WindowSettings& s) { s.speed = 0.5; }),
       {"line 1: \"muted\" is no name=value", "line 2: no setting \" muted\""}},
      {"speed=0\nspeed=2e3\nspeed=fast\nspeed=1001\n",
       {},
       {"line 1: \"speed=0\" is not a pace of 0.01..1000",
        "line 2: \"speed=2e3\" is not a pace of 0.01..1000",
        "line 3: \"speed=fast\" is not a pace of 0.01..1000",
        "line 4: \"speed=1001\" is not a pace of 0.01..1000"}},
      // Half a size or half a place is none; a size out of range is no half.
      {"width=800\nx=10\nmuted=1\n",
       Changed([](WindowSettings& s) { s.muted = true; }),
       {"line 1: width without height", "line 2: x without y"}},
      {"width=80\nheight=600\n",
       {},
       {"line 1: \"width=80\" is not a size of 160..16384", "line 2: height without width"}},
      {"x=70000\ny=0\nwidth=800x\nheight=600\n",
       {},
       {"line 1: \"x=70000\" is not a place of -65536..65536",
        "line 3: \"width=800x\" is not a size of 160..16384", "line 4: height without width",
        "line 2: y without x"}},
      // A later line of a name wins.
      {"guide=0\nguide=1\nx=5\ny=6\n",
       Changed([](WindowSettings& s) {
         s.placed = true;
         s.x = 5;
         s.y = 6;
       }),
       {}},
      // What reaches the terminal is escaped, and a long line cut.
      {"\x1b[2Jwidth=1\n" + std::string(60, 'a') + "\n",
       {},
       {"line 1: no setting \"\\x1b[2Jwidth\"",
        "line 2: \"" + std::string(40, 'a') + "...\" is no name=value"}},
  };
  for (const Case& c : cases) {
    const ParsedWindowSettings parsed = ParseWindowSettings(c.text);
    EXPECT_EQ(parsed.settings, c.settings) << c.text;
    EXPECT_EQ(parsed.problems, c.problems) << c.text;
  }
}

// Only what changed is written, over the line it was read from; everything else of the
// player's stays, line ends and all.
TEST(WindowSettingsTest, OnlyTheSettingsThatChangedAreWrittenOverTheirLines) {
  struct Case {
    const char* name;
    std::string text;
    void (*change)(WindowSettings&);
    std::string written;
  };
  const Case cases[] = {
      {"nothing changed", "# mine\nmuted=1\nvolume=3\n", [](WindowSettings&) {},
       "# mine\nmuted=1\nvolume=3\n"},
      {"over its own line", "# mine\nmuted=0\nvolume=3\nguide=1\n",
       [](WindowSettings& s) { s.muted = true; }, "# mine\nmuted=1\nvolume=3\nguide=1\n"},
      {"a new setting at the end", "muted=1", [](WindowSettings& s) { s.speed = 0.5; },
       "muted=1\nspeed=0.5\n"},
      {"a damaged line of its name mended", "fullscren=1\nwidth=abc\n",
       [](WindowSettings& s) {
         s.width = 1280;
         s.height = 960;
       },
       "fullscren=1\nwidth=1280\nheight=960\n"},
      {"the line that was used", "guide=oops\nguide=0\nguide=maybe\n",
       [](WindowSettings& s) { s.guide = true; }, "guide=oops\nguide=1\nguide=maybe\n"},
      {"another system's line end", "# mine\r\nmuted=0\r\n",
       [](WindowSettings& s) { s.muted = true; }, "# mine\r\nmuted=1\r\n"},
      {"a place as a pair", "x=10\ny=20\n", [](WindowSettings& s) { s.x = 30; }, "x=30\ny=20\n"},
      {"no file yet", "", [](WindowSettings& s) { s.muted = true; },
       FormatWindowSettings(Changed([](WindowSettings& s) { s.muted = true; }))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowSettings before = ParseWindowSettings(c.text).settings;
    WindowSettings after = before;
    c.change(after);
    const std::string written = UpdatedWindowSettings(c.text, before, after);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(ParseWindowSettings(written).settings, after);
  }
}

class WindowSettingsFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
  // The window's message lines while `run` runs.
  template <typename Run>
  static std::string Said(Run run) {
    ::testing::internal::CaptureStderr();
    run();
    return ::testing::internal::GetCapturedStderr();
  }
  kelvane::testing::TempFolder folder_{"kelvane_settings"};
};

TEST_F(WindowSettingsFileTest, SavedThroughARenameAndLoadedAgain) {
  const std::string path = Path("kelvane/window.conf");
  WindowSettingsFile file;
  EXPECT_EQ(Said([&] { file = LoadWindowSettings(path); }), "");  // none yet: the defaults
  EXPECT_EQ(file.settings, WindowSettings{});
  WindowSettings s;
  s.muted = true;
  ASSERT_TRUE(SaveWindowSettings(path, file, s));
  EXPECT_EQ(LoadWindowSettings(path).settings, s);
  s.fullScreen = true;
  ASSERT_TRUE(SaveWindowSettings(path, file, s));
  EXPECT_EQ(LoadWindowSettings(path).settings, s);
  // Nothing is left beside the file.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Path("kelvane"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"window.conf"});
}

// A misspelt line costs only itself: it is named with the file and its line, the good
// settings are used, and the file written back keeps the player's lines.
TEST_F(WindowSettingsFileTest, AMisspeltLineIsNamedAndTheGoodSettingsKept) {
  const std::string path = Path("window.conf");
  const std::string mine =
      "# my window, do not lose\nfullscren=1\nmuted=1\nwidth=900\n"
      "height=700\nguide=maybe\n";
  std::ofstream(path) << mine;
  WindowSettingsFile file;
  EXPECT_EQ(Said([&] { file = LoadWindowSettings(path); }),
            "kelvane: window settings " + path +
                " line 2: no setting \"fullscren\"; passed over\n"
                "kelvane: window settings " +
                path + " line 6: \"guide=maybe\" is not 0 or 1; passed over\n");
  EXPECT_TRUE(file.settings.muted);
  EXPECT_TRUE(file.settings.guide);
  EXPECT_EQ(file.settings.width, 900);
  // Closed as it was opened: the file is not written at all.
  const auto written = std::filesystem::last_write_time(path);
  ASSERT_TRUE(SaveWindowSettings(path, file, file.settings));
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
  EXPECT_EQ(ReadAll(path), mine);
  WindowSettings s = file.settings;
  s.speed = 2;
  s.width = 1000;
  ASSERT_TRUE(SaveWindowSettings(path, file, s));
  EXPECT_EQ(ReadAll(path),
            "# my window, do not lose\nfullscren=1\nmuted=1\nwidth=1000\n"
            "height=700\nguide=maybe\nspeed=2\n");
}

TEST_F(WindowSettingsFileTest, ManyDamagedLinesAreToldInFewLines) {
  const std::string path = Path("window.conf");
  std::ofstream(path) << "a\nb\nc\nd\ne\nmuted=1\n";
  WindowSettingsFile file;
  const std::string said = Said([&] { file = LoadWindowSettings(path); });
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;
  EXPECT_NE(said.find(path + ": 2 more damaged lines passed over\n"), std::string::npos) << said;
  EXPECT_TRUE(file.settings.muted);
}

// A settings file kept elsewhere (a dotfiles folder) behind a symbolic link: the file it
// names is written, with its permissions, and the link stays a link.
TEST_F(WindowSettingsFileTest, WrittenThroughASymbolicLink) {
  std::filesystem::create_directories(Path("dotfiles"));
  std::filesystem::create_directories(Path("config/kelvane"));
  std::ofstream(Path("dotfiles/window.conf")) << "# kept in git\nmuted=0\n";
  ASSERT_EQ(chmod(Path("dotfiles/window.conf").c_str(), 0644), 0);
  const std::string link = Path("config/kelvane/window.conf");
  ASSERT_EQ(symlink("../../dotfiles/window.conf", link.c_str()), 0);
  WindowSettingsFile file = LoadWindowSettings(link);
  WindowSettings s = file.settings;
  s.muted = true;
  ASSERT_TRUE(SaveWindowSettings(link, file, s));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(Path("dotfiles/window.conf")), "# kept in git\nmuted=1\n");
  struct stat info {};
  ASSERT_EQ(stat(Path("dotfiles/window.conf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// The folder of the file and the one above it are made; a home folder that does not exist is
// not: no settings are kept, and one line says why.
TEST_F(WindowSettingsFileTest, AHomeFolderThatDoesNotExistIsNotCreated) {
  WindowSettings s;
  s.muted = true;
  const std::string missing = Path("nobody") + "/.config/kelvane/window.conf";
  WindowSettingsFile none;
  bool saved = true;
  EXPECT_EQ(Said([&] { saved = SaveWindowSettings(missing, none, s); }),
            "kelvane: cannot keep the window settings in " + missing + ": " + Path("nobody") +
                " does not exist\n");
  EXPECT_FALSE(saved);
  EXPECT_FALSE(std::filesystem::exists(Path("nobody")));
  std::filesystem::create_directories(Path("home"));
  const std::string fresh = Path("home") + "/.config/kelvane/window.conf";
  ASSERT_TRUE(SaveWindowSettings(fresh, none, s));
  EXPECT_TRUE(LoadWindowSettings(fresh).settings.muted);
}

// Only a plain file is read: a pipe there would keep the window from ever opening, a device
// could be read for ever, and one longer than a settings file is someone else's. Each is
// passed over at once with one line, and left as it is.
TEST_F(WindowSettingsFileTest, WhatIsNoSettingsFileIsPassedOverAndLeftAlone) {
  struct Case {
    std::string name;
    void (*make)(const std::string& path);
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "not a plain file"},
      {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); },
       "not a plain file"},
      {"a device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
       "not a plain file"},
      {"a long file", [](const std::string& p) { std::ofstream(p) << std::string(5000, '#'); },
       "longer than 4096 bytes"},
  };
  const std::string path = Path("window.conf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(path);
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    ::testing::internal::CaptureStderr();
    std::future<WindowSettingsFile> loaded =
        std::async(std::launch::async, [&] { return LoadWindowSettings(path); });
    if (loaded.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "still waiting for " << path;
      // Lets a reader stuck on the pipe go.
      const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    WindowSettingsFile file = loaded.get();
    EXPECT_EQ(file.settings, WindowSettings{});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kelvane: ignoring the window settings in " + path + ": " + c.why + "\n");
    WindowSettings s;
    s.muted = true;
    EXPECT_FALSE(SaveWindowSettings(path, file, s));
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    std::filesystem::remove_all(path);
  }
}

TEST(WindowSettingsPathTest, UnderTheConfigurationFolder) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string xdg = savedXdg ? savedXdg : "";
  const std::string home = savedHome ? savedHome : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  setenv("HOME", "/home/sam", 1);
  EXPECT_EQ(WindowSettingsPath(), "/tmp/cfg/kelvane/window.conf");
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: not used
  EXPECT_EQ(WindowSettingsPath(), "/home/sam/.config/kelvane/window.conf");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(WindowSettingsPath(), "/home/sam/.config/kelvane/window.conf");
  unsetenv("HOME");
  EXPECT_EQ(WindowSettingsPath(), "");
  if (savedXdg) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  if (savedHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace kelvane

#endif  // KELVANE_HAVE_WINDOW
