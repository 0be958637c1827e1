// The coach ("Trenér"): the automatic opponent's rule labels the network's own situations while
// the ball comes to the network's bat, and those patterns join the archive at the next pass.
#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace {

class CoachTest : public GameTest {
protected:
  CoachTest() {
    game.CheckBoxTrener.SetChecked(true);
    game.CheckBoxUceni.SetChecked(true);
  }
};

TEST_F(CoachTest, LabelsWithTheOpponentsMoveMirroredToTheLeft) {
  struct Case {
    const char* name;
    double ballY, vy;  // at x 400 moving left at 8: 50 ticks to the left edge, arriving at ballY + 50 vy
    double bat;
    const char* target;
  };
  const Case cases[] = {
      {"arrives far above", 100, 0, 300, "0.0"},
      {"arrives exactly a step above", 292, 0, 300, "0.0"},
      {"arrives less than a step above: no move", 295, 0, 300, "0.5"},
      {"arrives on the centre", 300, 0, 300, "0.5"},
      {"arrives just below", 300.5, 0, 300, "1.0"},
      {"-20 reflected at the top to 20", 80, -2, 24, "0.5"},
      {"600 reflected at the bottom to 474", 100, 10, 470, "1.0"},
      {"-600 reflected at the top, then at the bottom to 474", 100, -14, 482, "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.State.BallX = 400;
    game.State.BallY = c.ballY;
    game.State.BallVX = -8;
    game.State.BallVY = c.vy;
    EXPECT_EQ(TargetOf(game.CoachTeacher.Decide(c.bat)), c.target);
  }
}

// The pattern is the one the network computed its move from: its own view, its bat before the move.
TEST_F(CoachTest, RecordsTheNetworksViewBeforeItsMoveWithItsMirror) {
  BuildConstantNetwork(network, -1000.0);  // output 1.0: the network's bat moves 8 px down
  PlaceBats(300, 300);
  game.State.BallX = 400;  // the situation after the next tick's motion
  game.State.BallY = 100;
  game.State.BallVX = -8;
  game.State.BallVY = 0;
  const std::string pattern = game.InputPattern(0);
  BallArrives(400, 100, -8, 0);  // arrives far above the network's bat: "0.0"

  game.TimerTimer();
  EXPECT_EQ(game.State.BatNetY, 308);
  ASSERT_EQ(game.ListBoxInputTrener.Count(), 2);
  EXPECT_EQ(game.ListBoxInputTrener.Entry(0), pattern);
  EXPECT_EQ(game.ListBoxOutputTrener.Entry(0), "0.0");
  EXPECT_EQ(game.ListBoxInputTrener.Entry(1), game.MirrorPattern(pattern));
  EXPECT_EQ(game.ListBoxOutputTrener.Entry(1), "1.000000000");
  EXPECT_EQ(game.ListBoxInput.Count(), 0);  // the player's pending patterns are not touched
  EXPECT_EQ(game.Statistics.CoachPatterns, 1);
}

TEST_F(CoachTest, RecordsOnlyWithCoachAndLearningOnWhileTheBallComesToTheNetwork) {
  struct Case {
    const char* name;
    bool coach, learning;
    double vx;
    int pairs;
  };
  const Case cases[] = {
      {"coach and learning on, ball coming", true, true, -8, 2},
      {"coach off", false, true, -8, 0},
      {"learning off", true, false, -8, 0},
      {"ball going to the player", true, true, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ClearAllPatterns();
    game.CheckBoxTrener.SetChecked(c.coach);
    game.CheckBoxUceni.SetChecked(c.learning);
    PlaceBats(300, 300);
    BallArrives(400, 100, c.vx, 0);
    game.TimerTimer();
    EXPECT_EQ(game.ListBoxInputTrener.Count(), c.pairs);
    EXPECT_EQ(game.ListBoxOutputTrener.Count(), c.pairs);
  }
}

// Unlike the player's idle ticks, every "stay" is kept: a bat waiting in the right place is the lesson.
TEST_F(CoachTest, KeepsEveryNoMoveLabel) {
  PlaceBats(300, 300);
  BallArrives(400, 300, -8, 0);  // arrives on the bat's centre: "0.5", and the bat stays
  game.TimerTimer();
  game.TimerTimer();
  game.TimerTimer();
  ASSERT_EQ(game.ListBoxOutputTrener.Count(), 6);
  for (int i = 0; i < 6; i += 2) {
    EXPECT_EQ(game.ListBoxOutputTrener.Entry(i), "0.5");
    EXPECT_EQ(game.ListBoxOutputTrener.Entry(i + 1), "0.500000000");
  }
}

// The approaches the network misses teach the most, so the coach's patterns outlive the rally.
TEST_F(CoachTest, PatternsSurviveReturnsAndPointsAndJoinTheArchiveAfterThePlayersOnes) {
  PlaceBats(300, 300);
  BallArrives(400, 100, -8, 0);
  game.TimerTimer();
  ASSERT_EQ(game.ListBoxInputTrener.Count(), 2);
  const std::string coachPattern = game.ListBoxInputTrener.Entry(0);

  BallArrives(20, 300, -8, 0);  // the network's bat returns the ball
  game.TimerTimer();
  BallArrives(-1, 100, -8, 0);  // a point for the player, and a new serve
  game.TimerTimer();
  EXPECT_EQ(game.ListBoxInputTrener.Count(), 2);
  EXPECT_EQ(game.ListBoxInputTrener.Entry(0), coachPattern);

  game.ClearPending();
  AddPending(2);
  game.LearnFromArchive();
  ASSERT_EQ(game.ListBoxInputArchiv.Count(), 4);
  EXPECT_EQ(game.ListBoxInputArchiv.Entry(0), "0.1-0.2-0.3-0.4-0.5");  // the player's first
  EXPECT_EQ(game.ListBoxInputArchiv.Entry(2), coachPattern);
  EXPECT_EQ(game.ListBoxInputTrener.Count(), 0);
  EXPECT_EQ(game.ListBoxOutputTrener.Count(), 0);
  EXPECT_EQ(game.Statistics.LearningSteps, game.ListBoxInputArchiv.Count());
}

TEST_F(CoachTest, KeepsAtMostTheLimitDroppingTheOldest) {
  PlaceBats(300, 300);
  BallArrives(400, 90, -8, 0);
  game.TimerTimer();
  const std::string first = game.ListBoxInputTrener.Entry(0);
  for (int i = 0; i < CoachLimit / 2; ++i) {
    BallArrives(400, 100 + (i % 50), -8, 0);
    game.TimerTimer();
  }
  EXPECT_EQ(game.ListBoxInputTrener.Count(), CoachLimit);
  EXPECT_EQ(game.ListBoxOutputTrener.Count(), CoachLimit);
  EXPECT_NE(game.ListBoxInputTrener.Entry(0), first);

  game.ClearAllPatterns();
  EXPECT_EQ(game.ListBoxInputTrener.Count(), 0);
  EXPECT_EQ(game.ListBoxOutputTrener.Count(), 0);
}

}  // namespace
