// The window's pieces that need no display: the pace clock, the status text, the layout of the
// picture and the strip, the picture's scaling, the help's lines and the guide's panel (the
// settings file: window_settings_test.cpp).
#include <gtest/gtest.h>

#ifdef KELVANE_HAVE_WINDOW

#include <algorithm>
#include <string>
#include <vector>

#include "backends/controls/game_clock.h"
#include "backends/sdl/canvas.h"
#include "backends/sdl/guide_panel.h"
#include "backends/sdl/guide_rows.h"
#include "backends/sdl/help_overlay.h"
#include "backends/sdl/picture_scaler.h"
#include "backends/sdl/status_strip.h"
#include "backends/sdl/status_text.h"
#include "backends/sdl/window_layout.h"
#include "screen/key_legend.h"

namespace kelvane {
namespace {

TEST(GameClockTest, StopsAndChangesPaceWithoutAJump) {
  GameClock clock;
  EXPECT_DOUBLE_EQ(clock.Now(2.0), 2.0);
  clock.SetStopped(true, 2.0);
  EXPECT_DOUBLE_EQ(clock.Now(7.0), 2.0);  // five real seconds paused
  EXPECT_GT(clock.RealSecondsUntil(2.5, 7.0), 1e6);
  clock.SetStopped(false, 7.0);
  EXPECT_DOUBLE_EQ(clock.Now(8.0), 3.0);
  clock.SetRate(4.0, 8.0);
  EXPECT_DOUBLE_EQ(clock.Now(8.5), 5.0);
  EXPECT_DOUBLE_EQ(clock.RealSecondsUntil(7.0, 8.5), 0.5);
  EXPECT_DOUBLE_EQ(clock.RealSecondsUntil(4.0, 8.5), 0.0);
  clock.SetRate(1.0, 9.0);
  EXPECT_DOUBLE_EQ(clock.Now(9.0), 7.0);
  EXPECT_DOUBLE_EQ(clock.Now(10.0), 8.0);
}

// GCC 12 takes a designated initializer that leaves out a member for a missing initializer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
TEST(StatusTextTest, ItemsInOrder) {
  struct Case {
    WindowStatus status;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{.muted = true}, {"muted"}},
      {{.paused = true, .keyWanted = true}, {"paused"}},  // a paused game asks for nothing
      {{.speed = 4}, {"speed 4x"}},
      {{.keyWanted = true}, {"press a key"}},
      {{.muted = true, .paused = true, .speed = 0.5}, {"muted", "paused", "speed 0.5x"}},
      {{.muted = true, .speed = 8, .keyWanted = true}, {"muted", "speed 8x", "press a key"}},
      // Keys typed while paused wait for the game to go on.
      {{.paused = true, .keysWaiting = 1}, {"paused, 1 key waiting"}},
      {{.muted = true, .paused = true, .speed = 0.25, .keyWanted = true, .keysWaiting = 3},
       {"muted", "paused, 3 keys waiting", "speed 0.25x"}},
      // A match on two machines: who paused, and what the match says, last.
      {{.paused = true, .keysWaiting = 2, .pausedByFriend = true},
       {"paused by your friend, 2 keys waiting"}},
      {{.keyWanted = true, .matchNote = "the host is choosing"},
       {"press a key", "the host is choosing"}},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusItems(c.status), c.items);
  EXPECT_EQ(SpeedText(1.25), "1.25x");
  EXPECT_EQ(SpeedText(2), "2x");
  EXPECT_EQ(SpeedText(0.333), "0.33x");
}
#pragma GCC diagnostic pop

// One window size with the whole layout expected for it. The last two members have defaults, so a
// case without the guide can end at the text scale and then expects an empty panel.
struct LayoutCase {
  int w, h;
  bool full;
  ScreenBox picture;
  StripPlace place;
  ScreenBox strip;
  int scale;
  bool guide = false;
  ScreenBox panel{};  // the guide's
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case through it when
// a test fails, instead of dumping the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h << (c.full ? " full screen" : " windowed")
      << (c.guide ? " with the guide" : "");
}

class WindowLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WindowLayoutTest, PictureAndStrip) {
  const LayoutCase& c = GetParam();
  const WindowLayout l = LayOutWindow(c.w, c.h, c.full, c.guide);
  // Boxes are compared field by field inside EXPECT_TRUE, which by itself would only report false.
  // That is why each check streams the actual box after it.
  auto same = [](const ScreenBox& a, const ScreenBox& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };
  EXPECT_TRUE(same(l.guide, c.panel))
      << l.guide.x << "," << l.guide.y << " " << l.guide.w << "x" << l.guide.h;
  // The panel is never over the picture.
  EXPECT_TRUE(l.guide.x >= l.picture.x + l.picture.w || l.guide.w == 0);
  EXPECT_TRUE(same(l.picture, c.picture))
      << l.picture.x << "," << l.picture.y << " " << l.picture.w << "x" << l.picture.h;
  EXPECT_EQ(l.place, c.place);
  EXPECT_TRUE(same(l.strip, c.strip))
      << l.strip.x << "," << l.strip.y << " " << l.strip.w << "x" << l.strip.h;
  EXPECT_EQ(l.textScale, c.scale);
}

