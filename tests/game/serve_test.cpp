// The serve: the first from the network's bat, one from the player's side towards the network, the
// bats snapped to their drawn positions, every allowed vertical speed and no other, and the random
// source repeating with its seed.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace {

using ServeTest = GameTest;

TEST_F(ServeTest, FirstServeComesFromTheNetworksBatAndShowsThePanels) {
  game.Serve();
  const GameState& s = game.State;
  EXPECT_EQ(s.BatNetY, 45.0);  // the layout's top 8 + half the bat
  EXPECT_EQ(s.BatPlayerY, 45.0);
  EXPECT_EQ(s.BallX, 24.0);
  EXPECT_EQ(s.BallY, 45.0);
  EXPECT_EQ(s.BallVX, 8.0);
  EXPECT_EQ(game.PanelPoint.Left, 20);
  EXPECT_EQ(game.PanelPoint.Top, 41);
  EXPECT_TRUE(game.PanelPoint.Visible && game.PanelPlay.Visible && game.PanelManual.Visible);
}

TEST_F(ServeTest, ServeFromThePlayersSideStartsTowardsTheNetwork) {
  game.State.ServeSide = 1;
  game.PanelManual.Top = 263;  // centre 300
  game.Serve();
  EXPECT_EQ(game.State.BallX, 776.0);
  EXPECT_EQ(game.State.BallY, 300.0);
  EXPECT_EQ(game.State.BallVX, -8.0);
  EXPECT_EQ(game.PanelPoint.Left, 772);
  EXPECT_EQ(game.PanelPoint.Top, 296);
}

TEST_F(ServeTest, SnapsAFractionalBatCentreToItsDrawnPosition) {
  PlaceBats(100.7, 300);
  BallArrives(400, 300, 8, 0);
  game.TimerTimer();  // draws the network's bat with top trunc(63.7)
  EXPECT_EQ(game.PanelPlay.Top, 63);
  game.Serve();
  EXPECT_EQ(game.State.BatNetY, 100.0);
}

TEST_F(ServeTest, VerticalSpeedTakesEveryAllowedValueAndNoOther) {
  struct Case {
    const char* name;
    bool gravity;
    std::set<double> speeds;
  };
  const Case cases[] = {
      {"gravity", true, {0, -1, -2, -3, -4}},
      {"no gravity", false, {-4, -3, -2, -1, 0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.CheckBoxGravity.SetChecked(c.gravity);
    std::set<double> seen;
    for (int i = 0; i < 500; ++i) {
      game.Serve();
      seen.insert(game.State.BallVY);
    }
    EXPECT_EQ(seen, c.speeds);
  }
}

TEST_F(ServeTest, RandomBelowStaysInRangeAndRepeatsWithItsSeed) {
  EXPECT_EQ(game.RandomBelow(0), 0);
  EXPECT_EQ(game.RandomBelow(-5), 0);
  EXPECT_EQ(game.RandomBelow(1), 0);
  std::vector<int> first;
  game.SeedRandom(42);
  for (int i = 0; i < 1000; ++i) first.push_back(game.RandomBelow(68));
  EXPECT_EQ(*std::min_element(first.begin(), first.end()), 0);
  EXPECT_EQ(*std::max_element(first.begin(), first.end()), 67);

  // Same seed, same sequence; RandomBelow(0) draws nothing from it.
  game.SeedRandom(42);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(game.RandomBelow(0), 0);
    ASSERT_EQ(game.RandomBelow(68), first[i]) << "draw " << std::to_string(i);
  }
}

}  // namespace
