// The person taking the network's bat over: when a simulated person judges that the network will
// miss, what the keys do to which bat while the ball comes to the network and while it goes away,
// and the lessons recorded from it.
#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace {

TEST(Takeover, APersonStepsInWhereAFullSpeedBatOnlyJustMakesIt) {
  // The ball moving left at 8 px a tick reaches the bat's face (x 24) after (x - 24) / 8 ticks and
  // the field's left edge at height y (no walls in between); the bat's nearer end is 37 px from its
  // centre. A person steps in when the bat would have fewer than 8 ticks to spare at full speed.
  const struct {
    const char* name;
    BallView seen;
    int delay;
    double bat;
    bool takesOver;
  } cases[] = {
      {"far away, time to spare", {400, 100, -8, 0}, 0, 300, false},
      {"near, the bat far from the ball", {100, 100, -8, 0}, 0, 300, true},
      {"near, the bat where the ball arrives", {100, 100, -8, 0}, 0, 130, false},
      {"a pixel short of the slack", {24 + 8 * (8 + 21), 100, -8, 0}, 0, 100 + 37 + 8 * 21 + 1, true},
      {"the slack to spare", {24 + 8 * (8 + 21), 100, -8, 0}, 0, 100 + 37 + 8 * 21, false},
      {"going away", {100, 100, 8, 0}, 0, 300, false},
      {"seen late, as near as it is by now", {164, 100, -8, 0}, 8, 300, true},
      {"seen late, still far", {400, 100, -8, 0}, 8, 300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WillMiss(c.seen, c.delay, c.bat, 8.0), c.takesOver);
  }
}

class TakeoverTest : public GameTest {
protected:
  TakeoverTest() {
    BuildConstantNetwork(network, 0.0);  // output 0.5: the network's bat stays where it is
    game.Keys = &keys;
    game.CheckBoxTrener.SetChecked(true);
    game.CoachTakesOver = true;
    game.CheckBoxUceni.SetChecked(true);
  }
};

// With the keys, each tick the person steers is a lesson of the network's situation with the
// person's move, and so is the first tick after a release; the network plays when nobody steers.
TEST_F(TakeoverTest, TheKeysSteerTheNetworksBatWhileTheBallComesToIt) {
  PlaceBats(300, 300);
  BallArrives(400, 100, -8, 0);
  keys.Up = true;
  game.TimerTimer();
  EXPECT_EQ(game.State.BatNetY, 292);     // a whole step up, not the network's output
  EXPECT_EQ(game.State.BatPlayerY, 300);  // the person's own bat has nothing to do
  GameState before = game.State;          // the network's situation: the ball as it came, its bat before the step
  before.BatNetY = 300;
  ASSERT_EQ(game.ListBoxInputTrener.Count(), 2);
  EXPECT_EQ(game.ListBoxInputTrener.Entry(0), PatternText(before, 0));
  EXPECT_EQ(game.ListBoxOutputTrener.Entry(0), "0.0");
  EXPECT_EQ(game.ListBoxOutputTrener.Entry(1), "1.000000000");  // the mirror

  keys.Up = false;
  game.TimerTimer();
  EXPECT_EQ(game.State.BatNetY, 292);  // the network's own output: stay
  ASSERT_EQ(game.ListBoxInputTrener.Count(), 4);
  EXPECT_EQ(game.ListBoxOutputTrener.Entry(2), "0.5");  // the first tick after the release
  game.TimerTimer();
  EXPECT_EQ(game.ListBoxInputTrener.Count(), 4);
  EXPECT_EQ(game.Statistics.TakenOverTicks, 1);
  EXPECT_EQ(game.Statistics.TakeoverPatterns, 2);
  EXPECT_EQ(game.Statistics.CoachPatterns, 0);  // the rule labels nothing meanwhile
}

