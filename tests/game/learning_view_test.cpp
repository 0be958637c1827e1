// The learning view's figures, without a display: the curves at the offered block sizes and their
// restart, the archive's make-up, the choice of network drawing, and the decision picture held to
// the network's own outputs and to the coach's rule.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/learning_view.h"
#include "network/numbers.h"
#include "tests/game/game_fixture.h"
#include "tests/support/cases.h"

namespace {

// A game as the trainer plays it: the automatic opponent, learning and the coach on.
void PlayLikeTheTrainer(Game& game, ZELK_NETWORK& network, std::uint32_t seed) {
  FixRandomWeightSeed(seed);
  game.SeedRandom(seed);
  ASSERT_TRUE(network.Build("5-3-10-1"));
  game.CheckBoxStart.SetChecked(true);
  game.CheckBoxSledovat.SetChecked(true);
  game.CheckBoxTrener.SetChecked(true);
  game.CheckBoxUceni.SetChecked(true);
  game.Serve();
}

bool SameBlocks(const std::vector<CurveBlock>& a, const std::vector<CurveBlock>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].firstRally != b[i].firstRally || a[i].rallies != b[i].rallies || a[i].endTick != b[i].endTick ||
        a[i].networkReturns != b[i].networkReturns || a[i].playerPoints != b[i].playerPoints ||
        a[i].playerReturns != b[i].playerReturns || a[i].networkPoints != b[i].networkPoints) {
      return false;
    }
  }
  return true;
}

TEST(LearningProgress, CountsEveryBlockSizeAsTheCurveDoesAndRestartsFromANewStart) {
  ZELK_NETWORK network;
  Game game(network);
  PlayLikeTheTrainer(game, network, 7);
  LearningProgress progress(game.Statistics);
  std::vector<LearningCurve> direct;
  for (const std::int64_t size : LearningProgress::BlockSizes) direct.emplace_back(size, game.Statistics);
  for (int tick = 0; tick < 30000; ++tick) {
    game.TimerTimer();
    progress.Record(game.Statistics);
    for (LearningCurve& curve : direct) curve.Record(game.Statistics);
  }
  for (std::size_t i = 0; i < direct.size(); ++i) {
    SCOPED_TRACE(LearningProgress::BlockSizes[i]);
    EXPECT_TRUE(SameBlocks(progress.Curve(LearningProgress::BlockSizes[i]).Blocks(), direct[i].Blocks()));
  }
  ASSERT_GE(progress.Curve(10).Blocks().size(), 3u);  // the run had rallies to count
  EXPECT_EQ(&progress.Curve(7), &progress.Curve(10));  // the nearest offered size
  EXPECT_EQ(&progress.Curve(1000), &progress.Curve(100));

  // A new start (Build, Load, a new learning) counts rallies and ticks from there; the game's
  // own counts go on.
  progress.Restart(game.Statistics);
  EXPECT_EQ(progress.Curve(10).Rallies(), 0);
  EXPECT_TRUE(progress.Curve(10).Blocks().empty());
  while (progress.Curve(10).Rallies() < 10) {
    game.TimerTimer();
    progress.Record(game.Statistics);
  }
  ASSERT_EQ(progress.Curve(10).Blocks().size(), 1u);
  EXPECT_EQ(progress.Curve(10).Blocks()[0].firstRally, 1);
  EXPECT_EQ(progress.Curve(10).Blocks()[0].endTick, game.Statistics.Ticks - progress.Start().Ticks);
  FixRandomWeightSeed(std::nullopt);
}

TEST(LearningProgress, AChartDrawsAtMostOnePointPerColumnWithTheMergedBlocksRates) {
  std::vector<CurveBlock> blocks;
  for (std::int64_t i = 0; i < 100000; ++i) {
    // 10 rallies a block; the network returns 3 balls of 10 in even blocks, 7 in odd ones.
    const std::int64_t returns = i % 2 == 0 ? 3 : 7;
    blocks.push_back({i * 10 + 1, 10, (i + 1) * 150, returns, 10 - returns, 10, 0});
  }
  const std::vector<CurveBlock> drawn = BlocksToDraw(blocks, 400);
  EXPECT_EQ(drawn.size(), 400u);
  EXPECT_EQ(drawn.front().firstRally, 1);
  EXPECT_EQ(drawn.back().endTick, blocks.back().endTick);
  std::int64_t rallies = 0;
  for (const CurveBlock& block : drawn) {
    rallies += block.rallies;
    EXPECT_DOUBLE_EQ(*NetworkReturnRate(block), 0.5);  // the run's balls, not one block's
  }
  EXPECT_EQ(rallies, 1000000);

  const std::vector<CurveBlock> few(blocks.begin(), blocks.begin() + 300);
  EXPECT_EQ(BlocksToDraw(few, 400).size(), 300u);  // few enough: every block as it is
}

