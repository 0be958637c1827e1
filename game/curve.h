// The learning curve: both bats' return rates per block of rallies, cut from the game's running
// counts after every tick, in the window and in the trainer alike; and the rates and counts between
// two points of a game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/field.h"

class Game;

// One point of the learning curve: a block of rallies (a rally ends at a point of either side) and
// how the balls that reached each bat ended in it.
struct CurveBlock {
  std::int64_t firstRally = 0;      // counted from 1
  std::int64_t rallies = 0;         // the block's size; only the last block may be short
  std::int64_t endTick = 0;         // ticks played since the curve started, when the block ended
  std::int64_t networkReturns = 0;  // balls the network's bat returned
  std::int64_t playerPoints = 0;    // balls that passed the network's bat
  std::int64_t playerReturns = 0;   // balls the player's bat returned
  std::int64_t networkPoints = 0;   // balls that passed the player's bat
  // What the network learned against how it plays (GameStatistics has the same counts).
  std::int64_t networkApproachTicks = 0;
  std::int64_t playAgreements = 0;
  std::int64_t learningSteps = 0;
  double squaredError = 0.0;
  std::optional<double> archiveAgreement;  // Game::ArchiveAgreement when the block ended; none: not measured
  // The balls that reached the network's bat in approaches it played on its own output (see
  // GameStatistics): returned, and passed.
  std::int64_t ownPlayReturns = 0;
  std::int64_t ownPlayMisses = 0;
  std::int64_t takenOverTicks = 0;  // approach ticks in which the person steered the network's bat
};

// returned / (returned + missed); none when no ball came.
std::optional<double> ReturnRate(std::int64_t returned, std::int64_t missed);
// The drift between what the network learned and how it plays, over a block: the share of its
// ticks that agreed with the teacher's rule (none without such ticks), and the learning steps'
// mean squared error (none without steps).
std::optional<double> PlayAgreement(const CurveBlock& block);
std::optional<double> MeanSquaredError(const CurveBlock& block);
// Two neighbouring blocks as one: the counts added up, the archive's agreement the later block's.
CurveBlock MergeBlocks(const CurveBlock& earlier, const CurveBlock& later);
// The counts of a block between two points of a game (its rallies, ticks and archive's agreement unset).
CurveBlock BlockBetween(const GameStatistics& start, const GameStatistics& end);
// returns / (returns + balls that passed) for that bat; none when no ball reached it in the block.
std::optional<double> NetworkReturnRate(const CurveBlock& block);
std::optional<double> PlayerReturnRate(const CurveBlock& block);
// The network's return rate in the approaches it played on its own output; none when none ended.
std::optional<double> OwnPlayReturnRate(const CurveBlock& block);
// The share of the network's approach ticks that the person took over; none without such ticks.
std::optional<double> TakenOverShare(const CurveBlock& block);

// Both bats' return rates between two points of a game (all balls that reached each bat, whole
// rallies or not); none for a bat no ball reached.
struct ReturnRates {
  std::optional<double> network;
  std::optional<double> opponent;
};
ReturnRates RatesBetween(const GameStatistics& start, const GameStatistics& end);
// The balls behind those rates: each bat's returns and the balls that passed it.
struct BallCounts {
  std::int64_t networkReturns = 0, networkMissed = 0, opponentReturns = 0, opponentMissed = 0;
};
BallCounts CountsBetween(const GameStatistics& start, const GameStatistics& end);

// The curve, cut from the game's statistics after every tick: the same ticks give the same blocks,
// in the window and in the trainer.
class LearningCurve {
public:
  // Counts from the statistics `start` on (a game that has played before); blockRallies < 1 counts as 1.
  explicit LearningCurve(std::int64_t blockRallies, const GameStatistics& start = {});

  // After each tick; cheap unless a rally ended. With the game, a block that ends takes the
  // archive's agreement (Game::ArchiveAgreement) then.
  void Record(const GameStatistics& statistics, const Game* game = nullptr);
  // Ends a short last block at its last rally's end, if it has any rally (its archive's agreement,
  // with the game, as it is now).
  void Finish(const Game* game = nullptr);
  // Doubles the block while the curve is counted: the blocks so far merge in pairs, and an unpaired
  // last one goes back into the running block. The blocks are then exactly those a curve counted
  // with the doubled block from the start would have. Not after Finish.
  void DoubleBlock();

  const std::vector<CurveBlock>& Blocks() const { return blocks_; }
  std::int64_t BlockRallies() const { return blockRallies_; }
  std::int64_t Rallies() const { return rallies_; }  // rallies ended since the start
  // The rallies ended since the last block, as the short block Finish would make of them; none
  // when there are none.
  std::optional<CurveBlock> RunningBlock() const;
  // Each bat's return rate over the last (up to) RecentRallies rallies; none before a ball reached it.
  std::optional<double> RecentNetworkReturnRate() const;
  std::optional<double> RecentPlayerReturnRate() const;

  static constexpr int RecentRallies = 100;

private:
  // The balls that reached each bat in one rally.
  struct RallyCounts {
    std::int64_t networkReturns = 0, playerPoints = 0, playerReturns = 0, networkPoints = 0;
  };
  void EndRally(const GameStatistics& statistics, const Game* game);
  std::optional<double> RecentReturnRate(std::int64_t RallyCounts::*returns, std::int64_t RallyCounts::*passes) const;
  CurveBlock BlockUpTo(const GameStatistics& statistics) const;
  void EndBlock(const GameStatistics& statistics, const Game* game);

  std::int64_t blockRallies_;
  GameStatistics start_;  // the statistics when the curve started
  std::int64_t rallies_ = 0;
  std::int64_t lastPoints_ = 0;      // points of both sides when the last rally ended
  std::int64_t openFirstRally_ = 1;  // the block being played: its first rally
  GameStatistics openStart_;         // and the statistics at its start
  GameStatistics rallyStart_;        // the statistics when the current rally started
  std::vector<CurveBlock> blocks_;
  RallyCounts recent_[RecentRallies] = {};  // the last rallies, in a ring
};

// How many blocks hold `blockRallies` rallies: all but a short last one (only the last can be short).
std::size_t FullBlocks(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies);
