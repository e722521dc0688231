#include "screen/key_legend.h"

#include <gtest/gtest.h>

#include <set>

namespace kelvane {
namespace {

// The legend is read from the maps the race uses: every map key appears once per map, and
// the rudder commands are the last three.
TEST(KeyLegend, NamesEveryKeyOfEveryMapOnce) {
  const std::vector<CommandKeys> table = CommandKeyTable();
  ASSERT_EQ(table.size(), 18u);
  std::set<char> left;
  std::set<char> right;
  for (const CommandKeys& c : table) {
    left.insert(c.left);
    left.insert(c.leftAlt);
    right.insert(c.right);
    right.insert(c.rightAlt);
    EXPECT_FALSE(c.meaning.empty());
  }
  EXPECT_EQ(left.size(), 36u);
  EXPECT_EQ(right.size(), 36u);
  EXPECT_EQ(table[0].command, 'M');
  EXPECT_EQ(table[0].left, 'A');
  EXPECT_EQ(table[0].right, 'K');
  EXPECT_EQ(table[2].right, '`');
  EXPECT_FALSE(table[14].rudder);
  EXPECT_TRUE(table[15].rudder);
  EXPECT_EQ(table[17].soloAlt, 'h');
}

}  // namespace
}  // namespace kelvane
