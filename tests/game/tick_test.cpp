// One game tick, step by step: the ball's flight with gravity and slowdown, returns and points, the
// walls, the player's bat by the arrow keys and the automatic opponent (and the move it teaches),
// the network's bat by its output, and the labels the tick writes.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "network/numbers.h"
#include "tests/game/game_fixture.h"

namespace {

using TickTest = GameTest;

// The tick's target text, as the recording of that tick shows it (learning on, ball coming).
std::string RecordedTarget(const Game& game) { return game.ListBoxOutput.Entry(0); }

TEST_F(TickTest, MovesTheBallThenAppliesGravityAndSlowdown) {
  struct Case {
    const char* name;
    bool gravity, slow;
    double vx, vy;
    double expectedVX, expectedVY;
  };
  const Case cases[] = {
      {"no options", false, false, 8, -2, 8, -2},
      {"gravity adds 0.05", true, false, 8, -2, 8, -1.95},
      {"a fall beyond 4 is cut to 4", true, false, 8, 3.98, 8, 4.0},
      {"a fall at 4 stays 4", true, false, 8, 4.0, 8, 4.0},
      {"rising is not limited", true, false, -8, -6, -8, -5.95},
      {"slowdown", false, true, 8, 0, 8 * 0.995, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.CheckBoxGravity.SetChecked(c.gravity);
    game.CheckBoxSlow.SetChecked(c.slow);
    PlaceBats(300, 300);
    game.State.BallX = 400;
    game.State.BallY = 268;
    game.State.BallVX = c.vx;
    game.State.BallVY = c.vy;
    game.TimerTimer();
    EXPECT_EQ(game.State.BallX, 400 + c.vx);  // moved with the velocity from before this tick
    EXPECT_EQ(game.State.BallY, 268 + c.vy);
    EXPECT_EQ(game.State.BallVX, c.expectedVX);
    EXPECT_DOUBLE_EQ(game.State.BallVY, c.expectedVY);
  }
}

TEST_F(TickTest, BatsReturnTheBallWhenTheirSpanCoversItsCentre) {
  struct Case {
    const char* name;
    bool networkSide;  // else the player's
    bool gravity;
    double x, y;  // where the ball arrives; both bats' centres are at 300
    bool returned;
    double vy;  // after the return
  };
  const Case cases[] = {
      {"player: the face itself is no return", false, false, 784.0, 300, false, 0},
      {"player: top end", false, false, 784.5, 263, true, -4},
      {"player: bottom end", false, false, 784.5, 337, true, 4},
      {"player: just past the end", false, false, 784.5, 337.5, false, 0},
      {"player: far behind the face", false, false, 808, 300, true, 0},
      {"player, gravity: top end", false, true, 790, 263, true, -4},
      {"player, gravity: centre", false, true, 790, 300, true, -2},
      {"player, gravity: bottom end", false, true, 790, 337, true, 0},
      {"network: the face itself is no return", true, false, 24.0, 300, false, 0},
      {"network: top end", true, false, 23.5, 263, true, -4},
      {"network: bottom end", true, false, 23.5, 337, true, 4},
      {"network: far behind the face", true, false, 1, 300, true, 0},
      {"network, gravity: top end", true, true, 20, 263, true, -6},
      {"network, gravity: centre", true, true, 20, 300, true, -4},
      {"network, gravity: bottom end", true, true, 20, 337, true, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.CheckBoxGravity.SetChecked(c.gravity);
    PlaceBats(300, 300);
    const double towards = c.networkSide ? -8 : 8;
    BallArrives(c.x, c.y, towards, 0);
    const GameStatistics before = game.Statistics;
    game.TimerTimer();
    if (c.returned) {
      EXPECT_EQ(game.State.BallVX, -towards);
      EXPECT_DOUBLE_EQ(game.State.BallVY, c.vy);
    } else {
      EXPECT_EQ(game.State.BallVX, towards);
    }
    const auto& returns = c.networkSide ? game.Statistics.NetworkReturns : game.Statistics.PlayerReturns;
    const auto& returnsBefore = c.networkSide ? before.NetworkReturns : before.PlayerReturns;
    EXPECT_EQ(returns - returnsBefore, c.returned ? 1 : 0);
  }
}

TEST_F(TickTest, ReturnsAndScoresInOneTickWhenTheBallIsAlreadyPast) {
  int repaints = 0;
  game.LabelPlay.OnRepaint = [&] { ++repaints; };
  game.LabelManual.OnRepaint = [&] { ++repaints; };
  game.CheckBoxUceni.SetChecked(true);

  // Right: the player's bat returns the ball (learning the one pending pair), then the network
  // scores and serves, and the served ball is already recorded in this tick.
  PlaceBats(300, 300);
  AddPending(1);
  BallArrives(812, 300, 8, 0);
  game.TimerTimer();
  EXPECT_EQ(game.Statistics.PlayerReturns, 1);
  EXPECT_EQ(game.LabelCelkem.Caption, "1 (archív vzorů 1)");
  EXPECT_EQ(game.LabelPlay.Caption, "1");
  EXPECT_EQ(game.LabelManual.Caption, "0");
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(game.State.BallX, 24.0);
  EXPECT_EQ(game.State.BallVX, 8.0);
  ASSERT_EQ(game.ListBoxInput.Count(), 2);
  EXPECT_EQ(PatternField(game.ListBoxInput.Entry(0), 0), FloatToFixedText(1.0 - 24.0 / 809.0));

  // Left: the network's bat returns the ball, then the player scores.
  PlaceBats(300, 300);
  BallArrives(-3, 300, -8, 0);
  game.TimerTimer();
  EXPECT_EQ(game.Statistics.NetworkReturns, 1);
  EXPECT_EQ(game.LabelManual.Caption, "1");
  EXPECT_EQ(repaints, 2);
  EXPECT_EQ(game.State.BallX, 24.0);
}

TEST_F(TickTest, ScoresOnlyPastTheEdges) {
  struct Case {
    const char* name;
    double x, vx;
    const char* play;    // the network's score after the tick
    const char* manual;  // the player's
  };
  const Case cases[] = {
      {"exactly 0", 0, -8, "0", "0"},
      {"below 0", -0.5, -8, "0", "1"},
      {"exactly 809", 809, 8, "0", "0"},
      {"beyond 809", 809.5, 8, "1", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ResetScores();
    PlaceBats(450, 450);  // neither bat covers the ball
    BallArrives(c.x, 100, c.vx, 0);
    game.TimerTimer();
    EXPECT_EQ(game.LabelPlay.Caption, c.play);
    EXPECT_EQ(game.LabelManual.Caption, c.manual);
  }
}

TEST_F(TickTest, ScoreCaptionsAreReadBackAsNumbers) {
  game.LabelManual.Caption = "41";
  game.LabelPlay.Caption = "?";
  PlaceBats(450, 450);
  BallArrives(-1, 100, -8, 0);
  game.TimerTimer();
  BallArrives(810, 100, 8, 0);
  game.TimerTimer();
  EXPECT_EQ(game.LabelManual.Caption, "42");
  EXPECT_EQ(game.LabelPlay.Caption, "1");
}

TEST_F(TickTest, ServesAlternateOnlyWithPingPong) {
  struct Case {
    const char* name;
    bool ping;
    int sides[3];  // serving side after each of three points
  };
  const Case cases[] = {{"ping pong off", false, {0, 0, 0}}, {"ping pong on", true, {1, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.State.ServeSide = 0;
    game.CheckBoxPing.SetChecked(c.ping);
    for (int point = 0; point < 3; ++point) {
      PlaceBats(450, 450);
      BallArrives(point % 2 == 0 ? -1 : 810, 100, point % 2 == 0 ? -8 : 8, 0);
      game.TimerTimer();
      EXPECT_EQ(game.State.ServeSide, c.sides[point]);
      EXPECT_EQ(game.State.BallVX, c.sides[point] == 0 ? 8.0 : -8.0);
    }
  }
}

// The walls only ever turn the ball back into the field. A ball that already heads back (gravity
// turned it, or a bat returned it near the edge) is left alone, instead of being sent out again
// and kept creeping beyond the edge.
TEST_F(TickTest, WallsTurnTheBallIntoTheFieldOnly) {
  struct Case {
    const char* name;
    bool gravity;
    double y, vy;  // ball before the tick
    double expectedVY;
  };
  const Case cases[] = {
      {"rising into the top", false, 5, -3, 3},
      {"falling into the bottom", false, 531, 3, -3},
      {"turned down by gravity at the top", true, 4.0, -0.03, -0.03 + 0.05},
      {"already falling away from the top", false, 2, 1, 1},
      {"already rising away from the bottom", false, 535, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.CheckBoxGravity.SetChecked(c.gravity);
    PlaceBats(300, 300);
    game.State.BallX = 400;
    game.State.BallVX = 8;
    game.State.BallY = c.y;
    game.State.BallVY = c.vy;
    game.State.RecordIdle = 0;
    game.TimerTimer();
    EXPECT_DOUBLE_EQ(game.State.BallVY, c.expectedVY);
    EXPECT_EQ(game.State.RecordIdle, 1);  // a contact lets the next idle tick be recorded
  }
}

TEST_F(TickTest, RisingBallTurnedByGravityAtTheTopComesBackIntoTheField) {
  game.CheckBoxGravity.SetChecked(true);
  PlaceBats(300, 300);
  game.State.BallX = 200;
  game.State.BallVX = 8;
  game.State.BallY = 4.0;
  game.State.BallVY = -0.03;  // crosses the edge in the tick that gravity turns it
  double lowest = game.State.BallY;
  for (int tick = 0; tick < 20; ++tick) {
    game.TimerTimer();
    lowest = std::min(lowest, game.State.BallY);
  }
  EXPECT_GT(lowest, 3.9);
  EXPECT_GT(game.State.BallY - BallHeight * 0.5, 0.0);  // inside again
  EXPECT_GT(game.State.BallVY, 0.0);
}

TEST_F(TickTest, ReturnNearTheFloorUnderGravityGoesUp) {
  game.CheckBoxGravity.SetChecked(true);
  PlaceBats(300, 500);          // the player's bat at its lowest
  BallArrives(790, 534, 8, 0);  // within 4 px of the floor, on the bat's lower part
  game.TimerTimer();
  const double vy = -((500.0 - 534.0) + 37.0) / 74.0 * 8.0 * 0.5;  // -0.16: upwards
  EXPECT_EQ(game.State.BallVY, vy);
  game.TimerTimer();
  EXPECT_LT(game.State.BallY, 534.0);
}

TEST_F(TickTest, ArrowKeysMoveThePlayersBatAndSetTheTarget) {
  struct Case {
    const char* name;
    bool up, down;
    double bat;
    double expectedBat;
    const char* target;
  };
  const Case cases[] = {
      {"no key", false, false, 300, 300, "0.5"},
      {"up", true, false, 300, 292, "0.0"},
      {"down", false, true, 300, 308, "1.0"},
      {"both: the bat stays, no move", true, true, 300, 300, "0.5"},
      {"up at the top limit", true, false, 37, 37, "0.5"},
      {"down at the bottom limit", false, true, 500, 500, "0.5"},
  };
  game.CheckBoxUceni.SetChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ClearPending();
    PlaceBats(300, c.bat);
    BallArrives(400, 200, 8, 0);
    keys.Up = c.up;
    keys.Down = c.down;
    game.TimerTimer();
    EXPECT_EQ(game.State.BatPlayerY, c.expectedBat);
    EXPECT_EQ(game.PanelManual.Top, static_cast<int>(c.expectedBat - 37));
    EXPECT_EQ(RecordedTarget(game), c.target);
  }
}

TEST_F(TickTest, OpponentStepsTowardsItsAimPoint) {
  struct Case {
    const char* name;
    double offset, ballY, bat;
    double expectedBat;
    const char* target;
  };
  const Case cases[] = {
      {"aim less than a step above: up and back down, no move", 0, 100, 104, 104, "0.5"},
      {"aim exactly a step above", 0, 96, 104, 96, "0.0"},
      {"aim far above", 0, 50, 104, 96, "0.0"},
      {"aim below", 0, 150, 104, 112, "1.0"},
      {"aim on the centre", 0, 104, 104, 104, "0.5"},
      {"offset added to the aim", 10, 94, 104, 104, "0.5"},
  };
  game.CheckBoxSledovat.SetChecked(true);
  game.CheckBoxUceni.SetChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ClearPending();
    game.State.FollowOffset = c.offset;
    PlaceBats(300, c.bat);
    BallArrives(409, c.ballY, 8, 0);  // level flight: the aim is the ball's height plus the offset
    game.TimerTimer();
    EXPECT_EQ(game.State.BatPlayerY, c.expectedBat);
    EXPECT_EQ(RecordedTarget(game), c.target);
  }
}

TEST_F(TickTest, KeyAndOpponentThatCancelOutRecordNoMove) {
  game.CheckBoxSledovat.SetChecked(true);
  game.CheckBoxUceni.SetChecked(true);
  PlaceBats(300, 300);
  BallArrives(409, 300, 8, 0);  // the aim is the bat's centre: the opponent steps back down
  keys.Up = true;
  game.TimerTimer();
  EXPECT_EQ(game.State.BatPlayerY, 300);
  EXPECT_EQ(RecordedTarget(game), "0.5");
}

// The bat is taught the move it made: a key's step up, with the opponent stepping up and back
// after it, is a step up (not the opponent's last step down).
TEST_F(TickTest, KeyAndOpponentTeachTheBatsNetMove) {
  game.CheckBoxSledovat.SetChecked(true);
  game.CheckBoxUceni.SetChecked(true);
  PlaceBats(300, 300);
  BallArrives(409, 290, 8, 0);  // aims less than a step above where the key took the bat
  keys.Up = true;
  game.TimerTimer();
  EXPECT_EQ(game.State.BatPlayerY, 292);
  EXPECT_EQ(RecordedTarget(game), "0.0");
}

TEST_F(TickTest, OpponentPredictsWithOneReflectionAtEachWall) {
  struct Case {
    const char* name;
    double ballY, vy;  // 50 ticks from the right edge: the straight line ends at ballY + 50 vy
    double offset;
    double aim;  // offset + the height after the reflections
  };
  const Case cases[] = {
      {"-20 becomes 20", 80, -2, 100, 120},
      {"600 becomes 474", 100, 10, -100, 374},
      {"-600 becomes 600, then 474", 100, -14, -100, 374},
      {"-1200 becomes 1200, then -126: no second reflection", 100, -26, 300, 174},
  };
  game.CheckBoxSledovat.SetChecked(true);
  game.CheckBoxUceni.SetChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ClearPending();
    game.State.FollowOffset = c.offset;
    PlaceBats(300, c.aim);  // the bat already on the aim point does not move
    BallArrives(409, c.ballY, 8, c.vy);
    game.TimerTimer();
    EXPECT_EQ(game.State.BatPlayerY, c.aim);
    EXPECT_EQ(RecordedTarget(game), "0.5");
  }
}

TEST_F(TickTest, OpponentDrawsANewWholeOffsetWhileTheBallMovesAway) {
  game.CheckBoxSledovat.SetChecked(true);
  double low = 100, high = -100;
  for (int i = 0; i < 2000; ++i) {
    PlaceBats(300, 300);
    BallArrives(400, 200, -8, 0);
    game.TimerTimer();
    const double offset = game.State.FollowOffset;
    ASSERT_EQ(offset, std::trunc(offset));
    low = std::min(low, offset);
    high = std::max(high, offset);
    ASSERT_EQ(game.State.BatPlayerY, 300.0);  // the bat waits
  }
  EXPECT_EQ(low, -34.0);
  EXPECT_EQ(high, 33.0);
}

TEST_F(TickTest, NetworksBatFollowsItsFirstOutput) {
  struct Case {
    const char* name;
    double bias;  // of the constant network; NaN: a network without layers
    double bat;
    double expectedBat;
    const char* label;
  };
  const double noNetwork = std::nan("");
  const Case cases[] = {
      {"output 0.5 stays", 0.0, 300, 300, "dYbat 0"},
      {"output 1.0 steps down", -1000.0, 300, 308, "dYbat 8"},
      {"no output steps up", noNetwork, 300, 292, "dYbat -8"},
      {"clamped at the top, label shows the step", noNetwork, 40, 37, "dYbat -8"},
      {"clamped at the bottom", -1000.0, 497, 500, "dYbat 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::isnan(c.bias)) {
      network.Build("");
    } else {
      BuildConstantNetwork(network, c.bias);
    }
    PlaceBats(c.bat, 300);
    BallArrives(400, 200, 8, 0);
    game.TimerTimer();
    EXPECT_EQ(game.State.BatNetY, c.expectedBat);
    EXPECT_EQ(game.PanelPlay.Top, static_cast<int>(c.expectedBat - 37));
    EXPECT_EQ(game.LabelY.Caption, c.label);
  }
}

TEST_F(TickTest, DrawsTheBallTruncatingTowardZero) {
  PlaceBats(300, 300);
  BallArrives(401.5, 1.5, 8, -4);  // top 1.5 - 4 = -2.5 is drawn at -2
  game.TimerTimer();
  EXPECT_EQ(game.PanelPoint.Left, 397);
  EXPECT_EQ(game.PanelPoint.Top, -2);
}

TEST_F(TickTest, VelocityLabelsUseTheWindowsDecimalSeparator) {
  game.DecimalSeparator = ",";
  game.CheckBoxSlow.SetChecked(true);
  PlaceBats(300, 300);
  BallArrives(400, 200, 8, -2.5);
  game.TimerTimer();
  EXPECT_EQ(game.LabelVelx.Caption, "vXball 7,96");
  EXPECT_EQ(game.LabelVely.Caption, "vYball -2,5");
  // Pattern texts keep ".".
  EXPECT_EQ(game.InputPattern(0).find(','), std::string::npos);
}

TEST(FloatToGeneralText, WritesFifteenSignificantDigitsInItsShortestForm) {
  struct Case {
    double value;
    const char* separator;
    const char* text;
  };
  const Case cases[] = {
      {0.0, ".", "0"},
      {8.0, ".", "8"},
      {-2.5, ",", "-2,5"},
      {1.0 / 3.0, ".", "0.333333333333333"},
      {0.1 + 0.2, ".", "0.3"},
      {0.0001, ".", "0.0001"},
      {0.00001234, ",", "1,234E-5"},
      {123456789012345.0, ".", "123456789012345"},
      {1e15, ".", "1E15"},
      {-1.5e20, ".", "-1.5E20"},
      {0.5, "\u066B", "0\u066B5"},  // a separator of more than one byte (Arabic)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatToGeneralText(c.value, c.separator), c.text);
  }
}

}  // namespace