// The picture keeps 4:3 and is centred in the space left to it. At 800x1000 the strip takes 12
// pixels, the picture is 800x600 and its top is (988 - 600) / 2 = 194. With the guide in a
// 1280x984 window, the panel takes 480 of the width, half of its 960 height, which leaves a
// picture 800 wide and 600 tall at (960 - 600) / 2 = 180. At 1920x1080 the height limits the
// picture to 1392x1044, and the panel takes all of the remaining 528.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayoutTest,
    ::testing::Values(
        // The default window: the picture 2x wide and 4.8x tall, the strip under it.
        LayoutCase{1280, 984, false, {0, 0, 1280, 960}, StripPlace::kBelow, {0, 960, 1280, 24}, 2},
        LayoutCase{800, 1000, false, {0, 194, 800, 600}, StripPlace::kBelow, {0, 988, 800, 12}, 1},
        LayoutCase{
            1600, 984, false, {160, 0, 1280, 960}, StripPlace::kBelow, {0, 960, 1600, 24}, 2},
        // Full screen: a bottom margin, side margins (the text smaller to fit), none at all.
        LayoutCase{
            1280, 1024, true, {0, 32, 1280, 960}, StripPlace::kBelow, {0, 1000, 1280, 24}, 2},
        LayoutCase{
            1920, 1080, true, {240, 0, 1440, 1080}, StripPlace::kMargin, {0, 0, 240, 1080}, 2},
        LayoutCase{
            1600, 1200, true, {0, 0, 1600, 1200}, StripPlace::kCorner, {0, 0, 1600, 1200}, 2},
        LayoutCase{0, 0, false, {0, 0, 0, 0}, StripPlace::kBelow, {0, 0, 0, 0}, 1},
        // The guide: the default window holds the picture of the window without it, and the
        // panel right of it; a window without room for it gets a smaller picture; full screen
        // alike, the picture at the left edge, the strip under the picture and the panel.
        LayoutCase{1760,
                   984,
                   false,
                   {0, 0, 1280, 960},
                   StripPlace::kBelow,
                   {0, 960, 1760, 24},
                   2,
                   true,
                   {1280, 0, 480, 960}},
        LayoutCase{1280,
                   984,
                   false,
                   {0, 180, 800, 600},
                   StripPlace::kBelow,
                   {0, 960, 1280, 24},
                   2,
                   true,
                   {800, 0, 480, 960}},
        LayoutCase{1920,
                   1080,
                   true,
                   {0, 0, 1392, 1044},
                   StripPlace::kBelow,
                   {0, 1044, 1920, 36},
                   3,
                   true,
                   {1392, 0, 528, 1044}},
        LayoutCase{1600,
                   1200,
                   true,
                   {0, 208, 1012, 759},
                   StripPlace::kBelow,
                   {0, 1176, 1600, 24},
                   2,
                   true,
                   {1012, 0, 588, 1176}},
        LayoutCase{0, 0, true, {0, 0, 0, 0}, StripPlace::kBelow, {0, 0, 0, 0}, 1, true, {}}));