TEST(ArchiveMakeup, CountsTargetsAndWaitingPatterns) {
  ZELK_NETWORK network;
  Game game(network);
  // The game writes a mirrored pattern's target as "0" or "1"; own successes' targets lie between.
  const char* const targets[] = {"0.0", "1", "0.5", "0.5", "1.0", "0", "1.0", "0.200000000"};
  for (const char* target : targets) {
    game.ListBoxInputArchiv.Append("0.1-0.2-0.3-0.4-0.5");
    game.ListBoxOutputArchiv.Append(target);
  }
  for (int i = 0; i < 4; ++i) game.ListBoxInput.Append("0.1-0.2-0.3-0.4-0.5");
  for (int i = 0; i < 6; ++i) game.ListBoxInputTrener.Append("0.1-0.2-0.3-0.4-0.5");
  GameStatistics since;
  since.LearningPasses = 3;
  game.Statistics.LearningPasses = 8;

  const ArchiveMakeup makeup = DescribeArchive(game, since);
  EXPECT_EQ(makeup.archived, 8);
  EXPECT_EQ(makeup.up, 3);  // 0.2 is nearest "0.0"
  EXPECT_EQ(makeup.stay, 2);
  EXPECT_EQ(makeup.down, 3);
  EXPECT_EQ(makeup.pending, 4);
  EXPECT_EQ(makeup.coachWaiting, 6);
  EXPECT_EQ(makeup.learningPasses, 5);
}

TEST(ArchiveMakeup, EveryTargetAGamePlayedWithTheCoachArchivesCountsInOneOfTheThree) {
  ZELK_NETWORK network;
  Game game(network);
  PlayLikeTheTrainer(game, network, 3);
  while (game.ListBoxInputArchiv.Count() < 200) game.TimerTimer();
  const ArchiveMakeup makeup = DescribeArchive(game, game.Statistics);
  EXPECT_EQ(makeup.up + makeup.stay + makeup.down, makeup.archived);
  EXPECT_GT(makeup.up, 0);
  EXPECT_GT(makeup.down, 0);
  FixRandomWeightSeed(std::nullopt);
}

TEST(NetworkDrawing, LinesUpToTwoThousandConnectionsThenMatrices) {
  struct Case {
    const char* shape;
    std::int64_t connections;
    NetworkDrawing drawing;
  };
  const Case cases[] = {
      {"5-3-10-1", 15 + 30 + 10, NetworkDrawing::Connections},
      {"1-1000-1", 2000, NetworkDrawing::Connections},
      {"1-1000-2", 3000, NetworkDrawing::Matrices},
      {"5-200-200-1", 1000 + 40000 + 200, NetworkDrawing::Matrices},
      {"", 0, NetworkDrawing::Connections},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    ZELK_NETWORK network;
    network.Build(c.shape);
    EXPECT_EQ(ConnectionCount(network), c.connections);
    EXPECT_EQ(ChooseNetworkDrawing(network), c.drawing);
  }
  ZELK_NETWORK network;
  BuildFixture221(network);
  EXPECT_DOUBLE_EQ(LargestWeight(network), 2.0);
}

// Every neuron's output, to see that drawing the picture leaves them as they were.
std::vector<double> NeuronOutputs(const ZELK_NETWORK& network) {
  std::vector<double> outputs;
  for (const ZELK_LAYER& layer : network.Layers) {
    for (const ZELK_NEURON& neuron : layer.Neurons) outputs.push_back(neuron.Output);
  }
  return outputs;
}

TEST(DecisionPicture, HoldsTheNetworksOwnOutputsBitForBitAndLeavesItsNeuronsAlone) {
  // Layer 0 narrower and wider than the five inputs, one and two outputs, wide layers that take
  // the vector paths' remainders.
  const char* const shapes[] = {"5-3-10-1", "3-4-1", "7-2-2", "5-13-9-1"};
  for (const char* shape : shapes) {
    SCOPED_TRACE(shape);
    ZELK_NETWORK network;
    FixRandomWeightSeed(11);
    ASSERT_TRUE(network.Build(shape));
    FixRandomWeightSeed(std::nullopt);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> weight(-4.0, 4.0);
    for (std::size_t L = 1; L < network.Layers.size(); ++L) {
      for (ZELK_NEURON& neuron : network.Layers[L].Neurons) {
        for (double& w : neuron.Weights) w = weight(random);
        neuron.BiasWeight = weight(random);
      }
    }
    ZELK_DATA input(5), output;
    for (int i = 0; i < 5; ++i) input.SetValue(i, 0.1 * (i + 1));
    network.Compute(input, output);  // the neurons hold the last tick's outputs
    const std::vector<double> before = NeuronOutputs(network);

    const DecisionSituation situation{400.0, -6.5, 2.25, 8.0};
    DecisionPicture picture;
    picture.Compute(network, situation);
    EXPECT_EQ(NeuronOutputs(network), before);

    ASSERT_EQ(picture.Side(), 48);
    for (const auto& [row, column] : {std::pair{0, 0}, {47, 47}, {3, 40}, {25, 9}}) {
      const std::array<double, 5> values = NetworkInput(situation, picture.BallHeight(column), picture.BatHeight(row));
      for (int i = 0; i < 5; ++i) input.SetValue(i, values[static_cast<std::size_t>(i)]);
      network.Compute(input, output);
      EXPECT_EQ(picture.Output(row, column), output.GetValue(0)) << row << ", " << column;
    }
  }
  ZELK_NETWORK empty;
  EvaluationScratch scratch;
  EXPECT_EQ(NetworkDecision(empty, {0.5, 0.5, 1.0, 0.5, 0.5}, scratch), 0.0);  // as the empty output text steers
}

