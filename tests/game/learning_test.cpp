// Imitation learning: both views of the situation as pattern texts (negative values quoted and read
// back in place), what a tick records and when, the pending patterns emptied at every return and
// point, and the learning pass over the archive (its counter, its trimming, its step hook), which
// leaves exactly the network LearnText would on the archived texts.
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/fields.h"
#include "game/game.h"
#include "network/numbers.h"
#include "tests/game/game_fixture.h"
#include "tests/support/cases.h"
#include "tests/support/same_network.h"

namespace {

using LearningTest = GameTest;

// The situation of the worked example: a ball in mid-field rising at 2 px per tick.
void SetExampleSituation(GameState& s, double vy) {
  s.BallX = 400;
  s.BallY = 268.5;
  s.BallVX = 8;
  s.BallVY = vy;
  s.BatPlayerY = 300;
  s.BatNetY = 250;
}

TEST_F(LearningTest, InputPatternGivesBothViewsOfTheSituation) {
  SetExampleSituation(game.State, -2);
  EXPECT_EQ(game.InputPattern(1), "0.505562423-0.500000000-1.000000000-0.250000000-0.558659218");
  EXPECT_EQ(game.InputPattern(0), "0.494437577-0.500000000-1.000000000-0.250000000-0.465549348");
  EXPECT_EQ(game.MirrorPattern(game.InputPattern(1)), "0.505562423-0.500000000-1.000000000-0.750000000-0.441340782");
}

// A negative value is quoted: its sign is also the delimiter, and unquoted it would read as an
// empty field followed by its magnitude, pushing the bat's position out of the five fields.
TEST_F(LearningTest, NegativeValuesAreQuotedAndReadBackInPlace) {
  SetExampleSituation(game.State, -6);  // rising at 6 after a return by the network's bat
  const std::string pattern = game.InputPattern(1);
  EXPECT_EQ(pattern, "0.505562423-0.500000000-1.000000000-\"-0.250000000\"-0.558659218");
  EXPECT_EQ(PatternField(pattern, 3), "-0.250000000");
  EXPECT_EQ(PatternField(pattern, 4), "0.558659218");
  EXPECT_EQ(PatternField(pattern, 5), "");
  EXPECT_EQ(game.InputPattern(0), "0.494437577-0.500000000-1.000000000-\"-0.250000000\"-0.465549348");
  EXPECT_EQ(game.MirrorPattern(pattern), "0.505562423-0.500000000-1.000000000-1.250000000-0.441340782");
  // The mirror quotes the values that its reflection makes negative.
  EXPECT_EQ(game.MirrorPattern("0.5-1.25-1-0.5-0.5"),
            "0.500000000-\"-0.250000000\"-1.000000000-0.500000000-0.500000000");
}

// Every value stands in the field layer's quoted form of its nine-decimal text, whatever the state.
TEST_F(LearningTest, PatternValuesAreTheQuotedFormOfTheirFixedText) {
  std::mt19937 random(8);
  std::uniform_real_distribution<double> any(-2000.0, 2000.0);
  for (int i = 0; i < 2000; ++i) {
    GameState& s = game.State;
    s.BallX = any(random);
    s.BallY = i % 7 == 0 ? -0.0 : any(random);
    s.BallVX = any(random);
    s.BallVY = i % 5 == 0 ? 1e300 : any(random) / 100;
    s.BatNetY = i % 3 == 0 ? -1e-12 : any(random);
    s.BatPlayerY = any(random);
    const double width = FieldWidth, height = FieldHeight;
    const double network[5] = {s.BallX / width, s.BallY / height, std::abs(s.BallVX) / s.Speed,
                               (s.Speed * 0.5 + s.BallVY) / s.Speed, s.BatNetY / height};
    std::string expected;
    for (int v = 0; v < 5; ++v) {
      if (v > 0) expected += '-';
      expected += QuoteField(FloatToFixedText(network[v]), '-', '"');
    }
    ASSERT_EQ(game.InputPattern(0), expected);
  }
}

TEST_F(LearningTest, RecordPatternRecordsOnlyWhileTheBallComesAndLearningIsOn) {
  struct Case {
    const char* name;
    double vx;
    bool learning;
    const char* target;
  };
  const Case cases[] = {
      {"ball moving away", -8, true, "1.0"},
      {"ball standing", 0, true, "1.0"},
      {"learning off", 8, false, "1.0"},
      {"no target", 8, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetExampleSituation(game.State, -2);
    game.State.BallVX = c.vx;
    game.State.RecordIdle = 0;
    game.CheckBoxUceni.SetChecked(c.learning);
    game.RecordPattern(c.target);
    EXPECT_EQ(game.ListBoxInput.Count(), 0);
    EXPECT_EQ(game.ListBoxOutput.Count(), 0);
    EXPECT_EQ(game.State.RecordIdle, 0);
  }
}

TEST_F(LearningTest, RecordedPatternIsFollowedByItsMirrorAndMirroredTarget) {
  SetExampleSituation(game.State, -2);
  game.CheckBoxUceni.SetChecked(true);
  game.RecordPattern("0.0");
  ASSERT_EQ(game.ListBoxInput.Count(), 2);
  const std::string& pattern = game.ListBoxInput.Entry(0);
  EXPECT_EQ(pattern, game.InputPattern(1));
  EXPECT_EQ(game.ListBoxInput.Entry(1), game.MirrorPattern(pattern));
  EXPECT_EQ(PatternField(game.ListBoxInput.Entry(1), 4), "0.441340782");  // 1 - 0.558659218
  EXPECT_EQ(game.ListBoxOutput.Entry(0), "0.0");
  EXPECT_EQ(game.ListBoxOutput.Entry(1), "1.000000000");
}

// Recording through the tick, from the network's return on: the return tick itself is recorded.
TEST_F(LearningTest, RecordsEveryMoveAndTheFirstOfEachRunWithoutOne) {
  struct Case {
    const char* name;
    bool down;
    double ballY, networkBat;
    int pairs;
  };
  const Case cases[] = {
      {"down held for ten ticks", true, 300, 300, 20},
      {"ten ticks without a move", false, 300, 300, 2},
      {"a bounce lets one more idle tick be recorded", false, 20, 50, 4},
  };
  game.CheckBoxUceni.SetChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys.Down = c.down;
    PlaceBats(c.networkBat, 100);
    BallArrives(23.5, c.ballY, -8, 0);  // returned by the network's bat in the first tick
    for (int tick = 0; tick < 10; ++tick) game.TimerTimer();
    ASSERT_EQ(game.ListBoxInput.Count(), c.pairs);
    ASSERT_EQ(game.ListBoxOutput.Count(), c.pairs);
    const char* target = c.down ? "1.0" : "0.5";
    const char* mirrored = c.down ? "0.000000000" : "0.500000000";
    for (int i = 0; i < c.pairs; i += 2) {
      EXPECT_EQ(game.ListBoxOutput.Entry(i), target);
      EXPECT_EQ(game.ListBoxOutput.Entry(i + 1), mirrored);
    }
  }
}

TEST_F(LearningTest, EveryReturnAndPointEmptiesThePendingPatterns) {
  struct Case {
    const char* name;
    double x, vx, y;  // where the ball arrives; both bats at 300
  };
  const Case cases[] = {
      {"player's return", 790, 8, 300},
      {"network's return", 20, -8, 300},
      {"player's point", -1, -8, 100},
      {"network's point", 810, 8, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddPending(3);
    game.State.RecordIdle = 0;
    PlaceBats(300, 300);
    BallArrives(c.x, c.y, c.vx, 0);
    game.TimerTimer();
    EXPECT_EQ(game.ListBoxInput.Count(), 0);
    EXPECT_EQ(game.ListBoxOutput.Count(), 0);
    EXPECT_EQ(game.State.RecordIdle, 1);
    EXPECT_EQ(game.ListBoxInputArchiv.Count(), 0);  // learning is off: nothing archived
  }
}

TEST_F(LearningTest, LearningSwitchedOffBeforeTheReturnDiscardsThePendingPatterns) {
  game.CheckBoxUceni.SetChecked(true);
  PlaceBats(300, 300);
  BallArrives(700, 300, 8, 0);
  game.TimerTimer();
  ASSERT_EQ(game.ListBoxInput.Count(), 2);
  game.CheckBoxUceni.SetChecked(false);
  BallArrives(790, 300, 8, 0);
  game.TimerTimer();
  EXPECT_EQ(game.ListBoxInput.Count(), 0);
  EXPECT_EQ(game.ListBoxInputArchiv.Count(), 0);
  EXPECT_EQ(game.LabelCelkem.Caption, "0");
  EXPECT_EQ(game.Statistics.LearningPasses, 0);
}

TEST_F(LearningTest, PassLearnsArchiveAndPendingThenTrimsOldestFirst) {
  network.Build("5-3-10-1");
  const PatternSet patterns = GamePatterns(10015, 3);
  for (int i = 0; i < 9995; ++i) {
    game.ListBoxInputArchiv.Append(patterns.inputs[i]);
    game.ListBoxOutputArchiv.Append(patterns.targets[i]);
  }
  for (int i = 9995; i < 10015; ++i) {
    game.ListBoxInput.Append(patterns.inputs[i]);
    game.ListBoxOutput.Append(patterns.targets[i]);
  }
  game.LabelCelkem.Caption = "5";
  game.LearnFromArchive();
  EXPECT_EQ(game.Statistics.LearningSteps, 10015);
  EXPECT_EQ(game.LabelCelkem.Caption, "10020 (archív vzorů 10000)");
  ASSERT_EQ(game.ListBoxInputArchiv.Count(), 10000);
  ASSERT_EQ(game.ListBoxOutputArchiv.Count(), 10000);
  EXPECT_EQ(game.ListBoxInputArchiv.Entry(0), patterns.inputs[15]);
  EXPECT_EQ(game.ListBoxOutputArchiv.Entry(0), patterns.targets[15]);
  EXPECT_EQ(game.ListBoxInputArchiv.Entry(9999), patterns.inputs[10014]);
  EXPECT_EQ(game.ListBoxInputArchiv.Values(0)[4], ReadFloat(PatternField(patterns.inputs[15], 4)));
  EXPECT_EQ(game.ListBoxInput.Count(), 20);  // left for ClearPending
}

TEST_F(LearningTest, CounterAddsThePassToTheNumberItsCaptionStartsWith) {
  struct Case {
    const char* name;
    const char* before;
    int pending;
    const char* after;
  };
  const Case cases[] = {
      {"counts on", "5", 3, "8 (archív vzorů 3)"},
      {"after a load", "?", 3, "3 (archív vzorů 3)"},
      {"past 32 bits", "2147483647 (archív vzorů 10)", 3, "2147483650 (archív vzorů 3)"},
      {"nothing to learn", "7 (archív vzorů 3)", 0, "7 (archív vzorů 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ClearAllPatterns();
    AddPending(c.pending);
    game.LabelCelkem.Caption = c.before;
    game.LearnFromArchive();
    EXPECT_EQ(game.LabelCelkem.Caption, c.after);
  }
}

TEST_F(LearningTest, PassWithNothingToLearnLeavesStartTicked) {
  int clicks = 0;
  game.CheckBoxStart.SetChecked(true);
  game.CheckBoxStart.OnClick = [&] { ++clicks; };
  const double weight = network.Layers[1].Neurons[0].BiasWeight;
  game.LearnFromArchive();
  EXPECT_TRUE(game.CheckBoxStart.Checked());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(network.Layers[1].Neurons[0].BiasWeight, weight);
}

TEST_F(LearningTest, AStepHookAnsweringFalseEndsThePassThere) {
  AddPending(5);
  int steps = 0;
  game.OnLearningStep = [&] { return ++steps < 3; };
  game.LearnFromArchive();
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(game.Statistics.LearningSteps, 3);
}

// The pass learns from the numbers the archive read from its texts; it must leave exactly the
// network that LearnText on the texts leaves, for every shape, with "Start" ticked and without.
TEST(LearningPass, LeavesTheSameNetworkAsLearnTextOnTheArchivedTexts) {
  PatternSet patterns = GamePatterns(40, 5);
  patterns.inputs.insert(patterns.inputs.end(),
                         {"0.1-\"-0.25\"-0.3-0.4-0.5", "abc", "", "0.2-0.4-0.6-0.8-1.0-1.2-1.4-1.6", "--0.5"});
  patterns.targets.insert(patterns.targets.end(), {"1.000000000", "", "0.5-0.7", "\"-1\"", "x"});
  const std::uint32_t seed = 21;

  for (const char* shape : {"5-3-10-1", "3-2", "7-4-2", "5", ""}) {
    SCOPED_TRACE(shape);
    FixRandomWeightSeed(seed);
    ZELK_NETWORK reference;
    reference.Build(shape);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < patterns.inputs.size(); ++i) {
        reference.LearnText(patterns.inputs[i], patterns.targets[i], pass == 0 && i == 0 ? 0 : 1);
      }
    }

    FixRandomWeightSeed(seed);
    ZELK_NETWORK network;
    network.Build(shape);
    Game game(network);
    for (std::size_t i = 0; i < patterns.inputs.size(); ++i) {
      game.ListBoxInputArchiv.Append(patterns.inputs[i]);
      game.ListBoxOutputArchiv.Append(patterns.targets[i]);
    }
    game.CheckBoxStart.SetChecked(true);
    int clicks = 0;
    game.CheckBoxStart.OnClick = [&] { ++clicks; };
    std::int64_t stepsSeen = 0;  // the window's hook between the steps changes nothing
    game.OnLearningStep = [&] { return ++stepsSeen > 0; };
    game.LearnFromArchive();
    EXPECT_FALSE(game.CheckBoxStart.Checked());
    EXPECT_EQ(clicks, 1);
    game.LearnFromArchive();
    EXPECT_TRUE(SameNetwork(network, reference));
    EXPECT_EQ(stepsSeen, game.Statistics.LearningSteps);
  }
  FixRandomWeightSeed(std::nullopt);
}

}  // namespace