// A desktop size of 0x0 gives the full default size, and so does a desktop with enough room. A
// smaller desktop shrinks the window: 1024x768 gives 899x686 without the guide and 918x513 with
// it.
TEST(WindowLayoutTest, DefaultSizeFitsTheDesktop) {
  struct Case {
    int dw, dh, w, h;
  };
  for (const Case& c : {Case{0, 0, 1280, 984}, Case{1920, 1080, 1280, 984},
                        Case{1600, 1200, 1280, 984}, Case{1024, 768, 899, 686}}) {
    int w = 0;
    int h = 0;
    DefaultWindowSize(c.dw, c.dh, w, h);
    EXPECT_EQ(w, c.w) << c.dw << "x" << c.dh;
    EXPECT_EQ(h, c.h) << c.dw << "x" << c.dh;
    // For the 0x0 case there is no desktop to fit into, so the width is compared with itself and
    // the check holds trivially.
    EXPECT_LE(w, c.dw > 0 ? c.dw : w);
    EXPECT_LE(h, c.dh > 0 ? c.dh : h);
  }
  // With the guide: its panel beside a picture of the same size, whole pixels tall.
  for (const Case& c : {Case{0, 0, 1760, 984}, Case{1920, 1080, 1760, 984},
                        Case{1600, 1200, 1435, 807}, Case{1024, 768, 918, 513}}) {
    int w = 0;
    int h = 0;
    DefaultWindowSize(c.dw, c.dh, w, h, true);
    EXPECT_EQ(w, c.w) << c.dw << "x" << c.dh;
    EXPECT_EQ(h, c.h) << c.dw << "x" << c.dh;
    // The chosen size is passed through the real layout, so the two functions must agree. A size
    // whose picture came out a pixel off would break the exact 4:3 product or leave a margin above
    // the picture. For 1760x984 the picture is 1280x960, and 1280 * 3 equals 960 * 4.
    const WindowLayout l = LayOutWindow(w, h, false, true);
    EXPECT_EQ(l.picture.w * 3, l.picture.h * 4) << c.dw << "x" << c.dh;
    EXPECT_EQ(l.picture.y, 0) << c.dw << "x" << c.dh;
  }
}

// A remembered window place and the displays present when it is checked. The name becomes part of
// the test's name, so it may hold only letters and digits.
struct PlaceCase {
  std::string name;
  int x, y, w, h;
  std::vector<ScreenBox> displays;
  bool kept;  // the remembered place is kept; else the window is centred
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// The whole rectangle must fit inside a single display, with touching edges allowed. On a 1024x768
// screen a window of 800x600 at (224, 168) ends exactly at 1024 and 768 and is kept; one pixel
// further either way is refused.
TEST_P(WindowPlaceTest, KeptOnlyWhenTheWholeWindowIsOnOneDisplay) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(WhollyOnADisplay(c.x, c.y, c.w, c.h, c.displays), c.kept);
}

const std::vector<ScreenBox> kOneScreen = {{0, 0, 1024, 768}};
// The second display begins at x = 1024, where the first ends. A window from 900 to 1700 is
// therefore fully visible across the two and still refused, because neither display holds all of
// it.
const std::vector<ScreenBox> kTwoScreens = {{0, 0, 1024, 768}, {1024, 0, 1920, 1080}};

INSTANTIATE_TEST_SUITE_P(
    Places, WindowPlaceTest,
    ::testing::Values(
        PlaceCase{"Corner", 0, 0, 800, 600, kOneScreen, true},
        PlaceCase{"BottomRightExactly", 224, 168, 800, 600, kOneScreen, true},
        PlaceCase{"OnePixelOverTheRight", 225, 168, 800, 600, kOneScreen, false},
        PlaceCase{"OnePixelOverTheFoot", 224, 169, 800, 600, kOneScreen, false},
        PlaceCase{"OnlyOnePixelShowing", 1023, 767, 800, 600, kOneScreen, false},
        PlaceCase{"LeftOfTheScreen", -1, 0, 800, 600, kOneScreen, false},
        PlaceCase{"LargerThanTheScreen", 0, 0, 1280, 984, kOneScreen, false},
        PlaceCase{"OnTheSecondScreen", 1100, 100, 800, 600, kTwoScreens, true},
        PlaceCase{"AcrossTwoScreens", 900, 100, 800, 600, kTwoScreens, false},
        PlaceCase{"ScreenLeftOfTheFirst", -1200, 10, 800, 600, {{-1280, 0, 1280, 1024}}, true},
        PlaceCase{"FarOutside", 65536, 65536, 16384, 16384, kTwoScreens, false},
        PlaceCase{"NoDisplayKnown", 0, 0, 800, 600, {}, false}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// A 640x200 picture, each pixel's red its column / 3 and green its row.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> rgb(640 * 200 * 3);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
      // Dividing by 3 keeps the largest column in a byte: 639 / 3 = 213. The row fits as it is, up
      // to 199.
      p[0] = static_cast<uint8_t>(x / 3);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
  }
  return rgb;
}