TEST_F(TakeoverTest, TheKeysSteerThePersonsOwnBatWhenTheBallFliesToIt) {
  PlaceBats(300, 300);
  BallArrives(400, 100, 8, 0);
  keys.Down = true;
  game.TimerTimer();
  EXPECT_EQ(game.State.BatPlayerY, 308);
  EXPECT_EQ(game.State.BatNetY, 300);
  EXPECT_EQ(game.ListBoxInputTrener.Count(), 0);
  EXPECT_EQ(game.Statistics.TakenOverTicks, 0);
}

// The automatic opponent as the person: it takes over once it judges the network will miss and
// steers to the end of that approach; the approach is then not the network's own play.
TEST_F(TakeoverTest, TheOpponentTakesOverWhereTheNetworkWouldMissUntilTheApproachEnds) {
  game.CheckBoxSledovat.SetChecked(true);
  PlaceBats(450, 300);
  BallArrives(500, 100, -8, 0);  // arrives at 100 in some 60 ticks; the bat stays at 450
  int firstTakeover = -1;
  for (int tick = 0; tick < 100 && game.Statistics.NetworkReturns == 0 && game.Statistics.PlayerPoints == 0; ++tick) {
    game.TimerTimer();
    if (firstTakeover < 0 && game.Statistics.TakenOverTicks > 0) firstTakeover = tick;
  }
  EXPECT_GT(firstTakeover, 0);  // not at once: the network had time at first
  EXPECT_EQ(game.Statistics.NetworkReturns, 1);
  EXPECT_EQ(game.Statistics.OwnPlayReturns, 0);
  EXPECT_GT(game.Statistics.TakeoverPatterns, 0);
  const std::int64_t taken = game.Statistics.TakenOverTicks;
  game.TimerTimer();  // the ball goes back to the player: the network plays again
  EXPECT_EQ(game.Statistics.TakenOverTicks, taken);
}

// A point ends the approach: with serves from both sides the next ball may come straight back to the
// network's bat, and the network plays it until the person judges afresh.
TEST_F(TakeoverTest, APointEndsTheTakeoverEvenWhenTheServeComesStraightBack) {
  game.CheckBoxSledovat.SetChecked(true);
  game.CheckBoxPing.SetChecked(true);
  game.State.ServeSide = 0;  // the point makes it 1: the player serves, towards the network
  PlaceBats(450, 300);
  BallArrives(30, 100, -8, 0);  // a ball the network cannot reach any more: the person takes over
  game.TimerTimer();
  ASSERT_EQ(game.Statistics.TakenOverTicks, 1);
  while (game.Statistics.PlayerPoints == 0) game.TimerTimer();
  ASSERT_LT(game.State.BallVX, 0);  // served towards the network in the tick of the point
  const std::int64_t taken = game.Statistics.TakenOverTicks;
  game.TimerTimer();  // far from the network's bat: nothing to judge yet
  EXPECT_EQ(game.Statistics.TakenOverTicks, taken);
}

TEST_F(TakeoverTest, NobodyTakesOverWithoutLearningByImitationOrWithTheRule) {
  const struct {
    const char* name;
    bool takesOver, learning;
    LearningWay way;
  } cases[] = {
      {"the rule coach", false, true, LearningWay::Imitation},
      {"learning off", true, false, LearningWay::Imitation},
      {"own successes", true, true, LearningWay::Successes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game.CoachTakesOver = c.takesOver;
    game.CheckBoxUceni.SetChecked(c.learning);
    game.ChooseLearningWay(c.way);
    BallArrives(400, 100, 8, 0);
    game.TimerTimer();  // a way takes over between approaches
    PlaceBats(300, 300);
    BallArrives(400, 100, -8, 0);
    keys.Up = true;
    game.TimerTimer();
    EXPECT_EQ(game.Statistics.TakenOverTicks, 0);
    EXPECT_EQ(game.State.BatPlayerY, 292);  // the keys are the person's own bat's
  }
}

}  // namespace
