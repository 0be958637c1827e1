// The learning curve: blocks of rallies cut from the game's running counts, and both bats' return
// rates over a block, between two points of a game and over the last rallies.
#include "game/game.h"

#include <algorithm>

std::optional<double> ReturnRate(std::int64_t returned, std::int64_t missed) {
  if (returned + missed <= 0) return std::nullopt;
  return static_cast<double>(returned) / static_cast<double>(returned + missed);
}

std::optional<double> NetworkReturnRate(const CurveBlock& block) {
  return ReturnRate(block.networkReturns, block.playerPoints);
}

std::optional<double> PlayerReturnRate(const CurveBlock& block) {
  return ReturnRate(block.playerReturns, block.networkPoints);
}

BallCounts CountsBetween(const GameStatistics& start, const GameStatistics& end) {
  return {end.NetworkReturns - start.NetworkReturns, end.PlayerPoints - start.PlayerPoints,
          end.PlayerReturns - start.PlayerReturns, end.NetworkPoints - start.NetworkPoints};
}

ReturnRates RatesBetween(const GameStatistics& start, const GameStatistics& end) {
  const BallCounts counts = CountsBetween(start, end);
  return {ReturnRate(counts.networkReturns, counts.networkMissed),
          ReturnRate(counts.opponentReturns, counts.opponentMissed)};
}

LearningCurve::LearningCurve(std::int64_t blockRallies, const GameStatistics& start)
    : blockRallies_(std::max<std::int64_t>(1, blockRallies)),
      start_(start),
      lastPoints_(start.PlayerPoints + start.NetworkPoints),
      rallyStart_(start) {
  open_.firstRally = 1;
  open_.networkReturns = start.NetworkReturns;
  open_.playerPoints = start.PlayerPoints;
  open_.playerReturns = start.PlayerReturns;
  open_.networkPoints = start.NetworkPoints;
}

void LearningCurve::Record(const GameStatistics& statistics) {
  if (statistics.PlayerPoints + statistics.NetworkPoints != lastPoints_) EndRally(statistics);
}

void LearningCurve::Finish() {
  // A block holds whole rallies: the balls of an unfinished rally are left out.
  if (rallies_ >= open_.firstRally) EndBlock(rallyStart_);
}

void LearningCurve::DoubleBlock() {
  std::vector<CurveBlock> merged;
  for (std::size_t i = 0; i + 1 < blocks_.size(); i += 2) {
    const CurveBlock& first = blocks_[i];
    const CurveBlock& second = blocks_[i + 1];
    CurveBlock both = second;
    both.firstRally = first.firstRally;
    both.rallies = first.rallies + second.rallies;
    both.networkReturns += first.networkReturns;
    both.playerPoints += first.playerPoints;
    both.playerReturns += first.playerReturns;
    both.networkPoints += first.networkPoints;
    merged.push_back(both);
  }
  if (blocks_.size() % 2 == 1) {
    // The running block starts where the unpaired block started: open_ holds the counts at its start.
    const CurveBlock& unpaired = blocks_.back();
    open_.firstRally = unpaired.firstRally;
    open_.networkReturns -= unpaired.networkReturns;
    open_.playerPoints -= unpaired.playerPoints;
    open_.playerReturns -= unpaired.playerReturns;
    open_.networkPoints -= unpaired.networkPoints;
  }
  blocks_ = std::move(merged);
  blockRallies_ *= 2;
}

std::optional<CurveBlock> LearningCurve::RunningBlock() const {
  if (rallies_ < open_.firstRally) return std::nullopt;
  return BlockUpTo(rallyStart_);
}

void LearningCurve::EndRally(const GameStatistics& statistics) {
  // A tick scores at most one point, but count every point as a rally all the same.
  lastPoints_ = statistics.PlayerPoints + statistics.NetworkPoints;
  rallies_ = lastPoints_ - (start_.PlayerPoints + start_.NetworkPoints);
  RallyCounts& rally = recent_[static_cast<std::size_t>((rallies_ - 1) % RecentRallies)];
  rally.networkReturns = statistics.NetworkReturns - rallyStart_.NetworkReturns;
  rally.playerPoints = statistics.PlayerPoints - rallyStart_.PlayerPoints;
  rally.playerReturns = statistics.PlayerReturns - rallyStart_.PlayerReturns;
  rally.networkPoints = statistics.NetworkPoints - rallyStart_.NetworkPoints;
  rallyStart_ = statistics;
  if (rallies_ - open_.firstRally + 1 >= blockRallies_) EndBlock(statistics);
}

// open_ holds the running counts at the block's start; the block keeps the differences.
CurveBlock LearningCurve::BlockUpTo(const GameStatistics& statistics) const {
  CurveBlock block;
  block.firstRally = open_.firstRally;
  block.rallies = rallies_ - open_.firstRally + 1;
  block.endTick = statistics.Ticks - start_.Ticks;
  block.networkReturns = statistics.NetworkReturns - open_.networkReturns;
  block.playerPoints = statistics.PlayerPoints - open_.playerPoints;
  block.playerReturns = statistics.PlayerReturns - open_.playerReturns;
  block.networkPoints = statistics.NetworkPoints - open_.networkPoints;
  return block;
}

void LearningCurve::EndBlock(const GameStatistics& statistics) {
  blocks_.push_back(BlockUpTo(statistics));
  open_.firstRally = rallies_ + 1;
  open_.networkReturns = statistics.NetworkReturns;
  open_.playerPoints = statistics.PlayerPoints;
  open_.playerReturns = statistics.PlayerReturns;
  open_.networkPoints = statistics.NetworkPoints;
}

std::optional<double> LearningCurve::RecentNetworkReturnRate() const {
  std::int64_t returned = 0;
  std::int64_t passed = 0;
  for (const RallyCounts& rally : recent_) {
    returned += rally.networkReturns;
    passed += rally.playerPoints;
  }
  return ReturnRate(returned, passed);
}

std::optional<double> LearningCurve::RecentPlayerReturnRate() const {
  std::int64_t returned = 0;
  std::int64_t passed = 0;
  for (const RallyCounts& rally : recent_) {
    returned += rally.playerReturns;
    passed += rally.networkPoints;
  }
  return ReturnRate(returned, passed);
}

std::size_t FullBlocks(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies) {
  return !blocks.empty() && blocks.back().rallies < blockRallies ? blocks.size() - 1 : blocks.size();
}
