// The keyboard overlay and the README's key table, read from the race's key maps: each key of
// the board does what PollKeyboard makes of it.
#include "desktop/key_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kelvane {
namespace {

struct Case {
  char key;
  bool twoPlayers;
  int boat;
  char command;
};

TEST(KeyOverlay, CharactersDoWhatTheRaceMakesOfThem) {
  const Case cases[] = {
      {'2', true, 1, '0'},  {'1', true, 1, 'T'},  {'8', true, 2, '0'},  {',', true, 2, 'H'},
      {'<', true, 2, 'H'},  {'M', true, 0, 0},    {'m', true, 0, 0},    {'`', true, 2, 'S'},
      {'~', true, 2, 'S'},  {',', false, 1, '<'}, {'<', false, 1, '<'}, {'h', false, 1, 'H'},
      {'5', false, 1, '5'}, {'A', false, 0, 0},   {'!', false, 0, 0},   {'T', true, 1, '9'},
  };
  for (const Case& c : cases) {
    const KeyUse use = c.twoPlayers ? TwoPlayerUse(c.key) : OnePlayerUse(c.key);
    EXPECT_EQ(use.boat, c.boat) << c.key << (c.twoPlayers ? " two players" : " one player");
    EXPECT_EQ(use.command, c.command) << c.key;
  }
}

// A cap marked with one command must give that command with Shift too, and every command of
// every player must be on exactly one cap of the US board, or the overlay would mislead.
TEST(KeyOverlay, EveryCommandOfEveryPlayerIsOnOneCapWhateverTheShift) {
  std::map<std::pair<int, char>, int> twoPlayerCaps;
  std::map<char, int> onePlayerCaps;
  for (const KeyCap& cap : UsKeyboard()) {
    for (bool two : {false, true}) {
      auto use = two ? static_cast<KeyUse (*)(char)>(&TwoPlayerUse)
                     : static_cast<KeyUse (*)(char)>(&OnePlayerUse);
      const KeyUse plain = use(cap.plain);
      const KeyUse shifted = use(cap.shifted);
      if (plain.boat != 0 && shifted.boat != 0) {
        EXPECT_EQ(plain.boat, shifted.boat) << cap.label;
        EXPECT_EQ(plain.command, shifted.command) << cap.label;
      }
    }
    const KeyUse two = TwoPlayerUse(cap);
    if (two.boat != 0) ++twoPlayerCaps[{two.boat, two.command}];
    const KeyUse one = OnePlayerUse(cap);
    if (one.boat != 0) ++onePlayerCaps[one.command];
  }
  EXPECT_EQ(twoPlayerCaps.size(), 36u);
  EXPECT_EQ(onePlayerCaps.size(), 18u);
  for (const auto& [use, caps] : twoPlayerCaps) {
    EXPECT_EQ(caps, 1) << "boat " << use.first << " command " << use.second;
  }
  for (const auto& [command, caps] : onePlayerCaps) EXPECT_EQ(caps, 1) << command;
}

TEST(KeyOverlay, CapsOfARowDoNotOverlap) {
  std::map<double, std::vector<const KeyCap*>> rows;
  for (const KeyCap& cap : UsKeyboard()) rows[cap.y].push_back(&cap);
  for (const auto& [y, caps] : rows) {
    for (const KeyCap* a : caps) {
      for (const KeyCap* b : caps) {
        if (a == b) continue;
        EXPECT_TRUE(a->x + a->width <= b->x || b->x + b->width <= a->x)
            << a->label << " and " << b->label << " in row " << y;
      }
    }
  }
}

// The README shows the table the code gives (make_key_overlay --markdown writes it).
TEST(KeyOverlay, ReadmeKeyTableIsTheMapsTable) {
  const std::filesystem::path readme =
      std::filesystem::path(KELVANE_DATA_DIR).parent_path() / "README.md";
  std::ifstream in(readme);
  ASSERT_TRUE(in) << readme;
  std::ostringstream text;
  text << in.rdbuf();
  const std::string table = KeyTableMarkdown();
  EXPECT_NE(text.str().find(table), std::string::npos)
      << "README.md lacks the key table; put there the output of make_key_overlay --markdown:\n"
      << table;
}

}  // namespace
}  // namespace kelvane