// The window's picture at 2 x 4.8: columns in exact pairs; rows in blocks with the row where two
// picture rows meet a blend of them (the scaling itself: area_scaler_test.cpp).
TEST(PictureScalerTest, ScaledPixelsAndOnlyTheRowsThatChanged) {
  // The canvas is larger than the box on all sides and filled with a marker value, so a pixel
  // written outside the box is noticed.
  std::vector<uint32_t> pixels(1300 * 970, 0xDEADBEEF);
  Canvas canvas(pixels.data(), 1300, 970, 1300 * 4);
  const ScreenBox box{10, 5, 1280, 960};
  PictureScaler scaler;
  std::vector<uint8_t> rgb = Picture();
  const std::vector<ScreenBox> all = scaler.Draw(rgb, canvas, box, false);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].y, 5);
  EXPECT_EQ(all[0].h, 960);
  for (int y = 0; y < 970; ++y) {
    for (int x = 0; x < 1300; ++x) {
      const bool inside = x >= 10 && x < 1290 && y >= 5 && y < 965;
      if (!inside) {
        ASSERT_EQ(canvas.At(x, y), 0xDEADBEEF) << x << "," << y;
        continue;
      }
      // Shown row y - 5 spans picture rows [(y - 5) / 4.8, (y - 4) / 4.8).
      const int top = (y - 5) * 200 / 960;
      // The range of a shown row excludes its end, hence the - 1. Shown row 4 covers 800 to 1000
      // in units of 1/960 picture row, so it starts in row 0 and ends in row 1: a blend. Shown row
      // 23 ends exactly at 4800 = 5 * 960, and without the - 1 it would wrongly count as touching
      // row 5.
      const bool blend = top != ((y - 4) * 200 - 1) / 960;
      const uint32_t want =
          canvas.Pack(static_cast<uint8_t>((x - 10) / 2 / 3), static_cast<uint8_t>(top), 7);
      if (blend) {
        const uint32_t below =
            canvas.Pack(static_cast<uint8_t>((x - 10) / 2 / 3), static_cast<uint8_t>(top + 1), 7);
        // Neighbouring rows differ only by 1 in green, so any blend rounds to one of the two
        // colours. The exact weighting is not checked here. The row below exists, because the last
        // shown row lies wholly in picture row 199.
        ASSERT_TRUE(canvas.At(x, y) == want || canvas.At(x, y) == below) << x << "," << y;
      } else {
        ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
      }
    }
  }
  // The same picture drawn again into the same box reports no changed areas, so nothing needs to
  // be shown anew.
  EXPECT_TRUE(scaler.Draw(rgb, canvas, box, false).empty());
  // The red there was 320 / 3 = 106, so this is a real change. Picture row 100 covers 480 to 484.8
  // in the box, which touches shown rows 480 to 484, the last of them blended with row 101.
  rgb[(100 * 640 + 320) * 3] = 255;  // one pixel of row 100
  const std::vector<ScreenBox> one = scaler.Draw(rgb, canvas, box, false);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].y, 5 + 480);
  EXPECT_EQ(one[0].h, 5);  // rows 480..484 of the box show row 100
  // Column 320 is shown at 640 and 641, and shown row 482 lies wholly inside picture row 100, so
  // the new colour must appear there unblended.
  EXPECT_EQ(canvas.At(10 + 640, 5 + 482), canvas.Pack(255, 100, 7));
}

