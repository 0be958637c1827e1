// The ways to learn without a teacher: the own successes' patterns kept from returned approaches
// only, their exploration drawn from the game's seeded source and fading with the misses; the
// evolution's judgement of a network on an approach, its search never keeping a worse network,
// the same seed giving the same weights; the way "none" leaving the network as it was; a way
// chosen taking over between approaches; and every way's change of the weights counted as a change
// not yet kept.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/game/game_fixture.h"
#include "network/numbers.h"
#include "tests/support/cases.h"

namespace {

using LearnersTest = GameTest;

// The ball flying away from the network's bat, so that a way chosen takes over in the next tick.
void StartWithWay(Game& game, LearningWay way) {
  game.ChooseLearningWay(way);
  game.CheckBoxUceni.SetChecked(true);
  game.State.BallX = 400;
  game.State.BallVX = 8;
  game.TimerTimer();
  ASSERT_EQ(game.ActiveLearningWay(), way);
}

// Plays one approach of a level ball from x `ballX` at height `ballY` to the network's bat, which
// starts at `batY`; true when the bat returned it.
bool PlayApproach(Game& game, double ballY, double batY, double ballX = 400) {
  game.State.BallX = ballX;
  game.State.BallY = ballY;
  game.State.BallVX = -8;
  game.State.BallVY = 0;
  game.State.BatNetY = batY;
  const std::int64_t returns = game.Statistics.NetworkReturns;
  const std::int64_t misses = game.Statistics.PlayerPoints;
  while (game.Statistics.NetworkReturns == returns && game.Statistics.PlayerPoints == misses) game.TimerTimer();
  return game.Statistics.NetworkReturns != returns;
}

// The network's own moves wait while the ball comes: a network sure of "down" (output 1) steps
// down every tick. A return makes them patterns, each view with its target and the mirror with the
// mirrored one, archives them and learns; a miss drops them. Every fifth approach is played
// without exploring, records nothing and is counted as the network's own play.
TEST_F(LearnersTest, OwnSuccessesKeepTheMovesOfReturnedApproachesOnly) {
  BuildConstantNetwork(network, -1000.0);  // output 1: a full step down, drawn every time
  game.Ways.exploration = 0.0;
  StartWithWay(game, LearningWay::Successes);
  game.CheckBoxStart.SetChecked(false);  // learn on from these weights

  // The ball reaches the bat's face after 48 ticks of 8; the bat, starting at 100, is at 476 then.
  game.State.BallX = 400;
  game.State.BallY = 480;
  game.State.BallVX = -8;
  game.State.BallVY = 0;
  game.State.BatNetY = 100;
  for (int tick = 0; tick < 47; ++tick) game.TimerTimer();
  ASSERT_TRUE(game.OwnSuccesses.Exploring());
  EXPECT_EQ(game.OwnSuccesses.WaitingMoves(), 47);
  EXPECT_EQ(game.ListBoxInputArchiv.Count(), 0);
  game.TimerTimer();
  ASSERT_EQ(game.Statistics.NetworkReturns, 1);
  ASSERT_EQ(game.ListBoxInputArchiv.Count(), 2 * 47);
  // Before any approach ended, a return counts fully: the targets are the moves themselves.
  EXPECT_EQ(PatternField(game.ListBoxInputArchiv.Entry(0), 4), "0.186219739");  // the bat at 100 of 537
  EXPECT_EQ(game.ListBoxOutputArchiv.Entry(0), "1.000000000");
  EXPECT_EQ(game.ListBoxOutputArchiv.Entry(1), "0.000000000");
  EXPECT_EQ(PatternField(game.ListBoxInputArchiv.Entry(1), 4), "0.813780261");
  EXPECT_EQ(game.ListBoxInputOwn.Count(), 0);
  EXPECT_EQ(game.OwnSuccesses.WaitingMoves(), 0);
  EXPECT_EQ(game.Statistics.LearningPasses, 1);

  // A ball far above the bat passes it: its moves go.
  BuildConstantNetwork(network, -1000.0);
  EXPECT_FALSE(PlayApproach(game, 20, 300));
  EXPECT_EQ(game.ListBoxInputArchiv.Count(), 2 * 47);
  EXPECT_EQ(game.OwnSuccesses.WaitingMoves(), 0);
  EXPECT_EQ(game.Statistics.LearningPasses, 1);
  EXPECT_EQ(game.Statistics.OwnPlayReturns + game.Statistics.OwnPlayMisses, 0);

  // Approaches 3 and 4 explore, 5 is the network's own play.
  EXPECT_FALSE(PlayApproach(game, 20, 300));
  EXPECT_FALSE(PlayApproach(game, 20, 300));
  game.State.BallX = 400;
  game.State.BallY = 20;
  game.State.BallVX = -8;
  game.TimerTimer();
  EXPECT_FALSE(game.OwnSuccesses.Exploring());
  EXPECT_EQ(game.OwnSuccesses.WaitingMoves(), 0);
  while (game.Statistics.PlayerPoints == 3) game.TimerTimer();
  EXPECT_EQ(game.Statistics.OwnPlayMisses, 1);
  EXPECT_EQ(game.Statistics.OwnPlayReturns, 0);
}

// Once approaches have ended, a pattern's target is the network's output moved towards the move
// it made by the share of approaches missed. A network with output Sigmoid(1) draws "down" or
// "stay"; after a return and a miss each target is halfway from its output to the move.
TEST_F(LearnersTest, OwnSuccessesWeighAReturnByTheShareOfMisses) {
  game.Ways.exploration = 0.0;
  StartWithWay(game, LearningWay::Successes);
  game.CheckBoxStart.SetChecked(false);
  EXPECT_TRUE(PlayApproach(game, 300, 300));  // the still bat (output 0.5)
  EXPECT_FALSE(PlayApproach(game, 20, 300));
  ASSERT_DOUBLE_EQ(game.OwnSuccesses.MissShare(), 0.5);
  const int archived = game.ListBoxInputArchiv.Count();

  BuildConstantNetwork(network, -1.0);
  const double output = Sigmoid(1.0);
  // The ball reaches the face in the 9th tick from x 92: a bat stepping down at most 8 times from
  // 260 spans 287 then, whatever it drew.
  EXPECT_TRUE(PlayApproach(game, 287, 260, 92));
  ASSERT_GT(game.ListBoxInputArchiv.Count(), archived);
  int downs = 0, stays = 0;
  for (int i = archived; i < game.ListBoxInputArchiv.Count(); i += 2) {
    const std::string& target = game.ListBoxOutputArchiv.Entry(i);
    if (target == FloatToFixedText(output + 0.5 * (1.0 - output))) {
      ++downs;
    } else {
      EXPECT_EQ(target, FloatToFixedText(output + 0.5 * (0.5 - output)));
      ++stays;
    }
  }
  EXPECT_GT(downs, 0);
  EXPECT_GT(stays, 0);
}

// Exploring fades with the misses: the setting times the share of the recent approaches missed.
// (Played without exploring, so that the still bat's returns and misses are certain.)
TEST_F(LearnersTest, OwnSuccessesExploreAsMuchAsTheNetworkMisses) {
  StartWithWay(game, LearningWay::Successes);
  const auto exploration = [this] {
    game.Ways.exploration = 0.2;
    const double share = game.OwnSuccesses.Exploration();
    game.Ways.exploration = 0.0;
    return share;
  };
  EXPECT_DOUBLE_EQ(exploration(), 0.2);       // nothing played yet
  EXPECT_TRUE(PlayApproach(game, 300, 300));  // the still bat returns a ball coming at it
  EXPECT_DOUBLE_EQ(exploration(), 0.0);
  EXPECT_FALSE(PlayApproach(game, 20, 300));
  EXPECT_FALSE(PlayApproach(game, 20, 300));
  EXPECT_TRUE(PlayApproach(game, 300, 300));
  EXPECT_DOUBLE_EQ(exploration(), 0.2 * 2 / 4);
}

// A game as the trainer starts one: a new network of the shape, the automatic opponent, learning on.
GameStart TrainerStart(std::uint32_t seed, const char* shape, LearningWay way) {
  GameStart start;
  start.seed = seed;
  start.shape = shape;
  start.opponent = true;
  start.learning = true;
  start.way = way;
  return start;
}

// A network's moves while it explores, tick by tick: the bat's heights while the ball comes.
std::vector<double> ExploredPlay(std::uint32_t seed) {
  FixRandomWeightSeed(5);
  ZELK_NETWORK network;
  Game game(network);
  GameStart start = TrainerStart(seed, "5-3-1", LearningWay::Successes);
  start.ways.exploration = 1.0;
  StartGame(game, network, start);
  std::vector<double> heights;
  while (game.Statistics.Ticks < 3000) {
    const double before = game.State.BatNetY;
    game.TimerTimer();
    if (game.OwnSuccesses.Exploring()) {
      const double step = game.State.BatNetY - before;
      const bool edge =
          game.State.BatNetY == NetBatHeight * 0.5 || game.State.BatNetY == FieldHeight - NetBatHeight * 0.5;
      EXPECT_TRUE(edge || step == 0 || std::abs(std::abs(step) - 8) < 1e-9) << "a whole step, not " << step;
      heights.push_back(game.State.BatNetY);
    }
  }
  FixRandomWeightSeed(std::nullopt);
  return heights;
}

TEST(Learners, OwnSuccessesExploreFromTheGamesSeededSource) {
  const std::vector<double> first = ExploredPlay(3);
  EXPECT_GT(first.size(), 500u);
  EXPECT_EQ(ExploredPlay(3), first);
  EXPECT_NE(ExploredPlay(4), first);
}

// The judgement of a network on one approach, replayed on a copy of the game: constant networks
// (a still bat, one stepping 8 down every tick) against level balls from x 400 at 8 a tick, which
// reach the bat's face (x below 24) in the 48th tick and pass x 0 in the 51st.
TEST_F(LearnersTest, EvolutionJudgesANetworkByReplayingAnApproach) {
  struct Case {
    const char* name;
    double bias;  // 0: still, -1000: a step down each tick
    double ballY, batY;
    bool returned;
    double gap;  // pixels between the ball and the bat's nearer end before it passed
    std::int64_t ticks;
  };
  const Case cases[] = {
      {"a still bat in the ball's way", 0, 300, 300, true, 0, 48},
      {"the ball on the still bat's upper end", 0, 263.5, 300.5, true, 0, 48},
      {"the ball a half above it", 0, 263, 300.5, false, 0.5, 51},
      {"a still bat under the ball", 0, 100, 300, false, 300 - 37 - 100, 51},
      // From 200 the bat reaches the bottom (500, spanning 463 to 537) in its 38th step.
      {"a bat stepping down to a low ball", -1000, 480, 200, true, 0, 48},
      {"a bat stepping down past a high ball", -1000, 100, 200, false, 463 - 100, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildConstantNetwork(network, c.bias);
    GameState start;
    start.BallX = 400;
    start.BallY = c.ballY;
    start.BallVX = -8;
    start.BatNetY = c.batY;
    const GameStatistics before = game.Statistics;
    const EvolutionLearner::Result result = game.Evolution.Replay(start);
    EXPECT_EQ(result.returned, c.returned);
    EXPECT_DOUBLE_EQ(result.gap, c.gap);
    EXPECT_EQ(game.Statistics.Ticks - before.Ticks, c.ticks);  // every tick so played counts
    EXPECT_EQ(game.Statistics.JudgedTicks - before.JudgedTicks, c.ticks);
    EXPECT_EQ(game.State.BallX, 0.0);  // the game itself is not played
  }
}

struct EvolutionRun {
  std::vector<double> weights;
  GameStatistics statistics;
};

EvolutionRun Evolve(std::uint32_t seed, std::int64_t ticks) {
  FixRandomWeightSeed(seed);
  ZELK_NETWORK network;
  Game game(network);
  GameStart start = TrainerStart(seed, "5-4-1", LearningWay::Evolution);
  start.ways.approaches = 8;
  StartGame(game, network, start);
  while (game.Statistics.Ticks < ticks) game.TimerTimer();
  FixRandomWeightSeed(std::nullopt);
  EvolutionRun run;
  ReadWeights(network, run.weights);
  run.statistics = game.Statistics;
  return run;
}

TEST(Learners, EvolutionGivesTheSameWeightsForTheSameSeed) {
  const EvolutionRun first = Evolve(2, 60000);
  EXPECT_GT(first.statistics.Candidates, 20);
  EXPECT_GT(first.statistics.Improvements, 0);
  EXPECT_GT(first.statistics.JudgedTicks, 0);
  EXPECT_EQ(first.statistics.LearningSteps, 0);  // no backpropagation
  EXPECT_EQ(Evolve(2, 60000).weights, first.weights);
  EXPECT_NE(Evolve(3, 60000).weights, first.weights);
}

// A network's misses and gaps on the approaches, each replayed on `judge`'s copy of the game.
std::pair<int, double> Judge(Game& judge, const std::vector<GameState>& approaches) {
  int misses = 0;
  double gaps = 0;
  for (const GameState& start : approaches) {
    const EvolutionLearner::Result result = judge.Evolution.Replay(start);
    misses += result.returned ? 0 : 1;
    gaps += result.gap;
  }
  return {misses, gaps};
}

// After every generation the network does at least as well on the fixture as the one before it
// would: fewer misses, or as many with the balls passing no farther. A network that changed was
// an improvement the game counted.
TEST(Learners, EvolutionNeverKeepsAWorseNetwork) {
  FixRandomWeightSeed(6);
  ZELK_NETWORK network;
  Game game(network);
  Game judge(network);
  GameStart start = TrainerStart(6, "5-4-1", LearningWay::Evolution);
  start.ways.approaches = 6;
  StartGame(game, network, start);
  int changed = 0;
  while (game.Statistics.Candidates < 60) {
    std::vector<double> before;
    ReadWeights(network, before);
    const GameStatistics statistics = game.Statistics;
    game.TimerTimer();
    if (game.Statistics.Candidates == statistics.Candidates) continue;
    std::vector<double> after;
    ReadWeights(network, after);
    const std::vector<GameState> fixture = game.Evolution.FixtureStarts();
    const auto now = Judge(judge, fixture);
    WriteWeights(before, network);
    const auto then = Judge(judge, fixture);
    WriteWeights(after, network);
    SCOPED_TRACE("candidate " + std::to_string(game.Statistics.Candidates));
    EXPECT_TRUE(now.first < then.first || (now.first == then.first && now.second <= then.second))
        << now.first << " misses, gaps " << now.second << " against " << then.first << ", " << then.second;
    if (after != before) {
      ++changed;
      EXPECT_EQ(game.Statistics.Improvements, statistics.Improvements + 1);
    }
  }
  EXPECT_GT(changed, 0);
  FixRandomWeightSeed(std::nullopt);
}

// "None" plays and learns nothing: the weights stay, nothing is recorded or judged.
TEST(Learners, NoneLeavesTheNetworkAsItWas) {
  FixRandomWeightSeed(4);
  ZELK_NETWORK network;
  Game game(network);
  GameStart start = TrainerStart(4, "5-3-1", LearningWay::None);
  start.coach = true;
  StartGame(game, network, start);
  std::vector<double> before;
  ReadWeights(network, before);
  while (game.Statistics.Ticks < 20000) game.TimerTimer();
  std::vector<double> after;
  ReadWeights(network, after);
  EXPECT_EQ(after, before);
  EXPECT_GT(game.Statistics.NetworkReturns + game.Statistics.PlayerPoints, 10);
  EXPECT_EQ(game.Statistics.LearningSteps, 0);
  EXPECT_EQ(game.ListBoxInputArchiv.Count() + game.ListBoxInputTrener.Count() + game.ListBoxInput.Count(), 0);
  // Played on its own output throughout.
  EXPECT_EQ(game.Statistics.OwnPlayReturns, game.Statistics.NetworkReturns);
  EXPECT_EQ(game.Statistics.OwnPlayMisses, game.Statistics.PlayerPoints);
  FixRandomWeightSeed(std::nullopt);
}

// A way chosen while the ball comes towards the network's bat takes over once it flies away.
TEST_F(LearnersTest, AWayChosenTakesOverBetweenApproaches) {
  StartWithWay(game, LearningWay::Imitation);
  game.State.BallVX = -8;
  game.State.BallX = 400;
  game.ChooseLearningWay(LearningWay::None);
  game.TimerTimer();
  EXPECT_EQ(game.ActiveLearningWay(), LearningWay::Imitation);
  EXPECT_EQ(game.ChosenLearningWay(), LearningWay::None);
  game.State.BallVX = 8;
  game.TimerTimer();
  EXPECT_EQ(game.ActiveLearningWay(), LearningWay::None);
}

TEST(Learners, WaysAndSettingsReadAndRefused) {
  for (const LearningWay way :
       {LearningWay::Imitation, LearningWay::Successes, LearningWay::Evolution, LearningWay::None}) {
    EXPECT_EQ(ReadLearningWay(LearningWayText(way)), way);
  }
  EXPECT_EQ(ReadLearningWay("Evolution"), LearningWay::Evolution);
  EXPECT_EQ(ReadLearningWay("evolve"), std::nullopt);
  EXPECT_EQ(ReadLearningWay(""), std::nullopt);

  struct Case {
    const char* name;
    WaySetting setting;
    double value;
    const char* problem;  // "" when allowed
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"no exploring", WaySetting::Exploration, 0, ""},
      {"exploring every tick", WaySetting::Exploration, 1, ""},
      {"exploring over 1", WaySetting::Exploration, 1.5, "the exploration must be a share from 0 to 1, not 1.5"},
      {"negative exploring", WaySetting::Exploration, -0.1, "the exploration must be a share from 0 to 1, not -0.1"},
      {"no share", WaySetting::Exploration, nan, "the exploration must be a share from 0 to 1, not nan"},
      {"one approach", WaySetting::Approaches, 1, ""},
      {"a thousand", WaySetting::Approaches, 1000, ""},
      {"no approach", WaySetting::Approaches, 0,
       "the approaches a candidate is judged on must be a whole number from 1 to 1000, not 0"},
      {"a part of one", WaySetting::Approaches, 2.5,
       "the approaches a candidate is judged on must be a whole number from 1 to 1000, not 2.5"},
      {"the smallest step", WaySetting::Step, 0.001, ""},
      {"too small a step", WaySetting::Step, 0.0001, "the step size must be a number from 0.001 to 10, not 0.0001"},
      {"too large a step", WaySetting::Step, 11, "the step size must be a number from 0.001 to 10, not 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueProblem(InfoOf(c.setting), c.value), c.problem);
  }
  EXPECT_EQ(CheckWaySettings({}), "");
  EXPECT_EQ(CheckWaySettings({.step = 20}), "the step size must be a number from 0.001 to 10, not 20");
  const WaySettings settings{.exploration = 0.25, .approaches = 12};
  EXPECT_EQ(SettingPhrase(InfoOf(WaySetting::Exploration), settings), "exploration 0.25");
  EXPECT_EQ(SettingPhrase(InfoOf(WaySetting::Approaches), settings), "12 approaches a candidate");
  EXPECT_EQ(SettingText(InfoOf(WaySetting::Step), settings), "0.5");
}

// Whatever way changes the weights, the game counts it as a change not kept since the network was
// built: tick by tick, weights other than the kept ones are never left uncounted, and the ways that
// learn do change them. Keeping the network again clears the count until the next change.
TEST(Learners, EveryWayThatChangesTheWeightsCountsAChangeNotKept) {
  struct Case {
    const char* name;
    LearningWay way;
    bool coach;
    bool changes;  // the way changes the weights within the ticks played
  };
  const Case cases[] = {
      {"imitation of the opponent", LearningWay::Imitation, false, true},
      {"imitation with the coach", LearningWay::Imitation, true, true},
      {"own successes", LearningWay::Successes, false, true},
      {"evolution, a candidate taken over", LearningWay::Evolution, false, true},
      {"none", LearningWay::None, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixRandomWeightSeed(3);
    ZELK_NETWORK network;
    Game game(network);
    GameStart start = TrainerStart(3, "5-4-1", c.way);
    start.coach = c.coach;
    start.ways.approaches = 4;
    StartGame(game, network, start);
    EXPECT_FALSE(game.WeightChanges.SinceKept()) << "a network just built";
    std::vector<double> kept, now;
    ReadWeights(network, kept);
    bool changed = false;
    for (int tick = 0; tick < 20000 && !changed; ++tick) {
      game.TimerTimer();
      ReadWeights(network, now);
      changed = now != kept;
      if (changed) {
        EXPECT_TRUE(game.WeightChanges.SinceKept()) << "weights changed in tick " << tick;
      }
    }
    EXPECT_EQ(changed, c.changes);
    EXPECT_EQ(game.WeightChanges.SinceKept(), c.changes);
    game.WeightChanges.Kept();  // saved
    EXPECT_FALSE(game.WeightChanges.SinceKept());
    FixRandomWeightSeed(std::nullopt);
  }
}

}  // namespace

// Imitation's text in options and files is "teacher"; its name in summaries reads as well.
TEST(Learners, ImitationReadsByItsNameAsWellAsByItsText) {
  EXPECT_STREQ(LearningWayText(LearningWay::Imitation), "teacher");
  EXPECT_EQ(ReadLearningWay("Imitation"), LearningWay::Imitation);
}