TEST(DecisionPicture, InputIsTheGamesOwnViewAndTheGridCoversTheField) {
  ZELK_NETWORK network;
  Game game(network);
  game.State.BallX = 321.0;
  game.State.BallY = 123.0;
  game.State.BallVX = -7.25;
  game.State.BallVY = -1.5;
  game.State.BatNetY = 250.0;
  const std::array<double, 5> input = NetworkInput(SituationOf(game.State), 123.0, 250.0);
  const std::string text = game.InputPattern(0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(input[static_cast<std::size_t>(i)], ReadFloat(PatternField(text, i)), 1e-9) << i;
  }

  ASSERT_TRUE(network.Build("5-3-10-1"));
  DecisionPicture picture;
  picture.Compute(network, SituationOf(game.State));
  EXPECT_GT(picture.BallHeight(0), 0.0);
  EXPECT_LT(picture.BallHeight(picture.Side() - 1), FieldHeight);
  EXPECT_GT(picture.BatHeight(0), DecisionPicture::LowestBat());
  EXPECT_LT(picture.BatHeight(picture.Side() - 1), DecisionPicture::HighestBat());

  // A large network gets a coarser grid within the budget, never below the fewest cells.
  ASSERT_TRUE(network.Build("5-200-200-1"));
  const int side = DecisionPicture::SideFor(network);
  EXPECT_LT(side, 48);
  EXPECT_GE(side * side, DecisionPicture::FewestCells);
  EXPECT_LE(static_cast<std::int64_t>(side) * side * (1000 + 40000 + 200), DecisionPicture::Multiplications);
}

TEST(DecisionPicture, CoachBoundaryAgreesWithTheCoachsTargets) {
  ZELK_NETWORK network;
  Game game(network);
  std::mt19937 random(3);
  std::uniform_real_distribution<double> x(20, 780), y(5, 530), vy(-12, 12), bat(37, 500);
  for (int i = 0; i < 2000; ++i) {
    game.State.BallX = x(random);
    game.State.BallY = y(random);
    game.State.BallVX = i % 2 == 0 ? -8.0 : -5.5;
    game.State.BallVY = vy(random);
    const double batY = bat(random);
    // The same ball moving away from the network's bat gets the same line: the input does not tell.
    DecisionSituation situation = SituationOf(game.State);
    if (i % 3 == 0) situation.ballVX = -situation.ballVX;
    const AimBoundary boundary = CoachBoundaryFor(situation, game.State.BallY);
    if (std::abs(batY - boundary.stayFrom) < 1e-6 || std::abs(batY - boundary.upFrom) < 1e-6) continue;
    const std::string expected = batY < boundary.stayFrom ? "1.0" : batY >= boundary.upFrom ? "0.0" : "0.5";
    ASSERT_EQ(std::string(TargetOf(game.CoachTeacher.Decide(batY))), expected) << i;
  }
}

}  // namespace

namespace {

// The picture's shades: the logistic function's outputs as they are, tanh's halved into 0 to 1,
// the ReLU kinds' against the largest of their layer (at least 1).
TEST(OutputShades, ScaleEachActivationsOutputsIntoZeroToOne) {
  struct Case {
    const char* name;
    Activation activation;
    double hidden[3];       // the hidden layer's outputs
    double shades[3];
  };
  const Case cases[] = {
      {"sigmoid", Activation::Sigmoid, {0.0, 0.25, 1.0}, {0.0, 0.25, 1.0}},
      {"tanh", Activation::Tanh, {-1.0, 0.0, 0.5}, {0.0, 0.5, 0.75}},
      {"relu against its largest", Activation::Relu, {0.0, 2.0, 4.0}, {0.0, 0.5, 1.0}},
      {"relu below 1 against 1", Activation::Relu, {0.0, 0.25, 0.5}, {0.0, 0.25, 0.5}},
      {"leaky relu, negative dark", Activation::LeakyRelu, {-0.02, 1.0, 8.0}, {0.0, 0.125, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZELK_NETWORK network;
    ASSERT_TRUE(network.SetLearning({.activation = c.activation}));
    ASSERT_TRUE(network.Build("2-3-1"));
    for (int j = 0; j < 3; ++j) network.Layers[1].Neurons[static_cast<std::size_t>(j)].Output = c.hidden[j];
    network.Layers[2].Neurons[0].Output = 0.75;
    network.Layers[0].Neurons[0].Output = 1.5;  // an input beyond 1: as bright as 1
    const OutputShades shades(network);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(shades.Shade(1, c.hidden[j]), c.shades[j]) << j;
    EXPECT_EQ(shades.Shade(2, 0.75), 0.75);  // the output layer stays logistic
    EXPECT_EQ(shades.Shade(0, 1.5), 1.0);
    EXPECT_EQ(shades.Shade(1, std::nan("")), 0.0);
  }
}

}  // namespace
