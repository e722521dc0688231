// Two programs racing each other over loopback, headless, each side scripted: the match is the
// local two-player game of the same keys, both sides record and trace it alike, and a match
// that cannot go on (a side killed, two games that differ, two versions, a key for the other
// yacht) ends both sides with their line, status and ending.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "input/key_script.h"
#include "net/link.h"
#include "net/match.h"
#include "net/peer.h"
#include "net/seat_keys.h"
#include "net/source_digest.h"
#include "session/game_version.h"
#include "tests/temp_folder.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LastLine(const std::string& text) {
  std::string body = text;
  while (!body.empty() && body.back() == '\n') body.pop_back();
  return body.substr(body.rfind('\n') + 1);
}

// A skipper's one-player keys, each typed at the beginning of a race pass.
using PassKeys = std::vector<std::pair<int, std::string>>;

std::string ScriptOf(const PassKeys& keys) {
  std::string script;
  for (const auto& [pass, key] : keys) script += "{pass " + std::to_string(pass) + "}" + key;
  return script;
}

class NetMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = testing::MakeTempFolder("kelvane_net_" + std::string(info->name()));
  }
  void TearDown() override {
    // A side a failed check left running goes with the test.
    for (const char* name : {"host", "guest"}) {
      const std::string pid = ReadAll(dir_ / (std::string(name) + ".pid"));
      if (!pid.empty() && ReadAll(dir_ / (std::string(name) + ".rc")).empty()) {
        kill(std::stoi(pid), SIGKILL);
      }
    }
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Starts the program as `name` in the background: its output in name.err, its status in
  // name.rc once it ends, its process in name.pid.
  void Start(const std::string& name, const std::string& args, const std::string& env = "") {
    for (const char* ext : {".err", ".rc", ".pid"}) fs::remove(dir_ / (name + ext));
    const std::string command = "cd '" + dir_.string() + "' && { env " + env +
                                " '" KELVANE_BINARY "' " + args + " >" + name + ".out 2>" + name +
                                ".err & echo $! >" + name + ".pid; wait $!; echo $? >" + name +
                                ".rc; } </dev/null " + ">/dev/null 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // The text of `file` once it holds `text` (within `seconds`), or "".
  std::string WaitFor(const std::string& file, const std::string& text, double seconds = 10) {
    const Clock::time_point began = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - began).count() < seconds) {
      const std::string now = ReadAll(dir_ / file);
      if (now.find(text) != std::string::npos) return now;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
  // The status `name` ended with, within `seconds` (-1: still running).
  int StatusOf(const std::string& name, double seconds = 30) {
    const std::string rc = WaitFor(name + ".rc", "\n", seconds);
    return rc.empty() ? -1 : std::stoi(rc);
  }
  // Starts the host and says where a guest joins it.
  std::string StartHost(const std::string& args, const std::string& env = "") {
    Start("host", "--headless --host 127.0.0.1:0 " + args, env);
    const std::string err = WaitFor("host.err", "--join ");
    const std::size_t at = err.find("--join ");
    if (at == std::string::npos) return "";
    std::string address = err.substr(at + 7);
    return address.substr(0, address.find('\n'));
  }
  // Runs the program in the foreground; its status.
  int Run(const std::string& args) {
    const std::string command =
        "cd '" + dir_.string() + "' && '" KELVANE_BINARY "' " + args + " >run.out 2>run.err";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Read(const std::string& file) { return ReadAll(dir_ / file); }
  // Races a scripted match to the end its scripts give it: the host with `hostArgs` (its
  // options and its script, quoted), the guest typing `guestScript`. Both end with status 0
  // at an N, their recordings and traces (host.rec, host.trace) equal; the recording.
  std::string RaceToTheEnd(const std::string& hostArgs, const std::string& guestScript) {
    const std::string address = StartHost(hostArgs + " --record host.rec --trace host.trace");
    EXPECT_FALSE(address.empty()) << Read("host.err");
    if (address.empty()) return "";
    Start("guest", "--headless --join " + address + " --type '" + guestScript +
                       "' --record guest.rec --trace guest.trace");
    EXPECT_EQ(StatusOf("guest"), 0) << Read("guest.err");
    EXPECT_EQ(StatusOf("host"), 0) << Read("host.err");
    const std::string recording = Read("host.rec");
    EXPECT_EQ(Read("guest.rec"), recording);
    EXPECT_EQ(Read("guest.trace"), Read("host.trace"));
    EXPECT_EQ(LastLine(recording), "{end answered-no 0 0}");
    return recording;
  }

  fs::path dir_;
};

struct MatchCase {
  const char* name;
  int delay;
  const char* hostAnswers;  // options and the script's start
  PassKeys hostKeys;
  PassKeys guestKeys;
};

TEST_F(NetMatchTest, TheMatchIsTheLocalTwoPlayerGameOfTheSameKeysAtTheirPassesPlusTheDelay) {
  const MatchCase cases[] = {
      {"seeded, d 1, keys of both in one pass, Ctrl+D and the guest's Escape",
       1,
       "--seed 7 --length 0 --difficulty 9 --no-instructions --type '",
       {{-14, "M"}, {-10, "1"}, {-10, "{Ctrl-D}"}, {3, "T"}, {5, "<"}},
       {{-13, "J"}, {-10, "5"}, {-9, "{Esc}"}, {2, "5"}, {4, "A"}}},
      {"unseeded at the host's time of day, d 2",
       2,
       "--length 1 --difficulty 5 --no-instructions --type '{clock 08:17:03}N",
       {{-15, "S"}, {-12, "9"}, {0, "H"}},
       {{-15, "L"}, {-12, "0"}, {1, ">"}}},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string recording =
        RaceToTheEnd("--net-delay " + std::to_string(c.delay) + " " + c.hostAnswers +
                         ScriptOf(c.hostKeys) + "{wait}xN'",
                     ScriptOf(c.guestKeys));
    if (HasFailure()) return;
    // Each side's recording replays to the trace the live games wrote.
    for (const char* side : {"host", "guest"}) {
      EXPECT_EQ(Run(std::string("--headless --replay ") + side + ".rec --trace replay.trace"), 0)
          << Read("run.err");
      EXPECT_EQ(Read("replay.trace"), Read("host.trace")) << side;
    }
    // The local game: each key as its own yacht's two-player key, d passes later, the host's
    // before the guest's.
    std::map<int, std::string> local;
    for (const auto& [keys, seat] :
         {std::pair{&c.hostKeys, net::Seat::kHost}, std::pair{&c.guestKeys, net::Seat::kGuest}}) {
      for (const auto& [pass, key] : *keys) {
        const std::vector<KeySegment> typed = ParseKeyScript(key);
        ASSERT_EQ(typed.front().keys.size(), 1u) << key;
        if (const std::optional<std::string> own = net::OwnYachtKey(seat, typed.front().keys[0])) {
          local[pass + c.delay] += ScriptTextOfKey(*own).value();
        }
      }
    }
    std::string script;
    for (const auto& [pass, keys] : local) script += "{pass " + std::to_string(pass) + "}" + keys;
    EXPECT_EQ(Run(std::string("--headless --mode 3 ") + c.hostAnswers + script +
                  "{wait}xN' --record local.rec --trace local.trace"),
              0)
        << Read("run.err");
    EXPECT_EQ(Read("local.trace"), Read("host.trace"));
    EXPECT_EQ(Read("local.rec"), recording);
  }
}

TEST_F(NetMatchTest, RaceAgainIsAnsweredOnEitherSideAndTakenByBothGames) {
  const std::string race = "{pass -14}M{pass -10}1{pass 3}T{pass 5}<";
  const std::string guestRace = "{pass -13}J{pass -10}5{pass 2}5{pass 4}A";
  const std::string again = "{wait}xY{wait}Y7{Enter}n309" + race;
  const struct {
    const char* name;
    std::string host;   // after the first race's keys
    std::string guest;  // after the guest's first race's keys
    int races;
    const char* declinedOn;  // the side told "your friend declined another race", or none
  } cases[] = {
      {"a Y from both, then an N from both", again + "{wait}xN", "{wait}Y" + guestRace + "{wait}N",
       2, nullptr},
      {"the host's Y, the guest's N", again + "{wait}xN", "{wait}N", 1, "host"},
      {"the host's N, the guest's Y", "{wait}xN", "{wait}Y", 1, "guest"},
      {"the host's Y, a guest whose script has no answer left", again + "{wait}xN", "", 1, "host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string recording = RaceToTheEnd(
        "--seed 7 --length 0 --difficulty 9 --no-instructions --type '" + race + c.host + "'",
        guestRace + c.guest);
    if (HasFailure()) return;
    std::size_t races = 0;
    for (std::size_t at = 0; (at = recording.find("{poll -13 1}", at)) != std::string::npos; ++at) {
      ++races;
    }
    EXPECT_EQ(races, static_cast<std::size_t>(c.races)) << recording;
    for (const char* side : {"host", "guest"}) {
      const bool told = c.declinedOn != nullptr && std::string(c.declinedOn) == side;
      EXPECT_EQ(Read(std::string(side) + ".err").find("your friend declined another race") !=
                    std::string::npos,
                told)
          << side << ": " << Read(std::string(side) + ".err");
    }
    EXPECT_EQ(Run("--headless --replay guest.rec --trace replay.trace"), 0) << Read("run.err");
    EXPECT_EQ(Read("replay.trace"), Read("host.trace"));
  }
}

TEST_F(NetMatchTest, ASideKilledInMidRaceEndsTheOtherWithinSixSecondsAndItsRecordingReplays) {
  const std::string slow = "KELVANE_NET_TEST_PASS_PAUSE=0.1";
  const std::string address = StartHost(
      "--seed 3 --length 9 --difficulty 0 --no-instructions --type '{wait}xN' --record host.rec "
      "--trace host.trace",
      slow);
  ASSERT_FALSE(address.empty()) << Read("host.err");
  Start("guest", "--headless --join " + address + " --trace guest.trace", slow);
  // In mid race: some turns traced.
  // (the trace is written as the game goes, beside its file until it is whole)
  ASSERT_FALSE(WaitFor("guest.trace.part", "\"raceClock\"").empty()) << Read("guest.err");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const pid_t guest = std::stoi(Read("guest.pid"));
  ASSERT_EQ(kill(guest, SIGKILL), 0);
  const Clock::time_point killed = Clock::now();
  EXPECT_EQ(StatusOf("host", 10), net::kPeerLeftStatus) << Read("host.err");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - killed).count(), 6.0);
  EXPECT_NE(Read("host.err").find("the guest's skipper left the match"), std::string::npos)
      << Read("host.err");
  const std::string recording = Read("host.rec");
  EXPECT_NE(LastLine(recording).find("{end peer-left 4"), std::string::npos) << recording;
  EXPECT_EQ(Run("--headless --replay host.rec --trace replay.trace"), net::kPeerLeftStatus)
      << Read("run.err");
  EXPECT_EQ(Read("replay.trace"), Read("host.trace"));
}

