// Headless training: plays the game with the automatic opponent as the player and learning on, as
// fast as the machine allows, and keeps the learning curve (the network's return rate per block of
// rallies). Owns the command line of zelkping-train, its progress line and summary, and the CSV and
// SVG forms of the curve; the tick, the learning and the network file are game/'s and netfile/'s.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "network/network.h"

// What a training run does. The defaults are the command line's.
struct TrainingOptions {
  std::int64_t ticks = 1000000;       // ticks to play, unless returns is set
  std::int64_t returns = 0;           // when > 0: play until the player has returned this many balls
  std::string shape = "5-3-10-1";     // shape of a new network
  std::string loadFile;               // when set: go on from this network file instead of a new network
  bool gravity = false;               // with loadFile: on also when the file's Name says so
  bool slowdown = false;              // likewise
  bool pingpong = false;              // serves from both sides
  bool coach = false;                 // the coach ("Trenér"): the opponent also labels the network's situations
  std::optional<std::uint32_t> seed;  // fixes the game's and the weights' random sources; none: the clock
  std::string outputFile = "trained.ini";  // the trained network
  std::string csvFile;                // the learning curve as CSV; empty: none
  std::string svgFile;                // the learning curve as an SVG chart; empty: none
  std::int64_t block = 50;            // rallies per point of the curve
};

// Bad input, or a file that cannot be written: exit status 2. The message names the option or file and the reason.
class TrainingError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One point of the learning curve: a block of rallies (a rally ends at a point of either side) and
// how the balls that reached each bat ended in it.
struct CurveBlock {
  std::int64_t firstRally = 0;      // counted from 1
  std::int64_t rallies = 0;         // the block's size; only the last block may be short
  std::int64_t endTick = 0;         // ticks played when the block ended
  std::int64_t networkReturns = 0;  // balls the network's bat returned
  std::int64_t playerPoints = 0;    // balls that passed the network's bat
  std::int64_t playerReturns = 0;   // balls the player's bat returned
  std::int64_t networkPoints = 0;   // balls that passed the player's bat
};

// returns / (returns + balls that passed) for that bat; none when no ball reached it in the block.
std::optional<double> NetworkReturnRate(const CurveBlock& block);
std::optional<double> PlayerReturnRate(const CurveBlock& block);

// Both bats' return rates between two points of a run (all balls that reached each bat, whole
// rallies or not); none for a bat no ball reached.
struct ReturnRates {
  std::optional<double> network;
  std::optional<double> opponent;
};
ReturnRates RatesBetween(const GameStatistics& start, const GameStatistics& end);

// The curve, built from the game's statistics after every tick.
class LearningCurve {
public:
  explicit LearningCurve(std::int64_t blockRallies);  // blockRallies < 1 counts as 1

  void Record(const GameStatistics& statistics);  // after each tick; cheap unless a rally ended
  void Finish();  // ends a short last block at its last rally's end, if it has any rally

  const std::vector<CurveBlock>& Blocks() const { return blocks_; }
  std::int64_t Rallies() const { return rallies_; }
  // The network's return rate over the last (up to) RecentRallies rallies; none before a ball reached it.
  std::optional<double> RecentNetworkReturnRate() const;

  static constexpr int RecentRallies = 100;

private:
  void EndRally(const GameStatistics& statistics);
  void EndBlock(const GameStatistics& statistics);

  std::int64_t blockRallies_;
  std::int64_t rallies_ = 0;
  std::int64_t lastPoints_ = 0;   // points of both sides when the last rally ended
  CurveBlock open_;               // the block being played, its counts at its start
  GameStatistics rallyStart_;     // the statistics when the current rally started
  std::vector<CurveBlock> blocks_;
  // Per recent rally: the network's returns and the balls that passed it, in a ring.
  std::int64_t recentReturns_[RecentRallies] = {};
  std::int64_t recentPassed_[RecentRallies] = {};
};

// The first and the last full block (a short last block only when no block is full); none without blocks.
const CurveBlock* FirstReportedBlock(const std::vector<CurveBlock>& blocks);
const CurveBlock* LastReportedBlock(const std::vector<CurveBlock>& blocks);

// The curve as CSV: a header line, then one line per block; rates with "." and 4 decimals, empty
// where no ball reached that bat; the last column says whether the coach was on ("on", "off").
std::string CurveCsv(const std::vector<CurveBlock>& blocks, bool coach);
// The curve as a standalone SVG chart: title and subtitle (escaped for XML), both bats' return rates
// against the rallies played, axes with ticks and labels; without blocks, the axes and a note.
std::string CurveSvg(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies, std::string_view subtitle);

// The options in one line, for the chart's subtitle: `shape` is the network's, as built or loaded.
std::string DescribeOptions(const TrainingOptions& options, std::string_view shape);

// Throws TrainingError unless a file can be created beside `fileName` and `fileName` is not
// something other than a regular file (a directory, a device); checked before a long run.
void CheckWritable(const std::string& fileName, std::string_view what);
// Throws TrainingError unless `fileName` is a regular file that can be opened for reading.
void CheckReadable(const std::string& fileName);

// A training run: the network, the game driven by its own tick, and the curve.
class Trainer {
public:
  // Checks the options and the output files, then builds or loads the network and serves, as the
  // window starts a game (Build and a new learning, or Load going on from the file's weights).
  // Throws TrainingError on bad input: a refused or unusable shape, an unreadable network file,
  // an output file that cannot be written, a count below 1. Fixes the weights' seed as asked.
  explicit Trainer(TrainingOptions options);
  Trainer(const Trainer&) = delete;
  Trainer& operator=(const Trainer&) = delete;

  // Plays until the ticks or returns are done; redraws a progress line on *progress (when not
  // null) a few times a second, and erases it at the end.
  void Run(std::ostream* progress);

  // Writes the network (a new file, whatever was there), then the CSV and SVG when asked. Each is
  // written whole or not at all; the ones that can be written are. Throws TrainingError naming
  // every file that failed.
  void Save() const;

  // The summary table, one "name  value" line each.
  std::string Summary() const;

  // Both bats' return rates over the second half of the run: the ticks (or the opponent's
  // returns, with --returns) after the first half of them, once the network has learned a while.
  ReturnRates SecondHalfRates() const;

  const TrainingOptions& Options() const { return options_; }
  const GameStatistics& Statistics() const { return game_.Statistics; }
  const LearningCurve& Curve() const { return curve_; }
  const Game& PlayedGame() const { return game_; }
  const ZELK_NETWORK& Network() const { return network_; }
  double Seconds() const { return seconds_; }

private:
  // Fixes the weights' random source for the run and returns it to the clock afterwards, also
  // when the constructor throws.
  struct WeightSeed {
    explicit WeightSeed(std::optional<std::uint32_t> seed) { FixRandomWeightSeed(seed); }
    ~WeightSeed() { FixRandomWeightSeed(std::nullopt); }
  };

  std::int64_t Done() const;
  std::int64_t Total() const;
  void DrawProgress(std::ostream& out, double seconds) const;

  WeightSeed weightSeed_;
  TrainingOptions options_;
  std::string shape_;  // the network's shape, as built or loaded
  ZELK_NETWORK network_;
  Game game_;
  LearningCurve curve_;
  GameStatistics halfway_;  // the statistics when half the run was done
  double seconds_ = 0.0;
};

// The whole program: parses the command line with CLI11, trains, saves and prints the summary on
// `out`. Messages and --help's errors go to `err`, --help itself to `out`; the progress line goes
// to `err` when `progress` (stderr is a terminal). Returns 0 on success (and for --help), 2 for
// bad input or a file that could not be written.
int RunTrainer(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress);