TEST(HelpOverlayTest, TheKeysOfTheWayOfPlay) {
  auto has = [](const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  };
  const std::vector<std::string> solo = HelpLines(0);
  const std::vector<std::string> pair = HelpLines(2);
  const std::vector<std::string> any = HelpLines(-1);
  EXPECT_TRUE(has(solo, "1 player"));
  EXPECT_FALSE(has(solo, "Boat 2"));
  EXPECT_FALSE(has(solo, "Backspace"));  // no boat 2 to clear
  EXPECT_FALSE(has(pair, "1 player"));
  EXPECT_TRUE(has(pair, "Backspace"));
  for (const auto* lines : {&solo, &pair, &any}) {
    for (const char* key :
         {"Ctrl+D", "Escape", "F1 ", "F7 and F8", "Pause or F9", "F10", "F11", "F12"}) {
      EXPECT_TRUE(has(*lines, key)) << key;
    }
    for (const std::string& l : *lines) EXPECT_LE(l.size(), 78u) << l;
  }
  // Every command's keys, from the race's own maps, on the command's line.
  for (const CommandKeys& c : CommandKeyTable()) {
    std::string line;
    for (const std::string& l : any) {
      if (l.rfind(c.meaning, 0) == 0) line = l;
    }
    ASSERT_FALSE(line.empty()) << c.meaning;
    for (char k : {c.solo, c.soloAlt, c.left, c.leftAlt, c.right, c.rightAlt}) {
      EXPECT_NE(line.find(k, 31), std::string::npos) << c.meaning << " " << k;
    }
  }
}

// Racing a friend: the one-player keys steer this side's own yacht; the pace is the host's.
TEST(HelpOverlayTest, TheKeysOfAMatchOnTwoMachines) {
  auto line = [](const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines) {
      if (l.find(text) != std::string::npos) return l;
    }
    return std::string();
  };
  const std::vector<std::string> host = MatchHelpLines(1, true);
  const std::vector<std::string> guest = MatchHelpLines(2, true);
  EXPECT_NE(host.front().find("AUSTRALIA II"), std::string::npos);
  EXPECT_NE(guest.front().find("LIBERTY"), std::string::npos);
  for (const auto* lines : {&host, &guest}) {
    for (const CommandKeys& c : CommandKeyTable()) {
      const std::string l = line(*lines, c.meaning);
      ASSERT_FALSE(l.empty()) << c.meaning;
      EXPECT_NE(l.find(c.solo, 31), std::string::npos) << l;
    }
    EXPECT_EQ(line(*lines, "Backspace"), "");  // the guest's Escape is its own
    EXPECT_NE(line(*lines, "Pause or F9").find("both"), std::string::npos);
    EXPECT_NE(line(*lines, "Ctrl+D"), "");
    for (const std::string& l : *lines) EXPECT_LE(l.size(), 78u) << l;
  }
  EXPECT_NE(line(host, "F7 and F8").find("both games"), std::string::npos);
  EXPECT_NE(line(guest, "F7 and F8").find("the host sets the pace"), std::string::npos);
  EXPECT_EQ(line(guest, "F10"), "");
}

TEST(HelpOverlayTest, DrawnOnlyOverThePicture) {
  std::vector<uint32_t> pixels(700 * 500, 0x00808080);
  Canvas canvas(pixels.data(), 700, 500, 700 * 4);  // grey: neither the ink nor dimmed
  const ScreenBox box{30, 10, 640, 480};
  DrawHelp(canvas, box, HelpLines(-1));
  std::size_t changed = 0;
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 700; ++x) {
      const bool inside = x >= 30 && x < 670 && y >= 10 && y < 490;
      if (!inside) {
        ASSERT_EQ(canvas.At(x, y), 0x00808080u) << x << "," << y;
      }
      changed += canvas.At(x, y) != 0x00808080u;
    }
  }
  // The loop above stops at any change outside the box, so this count holds only pixels inside it
  // and must equal its full area.
  EXPECT_EQ(changed, 640u * 480u);  // dimmed or covered everywhere inside
}