TEST_F(NetMatchTest, APlantedDifferenceIsCaughtAtItsPassOnBothSides) {
  const std::string address = StartHost(
      "--seed 11 --length 0 --difficulty 9 --no-instructions --type '{pass -12}M{wait}xN' "
      "--record host.rec");
  ASSERT_FALSE(address.empty()) << Read("host.err");
  Start("guest", "--headless --join " + address + " --record guest.rec",
        "KELVANE_NET_TEST_DESYNC=-10");
  EXPECT_EQ(StatusOf("guest"), net::kDesyncStatus) << Read("guest.err");
  EXPECT_EQ(StatusOf("host"), net::kDesyncStatus) << Read("host.err");
  for (const char* side : {"host", "guest"}) {
    const std::string err = Read(std::string(side) + ".err");
    EXPECT_NE(err.find("the two games of the match differ after race pass -10\n"),
              std::string::npos)
        << side << ": " << err;
    const std::string end = LastLine(Read(std::string(side) + ".rec"));
    EXPECT_NE(end.find("{end desync 1"), std::string::npos) << side << ": " << end;
  }
}

TEST_F(NetMatchTest, AnotherVersionIsRefusedOnBothSidesNamingBoth) {
  const std::string address = StartHost("--seed 1 --type 'N'");
  ASSERT_FALSE(address.empty()) << Read("host.err");
  Start("guest", "--headless --join " + address, "KELVANE_NET_TEST_VERSION=9.9.9");
  for (const char* side : {"guest", "host"}) {
    EXPECT_EQ(StatusOf(side), net::kPeerLeftStatus) << side;
    const std::string err = Read(std::string(side) + ".err");
    EXPECT_NE(err.find("9.9.9"), std::string::npos) << side << ": " << err;
    EXPECT_NE(err.find(GameVersion() + " (recording format"), std::string::npos)
        << side << ": " << err;
  }
}

