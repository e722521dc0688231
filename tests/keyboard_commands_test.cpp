// Keys into the yachts' command queues, the special keys, and the markers line on row 1.
#include "screen/keyboard_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::Rig;

// A rig in the middle of a race: keys come only from the buffer, never from a script.
struct RaceRig : Rig {
  // Play mode 0 is one player on yacht 1, 1 is both yachts sailed by the computer, and 2 is two
  // players. The yachts get names because the markers line prints them.
  explicit RaceRig(float playMode) {
    pc.SetKeyPolling(true);
    st().playMode = playMode;
    st().boats[1].boatName = "AUSTRALIA II";
    st().boats[2].boatName = "LIBERTY";
  }
  void Press(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) pc.Keys().Push(k);
  }
  BoatState& Boat(int b) { return st().boats[b]; }
  // The const_cast lets a const method reach pc.Sound(); that is sound because no RaceRig here is
  // declared const. The notes are returned by value, so a caller holds a snapshot that later
  // polling does not change.
  std::vector<SoundNote> Tones() const { return const_cast<RaceRig*>(this)->pc.Sound().Notes(); }
};

const std::string kCtrlD = "\x04";

// The maps work by position: a key's index in its map is the index of its command in
// kCommandLetters. With two players '1' and '!' are at index 3 of the left maps and '7' and '&' at
// index 3 of the right ones, and all four mean 'T'. Inserting or moving a character in one map
// shifts the meaning of the keys after it.
TEST(KeyMaps, EveryMapHasOneKeyForEachCommand) {
  // Each position of a map is a command letter of the same position.
  EXPECT_EQ(kCommandLetters, "MJSTL0123456789<>H");
  for (const std::string* map : {&kKeyMapSolo, &kKeyMapSoloAlt, &kKeyMapLeft, &kKeyMapLeftAlt,
                                 &kKeyMapRight, &kKeyMapRightAlt}) {
    EXPECT_EQ(map->size(), 18u) << *map;
  }
  EXPECT_EQ(kKeyMapSolo, "MJSTL0123456789<>H");
  EXPECT_EQ(kKeyMapSoloAlt, "mjstl0123456789,.h");
  EXPECT_EQ(kKeyMapLeft, "ADG1Y23456QWERTZBC");
  EXPECT_EQ(kKeyMapLeftAlt, "adg!y@#$%^qwertzbc");
  // Character 96 is the grave accent in ASCII, at index 2 and so the key for 'S'. The first
  // literal is wrapped in std::string because adding a char to a bare literal would move a pointer
  // instead of appending.
  EXPECT_EQ(kKeyMapRight, std::string("K;") + static_cast<char>(96) + "7]890-=UIOP[N/,");
  EXPECT_EQ(kKeyMapRightAlt, "k:~&}*()_+uiop{n?<");
}

