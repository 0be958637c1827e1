// The learning curve: blocks of rallies cut from the game's running counts, and both bats' return
// rates over a block, between two points of a game and over the last rallies.
#include "game/game.h"

#include <algorithm>

// The `<= 0` test guards the division: 3 returned and 1 missed gives 0.75, while 0 and 0 gives
// none.
std::optional<double> ReturnRate(std::int64_t returned, std::int64_t missed) {
  if (returned + missed <= 0) return std::nullopt;
  return static_cast<double>(returned) / static_cast<double>(returned + missed);
}

// A ball that passes the network's bat is a point for the player, so the player's points are the
// network's misses.
std::optional<double> NetworkReturnRate(const CurveBlock& block) {
  return ReturnRate(block.networkReturns, block.playerPoints);
}

std::optional<double> PlayerReturnRate(const CurveBlock& block) {
  return ReturnRate(block.playerReturns, block.networkPoints);
}

std::optional<double> OwnPlayReturnRate(const CurveBlock& block) {
  return ReturnRate(block.ownPlayReturns, block.ownPlayMisses);
}

// For example, 30 taken-over ticks out of 120 approach ticks give 0.25.
std::optional<double> TakenOverShare(const CurveBlock& block) {
  if (block.networkApproachTicks == 0) return std::nullopt;
  return static_cast<double>(block.takenOverTicks) / static_cast<double>(block.networkApproachTicks);
}

std::optional<double> PlayAgreement(const CurveBlock& block) {
  if (block.networkApproachTicks <= 0) return std::nullopt;
  return static_cast<double>(block.playAgreements) / static_cast<double>(block.networkApproachTicks);
}

// squaredError is a sum over the learning steps, so dividing by their count gives the mean; for
// example, 2.0 over 400 steps gives 0.005.
std::optional<double> MeanSquaredError(const CurveBlock& block) {
  if (block.learningSteps <= 0) return std::nullopt;
  return block.squaredError / static_cast<double>(block.learningSteps);
}

CurveBlock MergeBlocks(const CurveBlock& earlier, const CurveBlock& later) {
  // Starting from the later block leaves its endTick and archiveAgreement in place. firstRally is
  // then taken from the earlier block and the counts are added, so rallies 1..50 and 51..100
  // become one block with firstRally 1 and 100 rallies.
  CurveBlock both = later;
  both.firstRally = earlier.firstRally;
  both.rallies = earlier.rallies + later.rallies;
  both.networkReturns += earlier.networkReturns;
  both.playerPoints += earlier.playerPoints;
  both.playerReturns += earlier.playerReturns;
  both.networkPoints += earlier.networkPoints;
  both.networkApproachTicks += earlier.networkApproachTicks;
  both.playAgreements += earlier.playAgreements;
  both.learningSteps += earlier.learningSteps;
  both.squaredError = earlier.squaredError + later.squaredError;
  both.ownPlayReturns += earlier.ownPlayReturns;
  both.ownPlayMisses += earlier.ownPlayMisses;
  both.takenOverTicks += earlier.takenOverTicks;
  return both;
}

namespace {

// The statistics at a block's start, from those at its end: the block's counts taken back off.
GameStatistics BeforeBlock(GameStatistics end, const CurveBlock& block) {
  // After the block's counts are taken off, BlockBetween(result, end) gives those same counts
  // back. DoubleBlock depends on this to fold the unpaired block back into the running one.
  end.NetworkReturns -= block.networkReturns;
  end.PlayerPoints -= block.playerPoints;
  end.PlayerReturns -= block.playerReturns;
  end.NetworkPoints -= block.networkPoints;
  end.NetworkApproachTicks -= block.networkApproachTicks;
  end.PlayAgreements -= block.playAgreements;
  end.LearningSteps -= block.learningSteps;
  end.SquaredError -= block.squaredError;
  end.OwnPlayReturns -= block.ownPlayReturns;
  end.OwnPlayMisses -= block.ownPlayMisses;
  end.TakenOverTicks -= block.takenOverTicks;
  return end;
}

}  // namespace

// Each bat's misses are the other side's points, so only four differences are needed.
BallCounts CountsBetween(const GameStatistics& start, const GameStatistics& end) {
  return {end.NetworkReturns - start.NetworkReturns, end.PlayerPoints - start.PlayerPoints,
          end.PlayerReturns - start.PlayerReturns, end.NetworkPoints - start.NetworkPoints};
}

ReturnRates RatesBetween(const GameStatistics& start, const GameStatistics& end) {
  const BallCounts counts = CountsBetween(start, end);
  return {ReturnRate(counts.networkReturns, counts.networkMissed),
          ReturnRate(counts.opponentReturns, counts.opponentMissed)};
}

// lastPoints_ starts at the points already scored, so the first Record does not end a rally for
// points scored before the curve began.
LearningCurve::LearningCurve(std::int64_t blockRallies, const GameStatistics& start)
    : blockRallies_(std::max<std::int64_t>(1, blockRallies)),
      start_(start),
      lastPoints_(start.PlayerPoints + start.NetworkPoints),
      openStart_(start),
      rallyStart_(start) {}

void LearningCurve::Record(const GameStatistics& statistics, const Game* game) {
  // A rally ends only when the two sides' points together change, so a tick without a point costs
  // one comparison.
  if (statistics.PlayerPoints + statistics.NetworkPoints != lastPoints_) EndRally(statistics, game);
}

void LearningCurve::Finish(const Game* game) {
  // A block holds whole rallies: the balls of an unfinished rally are left out.
  if (rallies_ >= openFirstRally_) EndBlock(rallyStart_, game);
}