TEST_F(NetMatchTest, AKeyForTheOtherYachtEndsTheMatchNamingIt) {
  const std::string address = StartHost(
      "--seed 5 --length 0 --difficulty 9 --no-instructions --type '{wait}xN' --record host.rec");
  ASSERT_FALSE(address.empty()) << Read("host.err");
  // A guest of its own, which answers the host's first keys with one of the host's yacht.
  net::Hello hello;
  hello.seat = net::Seat::kGuest;
  hello.gameVersion = GameVersion();
  hello.recordingFormat = net::kRecordingFormat;
  hello.sources = net::GameSourceDigest();
  net::Peer host(net::Link::Connect(net::ParseAddress(address, false)), net::Seat::kHost, hello);
  host.Greet();
  std::optional<net::Keys> first;
  for (int i = 0; i < 1000 && !first; ++i) {
    std::optional<net::Message> message = host.Next(5);
    ASSERT_TRUE(message.has_value());
    if (auto* keys = std::get_if<net::Keys>(&*message)) first = *keys;
  }
  ASSERT_TRUE(first.has_value());
  host.Send(net::Keys{first->pass, 0, "A"});
  EXPECT_EQ(StatusOf("host"), net::kPeerLeftStatus) << Read("host.err");
  EXPECT_NE(Read("host.err").find("with a key of no key map of the guest's yacht (code 65)"),
            std::string::npos)
      << Read("host.err");
  EXPECT_NE(LastLine(Read("host.rec")).find("{end peer-left 4"), std::string::npos)
      << Read("host.rec");
  host.Leave(net::Bye{});
}

TEST_F(NetMatchTest, TheGuestsAnswersAndAHostsOtherWayOfPlayAreRefused) {
  for (const char* args :
       {"--join 127.0.0.1:1 --seed 3", "--join 127.0.0.1:1 --mode 3",
        "--join 127.0.0.1:1 --length 2", "--join 127.0.0.1:1 --difficulty 2",
        "--join 127.0.0.1:1 --no-instructions", "--join 127.0.0.1:1 --net-delay 2",
        "--host 0 --mode 1", "--host 5000 --join 1.2.3.4:5", "--join nowhere",
        "--host 0 --net-delay 9", "--join 127.0.0.1:1 --speed 2"}) {
    EXPECT_EQ(Run(std::string("--headless ") + args), 2) << args;
    EXPECT_NE(Read("run.err").find("kelvane: "), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace kelvane