struct KeyCase {
  const char* name;
  float playMode;
  std::string key;
  // These hold command letters, not the keys pressed; where all four are empty the key must be
  // ignored.
  std::string helm1, trim1, helm2, trim2;  // the queues afterwards
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// KeyCase. Without it a failing case would be reported as a dump of bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyToQueueTest : public ::testing::TestWithParam<KeyCase> {};

// All four queues are compared, so a command that reaches the wrong yacht, or the wrong queue of
// the right yacht, fails. '<', '>' and 'H' belong in the helm queue, the other letters in the trim
// queue.
TEST_P(KeyToQueueTest, QueuesTheCommandForTheKeysYacht) {
  const KeyCase& c = GetParam();
  RaceRig rig(c.playMode);
  rig.Press({c.key});
  PollKeyboard(rig.game);
  EXPECT_EQ(rig.Boat(1).helmQueue, c.helm1);
  EXPECT_EQ(rig.Boat(1).trimQueue, c.trim1);
  EXPECT_EQ(rig.Boat(2).helmQueue, c.helm2);
  EXPECT_EQ(rig.Boat(2).trimQueue, c.trim2);
  // A key that means nothing is still taken from the buffer, and without a tone.
  EXPECT_TRUE(rig.pc.Keys().Empty());
  EXPECT_TRUE(rig.Tones().empty());
}

// The same key can change yacht and command with the mode: ',' is '<' for yacht 1 with one player
// but 'H' for yacht 2 with two. As a worked case, '2' with two players is at index 5 of
// kKeyMapLeft, and index 5 of kCommandLetters is '0', a trim command for yacht 1.
INSTANTIATE_TEST_SUITE_P(Keys, KeyToQueueTest,
                         ::testing::Values(
                             // One player sails yacht 1, with either case of each key.
                             KeyCase{"SoloMainsail", 0, "M", "", "M", "", ""},
                             KeyCase{"SoloMainsailLower", 0, "m", "", "M", "", ""},
                             KeyCase{"SoloTighten", 0, "t", "", "T", "", ""},
                             KeyCase{"SoloLoosen", 0, "L", "", "L", "", ""},
                             KeyCase{"SoloDigitZero", 0, "0", "", "0", "", ""},
                             KeyCase{"SoloDigitNine", 0, "9", "", "9", "", ""},
                             KeyCase{"SoloLeftArrow", 0, "<", "<", "", "", ""},
                             KeyCase{"SoloLeftComma", 0, ",", "<", "", "", ""},
                             KeyCase{"SoloRightPoint", 0, ".", ">", "", "", ""},
                             KeyCase{"SoloHelmUpper", 0, "H", "H", "", "", ""},
                             KeyCase{"SoloHelmLower", 0, "h", "H", "", "", ""},
                             KeyCase{"SoloUnknown", 0, "A", "", "", "", ""},
                             KeyCase{"SoloBackspace", 0, "\b", "", "", "", ""},
                             // Cursor up is code 0 and "H": as a whole it is in no map.
                             KeyCase{"SoloCursorKey", 0, keys::Up(), "", "", "", ""},
                             KeyCase{"SoloCursorRight", 0, keys::Right(), "", "", "", ""},
                             // Two players: the left hand sails yacht 1, the right hand yacht 2.
                             KeyCase{"LeftTensionZero", 2, "2", "", "0", "", ""},
                             KeyCase{"LeftTighten", 2, "1", "", "T", "", ""},
                             KeyCase{"LeftTightenShifted", 2, "!", "", "T", "", ""},
                             KeyCase{"LeftTensionNine", 2, "T", "", "9", "", ""},
                             KeyCase{"LeftRudderLeft", 2, "z", "<", "", "", ""},
                             KeyCase{"LeftStraighten", 2, "C", "H", "", "", ""},
                             KeyCase{"RightMainsail", 2, "K", "", "", "", "M"},
                             KeyCase{"RightSpinnakerGrave", 2, "`", "", "", "", "S"},
                             KeyCase{"RightSpinnakerTilde", 2, "~", "", "", "", "S"},
                             KeyCase{"RightTensionZero", 2, "8", "", "", "", "0"},
                             KeyCase{"RightTensionZeroShifted", 2, "*", "", "", "", "0"},
                             KeyCase{"RightStraightenComma", 2, ",", "", "", "H", ""},
                             KeyCase{"RightStraightenLess", 2, "<", "", "", "H", ""},
                             KeyCase{"RightRudderRight", 2, "?", "", "", ">", ""},
                             KeyCase{"TwoPlayersMIgnored", 2, "M", "", "", "", ""},
                             KeyCase{"TwoPlayersmIgnored", 2, "m", "", "", "", ""},
                             KeyCase{"TwoPlayersCursorKey", 2, keys::Left(), "", "", "", ""},
                             // The computer sails both yachts: keys count for nothing.
                             KeyCase{"WatchTighten", 1, "T", "", "", "", ""},
                             KeyCase{"WatchLeft", 1, "<", "", "", "", ""}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           // GoogleTest needs these names to be unique and made of letters and
                           // digits, so the keys are spelled out instead of being used as names.
                           return std::string(info.param.name);
                         });

TEST(PollKeyboard, EmptyBufferChangesNothing) {
  RaceRig rig(0);
  rig.Boat(1).trimQueue = "T";
  PollKeyboard(rig.game);
  EXPECT_EQ(rig.Boat(1).trimQueue, "T");
  EXPECT_EQ(rig.st().playMode, 0);
}

// One call drains the whole buffer when a player is sailing. New commands go behind those waiting,
// and opposite ones do not cancel: '>' followed by four '<' stays five letters long.
TEST(PollKeyboard, TypedAheadKeysQueueInOrder) {
  RaceRig rig(0);
  rig.Boat(1).helmQueue = ">";
  rig.Press({"<", "<", "<", "<", "3"});
  PollKeyboard(rig.game);
  EXPECT_EQ(rig.Boat(1).helmQueue, "><<<<");
  EXPECT_EQ(rig.Boat(1).trimQueue, "3");
  EXPECT_TRUE(rig.Boat(2).helmQueue.empty());
}

struct ClearCase {
  const char* name;
  float playMode;
  std::string key;
  bool clearsBoat1, clearsBoat2;
  // Lengths are in clock ticks of 1/18.2 second, so 10 means about 0.55 s. An empty list means
  // that no tone may sound.
  std::vector<double> toneTicks;  // each of 2000 Hz
};
void PrintTo(const ClearCase& c, std::ostream* os) {
  *os << c.name;
}

class ClearQueuesTest : public ::testing::TestWithParam<ClearCase> {};

// Both yachts start with both queues filled, so the test also shows what a key must leave alone.
// Escape serves yacht 1 and Backspace yacht 2, which has a player only in mode 2.
TEST_P(ClearQueuesTest, EmptiesOnlyItsYachtsQueues) {
  const ClearCase& c = GetParam();
  RaceRig rig(c.playMode);
  for (int b : {1, 2}) {
    rig.Boat(b).helmQueue = "<>";
    rig.Boat(b).trimQueue = "TL";
  }
  rig.Press({c.key});
  PollKeyboard(rig.game);
  EXPECT_EQ(rig.Boat(1).helmQueue.empty(), c.clearsBoat1);
  EXPECT_EQ(rig.Boat(1).trimQueue.empty(), c.clearsBoat1);
  EXPECT_EQ(rig.Boat(2).helmQueue.empty(), c.clearsBoat2);
  EXPECT_EQ(rig.Boat(2).trimQueue.empty(), c.clearsBoat2);
  const std::vector<SoundNote>& tones = rig.Tones();
  // This has to be an ASSERT: the loop below indexes toneTicks by the position of the tone and
  // would run past its end if more tones had sounded.
  ASSERT_EQ(tones.size(), c.toneTicks.size());
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].frequency, 2000);
    EXPECT_NEAR(tones[i].duration, c.toneTicks[i] / 18.2, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EscapeAndBackspace, ClearQueuesTest,
    ::testing::Values(ClearCase{"SoloEscape", 0, "\x1b", true, false, {10}},
                      ClearCase{"SoloBackspace", 0, "\b", false, false, {}},
                      ClearCase{"TwoPlayersEscape", 2, "\x1b", true, false, {10}},
                      ClearCase{"TwoPlayersBackspace", 2, "\b", false, true, {5, 5}},
                      ClearCase{"WatchEscape", 1, "\x1b", false, false, {}},
                      ClearCase{"WatchBackspace", 1, "\b", false, false, {}}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// A queue holds at most 255 letters. Of the trim keys 'T' takes the last place, then 'M' and '5'
// are dropped; '>' finds the helm queue full. Dropped keys leave the buffer silently.
TEST(PollKeyboard, FullQueueDropsOnlyItsOwnKind) {
  RaceRig rig(0);
  rig.Boat(1).trimQueue = std::string(254, 'L');
  rig.Boat(1).helmQueue = std::string(255, '<');
  rig.Press({"T", "M", ">", "5"});
  PollKeyboard(rig.game);
  // The 255th trim letter still fits; the rudder queue was full already.
  EXPECT_EQ(rig.Boat(1).trimQueue, std::string(254, 'L') + "T");
  EXPECT_EQ(rig.Boat(1).helmQueue, std::string(255, '<'));
  EXPECT_TRUE(rig.pc.Keys().Empty());
  EXPECT_TRUE(rig.Tones().empty());

  // With room in the helm queue again, 'h' must get in although the trim queue is still full: each
  // queue has its own limit.
  rig.Boat(1).helmQueue = "";
  rig.Press({"h"});
  PollKeyboard(rig.game);
  EXPECT_EQ(rig.Boat(1).helmQueue, "H");
  EXPECT_EQ(rig.Boat(1).trimQueue.size(), 255u);
}

// The first two calls each throw away one key, leaving 4 and then 3. The third takes Ctrl-D and,
// now in mode 2, goes on in the same call to drain '1' and 'Z', which the left map turns into 'T'
// and '<' for yacht 1.
TEST(PollKeyboard, WatchModeDiscardsOneKeyPerCall) {
  RaceRig rig(1);
  rig.Press({"T", "<", kCtrlD, "1", "Z"});
  PollKeyboard(rig.game);
  EXPECT_EQ(rig.pc.Keys().Size(), 4u);
  PollKeyboard(rig.game);
  EXPECT_EQ(rig.pc.Keys().Size(), 3u);
  // Ctrl-D is still acted on; two players then share the keys that follow.
  PollKeyboard(rig.game);
  EXPECT_EQ(rig.st().playMode, 2);
  EXPECT_TRUE(rig.pc.Keys().Empty());
  EXPECT_EQ(rig.Boat(1).trimQueue, "T");
  EXPECT_EQ(rig.Boat(1).helmQueue, "<");
}

// Keeps what row 1 shows while the game pauses, so the Ctrl-D message can be read before the
// markers line covers it.
class RowWatchingBackend : public testing::ScriptBackend {
 public:
  void Attach(VirtualPC& pc) override {
    pc_ = &pc;
    ScriptBackend::Attach(pc);
  }
  // The row is copied before the base class sleeps, so it is what the player sees during the
  // pause. Attach must have run first, since pc_ is null until then.
  void Sleep(double seconds) override {
    rowsSeen.push_back(pc_->TextRow(1));
    ScriptBackend::Sleep(seconds);
  }
  std::vector<std::string> rowsSeen;

 private:
  VirtualPC* pc_ = nullptr;
};

TEST(PollKeyboard, CtrlDCyclesThePlayModes) {
  RowWatchingBackend backend;
  VirtualPC pc(backend);
  Game game(pc);
  RaceState& st = game.st;
  pc.SetKeyPolling(true);
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  // loopBoat and boat start out different, so the first press shows that boat is set from
  // loopBoat.
  st.loopBoat = 2;
  st.boat = 1;

  const std::vector<float> modes = {1, 2, 0};
  // The number on the screen is the play mode plus one.
  const std::vector<std::string> shown = {"2", "3", "1"};
  for (std::size_t press = 0; press < modes.size(); ++press) {
    // The queues are refilled before each press, so every change of mode has to empty them again.
    for (int b : {1, 2}) {
      st.boats[b].helmQueue = "<";
      st.boats[b].trimQueue = "T";
    }
    backend.rowsSeen.clear();
    pc.Keys().Push(kCtrlD);
    PollKeyboard(game);
    EXPECT_EQ(st.playMode, modes[press]);
    ASSERT_EQ(backend.rowsSeen.size(), 1u);
    EXPECT_EQ(backend.rowsSeen[0].substr(0, 19), "OPERATION TYPE  " + shown[press] + "  ");
    for (int b : {1, 2}) {
      EXPECT_TRUE(st.boats[b].helmQueue.empty());
      EXPECT_TRUE(st.boats[b].trimQueue.empty());
    }
    // After the pause the markers line is back, and the yacht is the race loop's.
    EXPECT_EQ(pc.TextRow(1).substr(0, 14), "  MARKERS  :  ");
    EXPECT_EQ(st.boat, 2);
    const SoundNote& tone = pc.Sound().Notes().back();
    EXPECT_EQ(tone.frequency, 50);
    EXPECT_NEAR(tone.duration, 10 / 18.2, 1e-9);
  }
  EXPECT_EQ(pc.Sound().Notes().size(), 3u);
  // Each press pauses once for 10000 counts, and the backend's clock adds up the three pauses.
  EXPECT_NEAR(backend.now, 3 * 10000 * VirtualPC::kSecondsPerCount, 1e-9);
}

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

TEST(MarkersLine, NamesBothYachtsWithTheirLegs) {
  RaceRig rig(0);
  rig.pc.MoveCursor(1, 1);
  rig.pc.PrintText(std::string(80, 'x'));
  // Leg status 13 is shown as 2: the tens digit is left out and one is taken from the rest. Status
  // 0 gives eight blanks.
  rig.Boat(1).legStatus = 13;
  rig.Boat(2).legStatus = 0;
  rig.st().loopBoat = 1;
  rig.st().boat = 2;
  ShowMarkersLine(rig.game);
  const std::string expected = "  MARKERS  :  AUSTRALIA II = " + std::string(" 2 ") + Blanks(8) +
                               "LIBERTY = " + Blanks(8) + Blanks(3);
  ASSERT_EQ(expected.size(), 61u);
  // The padded line covers 61 columns; the rest of the row keeps what was there.
  EXPECT_EQ(rig.pc.TextRow(1), expected + std::string(19, 'x'));
  EXPECT_EQ(rig.st().boat, 1);
  EXPECT_EQ(rig.pc.CursorRow(), 1);
}

TEST(MarkersLine, PauseComesBeforeTheLine) {
  RaceRig rig(0);
  PauseThenShowMarkersLine(rig.game);
  EXPECT_NEAR(rig.backend.now, 10000 * VirtualPC::kSecondsPerCount, 1e-9);
  EXPECT_EQ(rig.pc.TextRow(1).substr(0, 26), "  MARKERS  :  AUSTRALIA II");
}

struct CountCase {
  int boat;
  float legStatus;
  std::string text;
};
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << "boat " << c.boat << " at leg status " << c.legStatus;
}

class MarkerCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(MarkerCountTest, ShowsLegsSailedAtTheYachtsColumn) {
  const CountCase& c = GetParam();
  RaceRig rig(0);
  rig.pc.MoveCursor(1, 1);
  rig.pc.PrintText(std::string(79, 'x'));
  rig.st().boat = static_cast<float>(c.boat);
  rig.Boat(c.boat).legStatus = c.legStatus;
  ShowMarkerCount(rig.game);
  // These columns follow from the markers line: 14 characters of heading and 15 of "AUSTRALIA II =
  // " put the first count at column 30. Its 11 columns and the 10 of "LIBERTY = " put the second
  // at column 51. A change to that layout or to the names must be matched here.
  const std::size_t column = c.boat == 1 ? 30 : 51;
  const std::string row = rig.pc.TextRow(1);
  EXPECT_EQ(row.substr(column - 1, c.text.size()), c.text);
  EXPECT_EQ(row[column - 2], 'x');
  // The count overwrites just its own width, so the characters on both sides must survive.
  EXPECT_EQ(row[column - 1 + c.text.size()], 'x');
}

// Statuses 7 and 27 both show 6, and 16 shows 5, because tens do not count. Status 1 shows 0,
// while -1 shows "re-start", eight characters wide like the blanks for status 0.
INSTANTIATE_TEST_SUITE_P(Counts, MarkerCountTest,
                         ::testing::Values(CountCase{1, 13, " 2 "}, CountCase{1, 0, Blanks(8)},
                                           CountCase{1, -1, "re-start"}, CountCase{1, 1, " 0 "},
                                           CountCase{2, 7, " 6 "}, CountCase{2, 27, " 6 "},
                                           CountCase{2, 16, " 5 "}, CountCase{2, -1, "re-start"}));

}  // namespace
}  // namespace kelvane