// At this size the picture fills the screen, and the layout gives the whole window as the place of
// a corner strip. StripArea narrows that to what the items need, which is no width at all without
// items.
TEST(StatusStripTest, ACornerStripCoversOnlyItsItems) {
  const WindowLayout l = LayOutWindow(1600, 1200, true);
  EXPECT_EQ(StripArea(l, {}).w, 0);
  const ScreenBox a = StripArea(l, {"paused"});
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y + a.h, 1200);
  // Six letters of 8 pixels plus 4 pixels of padding, all at text scale 2, make 104.
  EXPECT_EQ(a.w, (6 * 8 + 4) * 2);
}

TEST(HelpOverlayTest, TheWindowsHelpNamesTheGuidesKeyUnderF1) {
  for (const std::vector<std::string>& lines :
       {HelpLines(0, true), HelpLines(1, true), HelpLines(-1, true), ReplayHelpLines(true)}) {
    const auto f1 = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("F1 ", 0) == 0; });
    ASSERT_NE(f1, lines.end());
    // Checked before the next line is read, since F1 could be the last line and f1 + 1 would then
    // be the end iterator.
    ASSERT_NE(f1 + 1, lines.end());
    EXPECT_EQ((f1 + 1)->rfind("F2 ", 0), 0u) << *(f1 + 1);
    EXPECT_NE((f1 + 1)->find("guide"), std::string::npos);
  }
  // The page has no F2.
  for (const std::vector<std::string>& lines : {HelpLines(0), ReplayHelpLines()}) {
    for (const std::string& l : lines) EXPECT_NE(l.rfind("F2 ", 0), 0u) << l;
  }
}

// Stands in for font measuring: each character counts as 1, so the widths in the guide row tests
// are plain character counts.
int CharsWide(const std::string& s) {
  return static_cast<int>(s.size());
}

struct WrapCase {
  std::string line;
  int width;
  std::vector<std::string> rows;
};

// Continuation rows are indented four more than their line. In the Marks case the first row takes
// 26 of 30 characters and the next box with its name would need 11 more, so it moves down whole.
// For the word that is cut, the indent leaves only 2 of the 6 characters on each following row.
TEST(GuideRowsTest, LinesWrapAtTheSpacesBetweenWords) {
  for (const WrapCase& c : std::vector<WrapCase>{
           {"Lead: no yacht has started", 40, {"Lead: no yacht has started"}},
           {"", 10, {""}},
           // Facts go on indented under their line; a box and its mark stay together.
           {"  Marks 1 of 5: [x] Buoy 1 [ ] Buoy 2 [ ] finish",
            30,
            {"  Marks 1 of 5: [x] Buoy 1", "      [ ] Buoy 2 [ ] finish"}},
           // A number stays with its word, also across a run of spaces.
           {"Lead: AUSTRALIA II 's lead = 2m  45s",
            32,
            {"Lead: AUSTRALIA II 's lead", "    = 2m  45s"}},
           {"  Sails: mainsail, tension 3", 24, {"  Sails: mainsail,", "      tension 3"}},
           // A word wider than the panel is cut.
           {"abcdefghij", 6, {"abcdef", "    gh", "    ij"}},
       }) {
    EXPECT_EQ(WrapGuideLine(c.line, c.width, CharsWide), c.rows) << c.line;
  }
}

// Width 1000 keeps every line on one row, so only the sorting into kinds is tested. The Event:
// prefix is removed, and one heading row is added before the first event. The flag in a row marks
// the start of a block, where space is left above.
TEST(GuideRowsTest, EachLineKnowsWhatItShows) {
  const std::vector<std::string> lines = {
      "Race clock 0:01:00; way of play: watch; keys count",
      "Lead: no yacht has started",
      "LIBERTY (boat 2, lower console, hollow marker): sailed by you",
      "  Next: Buoy 1",
      "AUSTRALIA II (boat 1)",
      "  Heel 5 degrees",
      "Event: LIBERTY has started",
      "Event: AUSTRALIA II has started"};
  const std::vector<GuideRow> rows =
      GuideRows(lines, 1000, [](const std::string& s, GuideRowKind) { return CharsWide(s); });
  const std::vector<GuideRow> expected = {
      {lines[0], GuideRowKind::kRace, false},
      {lines[1], GuideRowKind::kRace, false},
      {lines[2], GuideRowKind::kYacht, true},
      {lines[3], GuideRowKind::kFact, false},
      {lines[4], GuideRowKind::kYacht, true},
      {lines[5], GuideRowKind::kFact, false},
      {"Latest events", GuideRowKind::kEvents, true},
      {"LIBERTY has started", GuideRowKind::kEvent, false},
      {"AUSTRALIA II has started", GuideRowKind::kEvent, false},
  };
  EXPECT_EQ(rows, expected);
}