void LearningCurve::DoubleBlock() {
  // For example, with 50-rally blocks and five blocks, pairs (1,2) and (3,4) become two 100-rally
  // blocks. Block 5, which covers rallies 201..250, becomes the start of the running block again.
  std::vector<CurveBlock> merged;
  for (std::size_t i = 0; i + 1 < blocks_.size(); i += 2) merged.push_back(MergeBlocks(blocks_[i], blocks_[i + 1]));
  if (blocks_.size() % 2 == 1) {
    // The running block starts where the unpaired block started.
    const CurveBlock& unpaired = blocks_.back();
    openFirstRally_ = unpaired.firstRally;
    openStart_ = BeforeBlock(openStart_, unpaired);
  }
  blocks_ = std::move(merged);
  blockRallies_ *= 2;
}

std::optional<CurveBlock> LearningCurve::RunningBlock() const {
  if (rallies_ < openFirstRally_) return std::nullopt;
  return BlockUpTo(rallyStart_);
}

void LearningCurve::EndRally(const GameStatistics& statistics, const Game* game) {
  // A tick scores at most one point, but count every point as a rally all the same.
  lastPoints_ = statistics.PlayerPoints + statistics.NetworkPoints;
  // Rallies are counted from points rather than from calls, so a tick that somehow scored twice
  // still counts two.
  rallies_ = lastPoints_ - (start_.PlayerPoints + start_.NetworkPoints);
  // Rally n goes into slot (n - 1) mod RecentRallies, so rally 101 overwrites rally 1.
  RallyCounts& rally = recent_[static_cast<std::size_t>((rallies_ - 1) % RecentRallies)];
  rally.networkReturns = statistics.NetworkReturns - rallyStart_.NetworkReturns;
  rally.playerPoints = statistics.PlayerPoints - rallyStart_.PlayerPoints;
  rally.playerReturns = statistics.PlayerReturns - rallyStart_.PlayerReturns;
  rally.networkPoints = statistics.NetworkPoints - rallyStart_.NetworkPoints;
  // The next rally's counts start from this tick's statistics.
  rallyStart_ = statistics;
  // For example, with blockRallies 50 and openFirstRally_ 51, the block ends when rallies_ reaches
  // 100.
  if (rallies_ - openFirstRally_ + 1 >= blockRallies_) EndBlock(statistics, game);
}

CurveBlock BlockBetween(const GameStatistics& start, const GameStatistics& statistics) {
  CurveBlock block;
  block.networkReturns = statistics.NetworkReturns - start.NetworkReturns;
  block.playerPoints = statistics.PlayerPoints - start.PlayerPoints;
  block.playerReturns = statistics.PlayerReturns - start.PlayerReturns;
  block.networkPoints = statistics.NetworkPoints - start.NetworkPoints;
  block.networkApproachTicks = statistics.NetworkApproachTicks - start.NetworkApproachTicks;
  block.playAgreements = statistics.PlayAgreements - start.PlayAgreements;
  block.learningSteps = statistics.LearningSteps - start.LearningSteps;
  block.squaredError = statistics.SquaredError - start.SquaredError;
  block.ownPlayReturns = statistics.OwnPlayReturns - start.OwnPlayReturns;
  block.ownPlayMisses = statistics.OwnPlayMisses - start.OwnPlayMisses;
  block.takenOverTicks = statistics.TakenOverTicks - start.TakenOverTicks;
  return block;
}

// The block keeps the differences between the statistics at its start and these.
CurveBlock LearningCurve::BlockUpTo(const GameStatistics& statistics) const {
  CurveBlock block = BlockBetween(openStart_, statistics);
  block.firstRally = openFirstRally_;
  // The block runs from openFirstRally_ to rallies_, both included; endTick is counted from the
  // curve's start, not the block's.
  block.rallies = rallies_ - openFirstRally_ + 1;
  block.endTick = statistics.Ticks - start_.Ticks;
  return block;
}

void LearningCurve::EndBlock(const GameStatistics& statistics, const Game* game) {
  blocks_.push_back(BlockUpTo(statistics));
  // Without a game, archiveAgreement stays none.
  if (game != nullptr) blocks_.back().archiveAgreement = game->ArchiveAgreement();
  // The next block begins with the next rally and with the statistics at this point.
  openFirstRally_ = rallies_ + 1;
  openStart_ = statistics;
}

// One bat's return rate over the recent rallies: the counts the member pointers name, summed.
std::optional<double> LearningCurve::RecentReturnRate(std::int64_t RallyCounts::*returns,
                                                      std::int64_t RallyCounts::*passes) const {
  std::int64_t returned = 0;
  std::int64_t passed = 0;
  // All RecentRallies slots are summed. Slots not yet written hold zeros, so before 100 rallies
  // the rate covers only the rallies played.
  for (const RallyCounts& rally : recent_) {
    returned += rally.*returns;
    passed += rally.*passes;
  }
  return ReturnRate(returned, passed);
}

std::optional<double> LearningCurve::RecentNetworkReturnRate() const {
  return RecentReturnRate(&RallyCounts::networkReturns, &RallyCounts::playerPoints);
}

std::optional<double> LearningCurve::RecentPlayerReturnRate() const {
  return RecentReturnRate(&RallyCounts::playerReturns, &RallyCounts::networkPoints);
}

std::size_t FullBlocks(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies) {
  // Only the last block is checked; for example, blocks of 50, 50 and 20 rallies with blockRallies
  // 50 give 2.
  return !blocks.empty() && blocks.back().rallies < blockRallies ? blocks.size() - 1 : blocks.size();
}
