// The learning curve: blocks of rallies cut from the game's running counts, the short running
// block, and both bats' rates over the last rallies.
#include <vector>

#include <gtest/gtest.h>

#include "game/game.h"

namespace {

// The game's running counts as the ticks move them; each call is one tick's outcome.
struct Rallies {
  GameStatistics statistics;
  LearningCurve& curve;

  void Tick() {
    ++statistics.Ticks;
    curve.Record(statistics);
  }
  void NetworkReturns() { ++statistics.NetworkReturns, Tick(); }
  void PlayerReturns() { ++statistics.PlayerReturns, Tick(); }
  void PlayerScores() { ++statistics.PlayerPoints, Tick(); }  // the ball passed the network's bat
  void NetworkScores() { ++statistics.NetworkPoints, Tick(); }
  // A tick of the ball coming to the network, its output agreeing with the teacher's or not.
  void NetworkPlays(bool agrees) {
    ++statistics.NetworkApproachTicks;
    if (agrees) ++statistics.PlayAgreements;
    Tick();
  }
  void Learns(double squaredError) {
    ++statistics.LearningSteps;
    statistics.SquaredError += squaredError;
  }
};

TEST(LearningCurve, CutsBlocksOfRalliesAndEndsAShortLastOne) {
  LearningCurve curve(2);
  Rallies game{{}, curve};
  // Rally 1: the network returns once, then the ball passes it. Rally 2: the player misses.
  game.PlayerReturns();
  game.NetworkReturns();
  game.PlayerReturns();
  game.PlayerScores();
  game.Tick();
  game.PlayerReturns();
  game.NetworkReturns();
  game.NetworkScores();
  ASSERT_EQ(curve.Blocks().size(), 1u);
  // Rally 3 (a short block): two returns of the network, then it misses. Then an unfinished rally.
  game.NetworkReturns();
  game.NetworkReturns();
  game.PlayerScores();
  game.NetworkReturns();
  curve.Finish();
  curve.Finish();  // nothing left to end

  ASSERT_EQ(curve.Blocks().size(), 2u);
  const CurveBlock& first = curve.Blocks()[0];
  EXPECT_EQ(first.firstRally, 1);
  EXPECT_EQ(first.rallies, 2);
  EXPECT_EQ(first.endTick, 8);
  EXPECT_EQ(first.networkReturns, 2);
  EXPECT_EQ(first.playerPoints, 1);
  EXPECT_EQ(first.playerReturns, 3);
  EXPECT_EQ(first.networkPoints, 1);
  EXPECT_DOUBLE_EQ(*NetworkReturnRate(first), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(*PlayerReturnRate(first), 3.0 / 4.0);

  const CurveBlock& second = curve.Blocks()[1];
  EXPECT_EQ(second.firstRally, 3);
  EXPECT_EQ(second.rallies, 1);
  EXPECT_EQ(second.endTick, 11);  // at its rally's end: the unfinished rally's return is left out
  EXPECT_EQ(second.networkReturns, 2);
  EXPECT_EQ(second.playerPoints, 1);
  EXPECT_FALSE(PlayerReturnRate(second).has_value());  // no ball reached the player
  EXPECT_EQ(curve.Rallies(), 3);

  EXPECT_EQ(FullBlocks(curve.Blocks(), 2), 1u);  // the short last block is not a full one
}

TEST(LearningCurve, AShortBlockIsNotFullEvenWhenItIsTheOnlyOne) {
  LearningCurve curve(50);
  Rallies game{{}, curve};
  curve.Finish();
  EXPECT_TRUE(curve.Blocks().empty());  // no rally ended, no block
  EXPECT_EQ(FullBlocks(curve.Blocks(), 50), 0u);
  game.NetworkReturns();
  game.NetworkScores();
  curve.Finish();
  ASSERT_EQ(curve.Blocks().size(), 1u);
  EXPECT_EQ(FullBlocks(curve.Blocks(), 50), 0u);
  EXPECT_EQ(FullBlocks(curve.Blocks(), 1), 1u);
}

TEST(LearningCurve, RecentRateCoversOnlyTheLastRallies) {
  LearningCurve curve(1000);
  Rallies game{{}, curve};
  EXPECT_FALSE(curve.RecentNetworkReturnRate().has_value());
  // 150 rallies the network loses at once, then 100 in which it returns three balls and misses one.
  for (int i = 0; i < 150; ++i) game.PlayerScores();
  EXPECT_DOUBLE_EQ(*curve.RecentNetworkReturnRate(), 0.0);
  for (int i = 0; i < LearningCurve::RecentRallies; ++i) {
    game.NetworkReturns();
    game.NetworkReturns();
    game.NetworkReturns();
    game.PlayerScores();
  }
  EXPECT_DOUBLE_EQ(*curve.RecentNetworkReturnRate(), 0.75);
}

TEST(LearningCurve, CountsFromAGameThatHasPlayedBefore) {
  GameStatistics before;
  before.Ticks = 500;
  before.PlayerPoints = 7;
  before.NetworkPoints = 3;
  before.NetworkReturns = 20;
  before.PlayerReturns = 30;
  LearningCurve curve(2, before);
  Rallies game{before, curve};
  EXPECT_FALSE(curve.RunningBlock().has_value());
  game.NetworkReturns();
  game.PlayerReturns();
  game.PlayerScores();  // rally 1
  ASSERT_TRUE(curve.RunningBlock().has_value());
  EXPECT_EQ(curve.RunningBlock()->rallies, 1);  // shown as the short block it is
  EXPECT_EQ(curve.RunningBlock()->endTick, 3);
  game.NetworkScores();  // rally 2 ends the first block
  EXPECT_FALSE(curve.RunningBlock().has_value());

  ASSERT_EQ(curve.Blocks().size(), 1u);
  const CurveBlock& block = curve.Blocks()[0];
  EXPECT_EQ(block.firstRally, 1);
  EXPECT_EQ(block.rallies, 2);
  EXPECT_EQ(block.endTick, 4);  // ticks since the curve started
  EXPECT_EQ(block.networkReturns, 1);
  EXPECT_EQ(block.playerPoints, 1);
  EXPECT_EQ(block.playerReturns, 1);
  EXPECT_EQ(block.networkPoints, 1);
  EXPECT_EQ(curve.Rallies(), 2);
}

// Beside the return rates, each block says how the network played against the teacher's rule and
// how large the learning steps' errors were.
TEST(LearningCurve, BlocksCountTheDriftBetweenPlayAndLearning) {
  LearningCurve curve(1);
  Rallies game{{}, curve};
  game.NetworkPlays(true);
  game.NetworkPlays(false);
  game.NetworkPlays(true);
  game.Learns(0.25);
  game.Learns(0.5);
  game.PlayerScores();
  game.NetworkScores();  // a rally in which the network never played nor learned
  ASSERT_EQ(curve.Blocks().size(), 2u);
  const CurveBlock& first = curve.Blocks()[0];
  EXPECT_EQ(first.networkApproachTicks, 3);
  EXPECT_EQ(first.playAgreements, 2);
  EXPECT_DOUBLE_EQ(*PlayAgreement(first), 2.0 / 3.0);
  EXPECT_EQ(first.learningSteps, 2);
  EXPECT_EQ(*MeanSquaredError(first), 0.375);
  EXPECT_FALSE(first.archiveAgreement.has_value());  // no game to measure
  EXPECT_FALSE(PlayAgreement(curve.Blocks()[1]).has_value());
  EXPECT_FALSE(MeanSquaredError(curve.Blocks()[1]).has_value());

  const CurveBlock both = MergeBlocks(first, curve.Blocks()[1]);
  EXPECT_EQ(both.firstRally, 1);
  EXPECT_EQ(both.rallies, 2);
  EXPECT_EQ(both.endTick, curve.Blocks()[1].endTick);
  EXPECT_EQ(both.playAgreements, 2);
  EXPECT_EQ(both.learningSteps, 2);
}

TEST(LearningCurve, RecentPlayerRateCoversOnlyTheLastRallies) {
  LearningCurve curve(1000);
  Rallies game{{}, curve};
  EXPECT_FALSE(curve.RecentPlayerReturnRate().has_value());
  for (int i = 0; i < 150; ++i) game.NetworkScores();  // the player misses at once
  EXPECT_DOUBLE_EQ(*curve.RecentPlayerReturnRate(), 0.0);
  for (int i = 0; i < LearningCurve::RecentRallies; ++i) {
    game.PlayerReturns();
    game.NetworkScores();
  }
  EXPECT_DOUBLE_EQ(*curve.RecentPlayerReturnRate(), 0.5);
  EXPECT_FALSE(curve.RecentNetworkReturnRate().has_value());  // no ball passed or was returned by it
}

// Doubling the block as the curve is counted gives the blocks of a curve counted with the doubled
// block from the start, whether it comes after an even or an odd number of blocks, and then a
// short last block as that curve ends it.
TEST(LearningCurve, ADoubledBlockGivesTheBlocksOfTheDoubledBlockFromTheStart) {
  GameStatistics before;
  before.Ticks = 40;
  before.PlayerPoints = 2;
  LearningCurve doubled(1, before);
  LearningCurve fourFromTheStart(4, before);
  struct BothCurves {
    Rallies a, b;
    void Rally(int networkReturns, int playerReturns, bool networkMisses) {
      for (int i = 0; i < networkReturns + 1; ++i) a.NetworkPlays(i % 2 == 0), b.NetworkPlays(i % 2 == 0);
      a.Learns(0.125 * networkReturns), b.Learns(0.125 * networkReturns);
      for (int i = 0; i < networkReturns; ++i) a.NetworkReturns(), b.NetworkReturns();
      for (int i = 0; i < playerReturns; ++i) a.PlayerReturns(), b.PlayerReturns();
      networkMisses ? (a.PlayerScores(), b.PlayerScores()) : (a.NetworkScores(), b.NetworkScores());
    }
  } game{{before, doubled}, {before, fourFromTheStart}};
  for (int rally = 0; rally < 3; ++rally) game.Rally(rally, 1, rally % 2 == 0);
  doubled.DoubleBlock();  // after 3 blocks of 1: one of 2, the third rally running again
  EXPECT_EQ(doubled.BlockRallies(), 2);
  for (int rally = 3; rally < 8; ++rally) game.Rally(rally % 3, rally, rally % 3 == 1);
  doubled.DoubleBlock();  // after 4 blocks of 2 (rallies 1-8): two of 4
  for (int rally = 8; rally < 14; ++rally) game.Rally(2, rally % 4, rally % 2 == 1);
  doubled.Finish();
  fourFromTheStart.Finish();

  ASSERT_EQ(doubled.Blocks().size(), 4u);  // 4 + 4 + 4 + a short 2
  ASSERT_EQ(doubled.Blocks().size(), fourFromTheStart.Blocks().size());
  for (std::size_t i = 0; i < doubled.Blocks().size(); ++i) {
    SCOPED_TRACE(i);
    const CurveBlock& a = doubled.Blocks()[i];
    const CurveBlock& b = fourFromTheStart.Blocks()[i];
    EXPECT_EQ(a.firstRally, b.firstRally);
    EXPECT_EQ(a.rallies, b.rallies);
    EXPECT_EQ(a.endTick, b.endTick);
    EXPECT_EQ(a.networkReturns, b.networkReturns);
    EXPECT_EQ(a.playerPoints, b.playerPoints);
    EXPECT_EQ(a.playerReturns, b.playerReturns);
    EXPECT_EQ(a.networkPoints, b.networkPoints);
    EXPECT_EQ(a.networkApproachTicks, b.networkApproachTicks);
    EXPECT_EQ(a.playAgreements, b.playAgreements);
    EXPECT_EQ(a.learningSteps, b.learningSteps);
    EXPECT_EQ(a.squaredError, b.squaredError);  // sums of eighths: exact either way
  }
  EXPECT_EQ(doubled.Blocks().back().rallies, 2);
}

}  // namespace