TEST(GuideRowsTest, APanelTooShortLeavesOutTheOldestEventsFirst) {
  const std::vector<std::string> lines = {"LIBERTY", "  Heel 5", "Event: first one",
                                          "Event: second one", "Event: third one"};
  // The third argument is ignored, so smaller text does not become narrower here and only the
  // height decides what fits.
  auto measure = [](const std::string& s, GuideRowKind, int) { return CharsWide(s); };
  // Six rows of 20 with the gaps over the yacht and the events: all of them.
  GuidePage page = FitGuidePage(lines, 100, 6 * 20 + 2 * 10, 20, measure);
  EXPECT_EQ(page.lineHeight, 20);
  EXPECT_EQ(page.rows.size(), 6u);
  // A row less: the first event goes, the text keeps its size.
  page = FitGuidePage(lines, 100, 5 * 20 + 2 * 10, 20, measure);
  EXPECT_EQ(page.lineHeight, 20);
  ASSERT_EQ(page.rows.size(), 5u);
  EXPECT_EQ(page.rows[3].text, "second one");
  // Without room for the facts, no event and smaller text: two rows and a gap in 30 pixels.
  page = FitGuidePage(lines, 100, 30, 20, measure);
  // A gap is half a line high, so two rows of 12 and a gap of 6 fill the 30 pixels exactly. Text
  // of 13 would need 26 and 6. The heading goes along with the last event.
  EXPECT_EQ(page.lineHeight, 12);
  EXPECT_EQ(page.rows.size(), 2u);
}

TEST(GuidePanelTest, DrawnOnlyInItsBoxAndAgainOnlyWhenTheTextChanges) {
  std::vector<uint32_t> pixels(900 * 700, 0x00808080);
  Canvas canvas(pixels.data(), 900, 700, 900 * 4);
  const ScreenBox box{500, 20, 380, 600};
  GuideText text;
  text.lines = {"Race clock 0:05:00; way of play: against the computer; keys count",
                "AUSTRALIA II (boat 1, upper console, marker with centre line): sailed by you",
                "  Marks 1 of 5: [x] Buoy 1 [ ] Buoy 2 [ ] Buoy 3 [ ] Buoy 1 [ ] Buoy 3 [ ] finish",
                "Event: AUSTRALIA II has rounded Buoy 1"};
  text.version = 3;
  GuidePanel panel;
  EXPECT_TRUE(panel.TextChanged(&text));
  // Drawing is what records the text as shown; after it the same text no longer counts as changed.
  panel.Draw(canvas, box, &text);
  EXPECT_FALSE(panel.TextChanged(&text));
  for (int y = 0; y < 700; ++y) {
    for (int x = 0; x < 900; ++x) {
      const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
      if (!inside) {
        ASSERT_EQ(canvas.At(x, y), 0x00808080u) << x << "," << y;
      }
    }
  }
  // Every line shows (wrapped), none cut off.
  std::string shown;
  // The separator keeps a match from running across two rows, so each part looked for below must
  // stand whole within one row.
  for (const GuideRow& row : panel.Page().rows) shown += row.text + "|";
  for (const char* part : {"0:05:00", "sailed by you", "[ ] finish", "rounded Buoy 1"}) {
    EXPECT_NE(shown.find(part), std::string::npos) << part << " in " << shown;
  }
  // The lines stay the same and only the version moves, which shows that the panel goes by the
  // version number. Whoever changes the lines must raise it too.
  ++text.version;
  EXPECT_TRUE(panel.TextChanged(&text));
  // Going from a drawn text to none is a change as well, so the panel gets drawn again.
  EXPECT_TRUE(panel.TextChanged(nullptr));
}

}  // namespace
}  // namespace kelvane

#endif  // KELVANE_HAVE_WINDOW