// Between ticks the network learns the archive in turn, oldest first, each tick going on after the
// pattern the last step learned, from the oldest again past the newest: exactly LearnText on the
// archived texts in that order.
TEST(LearningBetweenTicks, TakesTheArchiveInTurnGoingOnWhereTheLastStepStopped) {
  const PatternSet patterns = GamePatterns(5, 7);
  const std::uint32_t seed = 3;
  FixRandomWeightSeed(seed);
  ZELK_NETWORK reference;
  reference.Build("5-3-10-1");
  for (int step = 0; step < 12; ++step) reference.LearnText(patterns.inputs[step % 5], patterns.targets[step % 5], 1);

  FixRandomWeightSeed(seed);
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  Game game(network);
  for (int i = 0; i < 5; ++i) {
    game.ListBoxInputArchiv.Append(patterns.inputs[i]);
    game.ListBoxOutputArchiv.Append(patterns.targets[i]);
  }
  game.CheckBoxUceni.SetChecked(true);
  game.CheckBoxStart.SetChecked(false);
  game.ArchiveLearning.stepsPerTick = 3;
  game.LabelCelkem.Caption = "5";
  for (int tick = 0; tick < 4; ++tick) EXPECT_EQ(game.LearnBetweenTicks(), 3);
  EXPECT_TRUE(SameNetwork(network, reference));
  EXPECT_EQ(game.Statistics.LearningSteps, 12);
  EXPECT_EQ(game.LabelCelkem.Caption, "17 (archív vzorů 5)");
  FixRandomWeightSeed(std::nullopt);
}

// The steps are the learning by backpropagation's: none with learning off, with a way that does
// not backpropagate, with an empty archive or with the setting at 0; and none beyond the moment
// the caller's time runs out, counted as asked and not done.
TEST_F(LearningTest, StepsBetweenTicksOnlyWhereTheyLearnAndWhileTimeIsLeft) {
  AddPending(2);
  game.LearnFromArchive();  // 4 archived pairs
  game.CheckBoxUceni.SetChecked(true);
  game.ArchiveLearning.stepsPerTick = 6;
  const struct {
    const char* name;
    bool learning;
    LearningWay way;
    int stepsPerTick;
    int timeFor;  // steps the caller's time allows
    int done;
  } cases[] = {
      {"imitation", true, LearningWay::Imitation, 6, 100, 6},
      {"own successes", true, LearningWay::Successes, 6, 100, 6},
      {"learning off", false, LearningWay::Imitation, 6, 100, 0},
      {"evolution", true, LearningWay::Evolution, 6, 100, 0},
      {"no learning", true, LearningWay::None, 6, 100, 0},
      {"the setting at 0", true, LearningWay::Imitation, 0, 100, 0},
      {"out of time", true, LearningWay::Imitation, 6, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game.CheckBoxUceni.SetChecked(c.learning);
    game.ChooseLearningWay(c.way);
    game.State.BallVX = 8;  // the way takes over at the next tick away from the network
    game.TimerTimer();
    ASSERT_EQ(game.ActiveLearningWay(), c.way);
    game.ArchiveLearning.stepsPerTick = c.stepsPerTick;
    const GameStatistics before = game.Statistics;
    int timeLeft = c.timeFor;
    EXPECT_EQ(game.LearnBetweenTicks([&timeLeft] { return timeLeft-- > 0; }), c.done);
    EXPECT_EQ(game.Statistics.LearningSteps - before.LearningSteps, c.done);
    EXPECT_EQ(game.Statistics.StepsBetweenTicks - before.StepsBetweenTicks, c.done);
    const bool asked = c.done > 0 || c.timeFor < c.stepsPerTick;
    EXPECT_EQ(game.Statistics.StepsBetweenTicksAsked - before.StepsBetweenTicksAsked, asked ? c.stepsPerTick : 0);
  }
}
