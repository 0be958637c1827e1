// A training run: the game started as the window starts it, with the automatic opponent as the
// player and learning on, played as fast as the machine allows, and its files saved. Owns the run's
// settings and their defaults (shared by the command line and the sweep), the run itself, its
// progress line and summary, and the checks made on its files before it starts; the tick, the
// learning and the network file are game/'s and netfile/'s.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "network/network.h"
#include "trainer/error.h"
#include "trainer/learning.h"
#include "trainer/ways.h"

inline constexpr std::int64_t DefaultTicks = 1000000;  // ticks of a run, unless it counts returns
// A run without a block of its own, a single run's or a sweep's: the block starts at 1 rally and
// doubles whenever the curve reaches twice this many points, so that it ends with this many to
// twice as many (or with a point per rally, when the run has fewer rallies than that).
inline constexpr std::int64_t AutomaticBlock = 0;
inline constexpr std::size_t AutomaticPoints = 100;
// The blocks in which a run's milestones are looked for: the first in which the network returned
// at least half, and nine tenths, of what the opponent returned.
inline constexpr std::int64_t MilestoneRallies = 50;
inline constexpr double Milestones[] = {0.5, 0.9};

// The first of the blocks in which the network's return rate was at least `share` of the
// opponent's in the same block; none when no block was.
std::optional<CurveBlock> FirstBlockReaching(const std::vector<CurveBlock>& blocks, double share);

// What a run plays: one configuration of a sweep, or the single run's settings.
struct RunSettings {
  // The game as it starts: a new network's shape (when loadFile is empty), the switches (with
  // loadFile, gravity and slowdown on also when the file's Name says so), the teacher's manner, the
  // way the network learns and the way's own settings (the other ways' stay at their defaults).
  // Its seed is the run's own, and every run plays with the automatic opponent and learning on.
  GameStart game = [] {
    GameStart start;
    start.opponent = true;
    start.learning = true;
    return start;
  }();
  std::string loadFile;                 // when set: go on from this network file instead of a new network
  std::int64_t ticks = DefaultTicks;    // ticks to play, unless returns is set
  std::int64_t returns = 0;             // when > 0: play until the opponent has returned this many balls
  std::int64_t block = AutomaticBlock;  // rallies per point of the curve; AutomaticBlock: chosen as it goes
  LearningChoice learning;              // the learning's settings asked for; unset: the network's own

  bool operator==(const RunSettings&) const = default;
};

// What a training run does: its settings, its seed and its files.
struct TrainingOptions : RunSettings {
  std::optional<std::uint32_t> seed;       // fixes the game's and the weights' random sources; none: the clock
  std::string outputFile = "trained.ini";  // the trained network; empty: not saved
  std::string csvFile;                     // the learning curve as CSV; empty: none
  std::string svgFile;                     // the learning curve as an SVG chart; empty: none
};

// The options in one line: `shape` and `learning` are the network's, as built or loaded. The
// summary names every learning setting, the chart's subtitle (`differingOnly`) those that differ
// from the defaults.
std::string DescribeOptions(const TrainingOptions& options, std::string_view shape, const LearningChoice& learning,
                            bool differingOnly);

// Throws TrainingError unless a file can be created beside `fileName` and `fileName` is not
// something other than a regular file (a directory, a device); checked before a long run.
void CheckWritable(const std::string& fileName, std::string_view what);
// Throws TrainingError unless `fileName` is a regular file that can be opened for reading.
void CheckReadable(const std::string& fileName);

// What a caller sees of a run: a request to stop early (Ctrl-C, or a sweep's halt), seen after
// every tick, and the run's progress, published every few thousand ticks. All optional.
struct RunMonitor {
  const std::atomic<bool>* stop = nullptr;
  std::atomic<std::int64_t>* ticks = nullptr;  // ticks played so far
  std::atomic<std::int64_t>* done = nullptr;   // ticks or opponent's returns so far, as the run counts them
};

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
  // null) a few times a second, and erases it at the end. Returns false when the monitor's stop
  // request ended the run early, after the tick in which it came: the network, the game and the
  // curve are then those of the ticks played, and Stopped() says so. Whether to save such a run
  // is the caller's choice: the single run does, a sweep does not.
  bool Run(std::ostream* progress, const RunMonitor& monitor = {});

  // Writes the network (a new file, whatever was there), then the CSV and SVG when asked. Each is
  // written whole or not at all, with Ctrl-C and SIGTERM held back while it is; the ones that can
  // be written are. Throws TrainingError naming every file that failed.
  void Save() const;

  // The summary table, one "name  value" line each; a stopped run says after how many ticks (or
  // returns) of how many.
  std::string Summary() const;

  // Both bats' return rates over the second half of the run: the ticks (or the opponent's
  // returns, with --returns) after the first half of them, once the network has learned a while.
  // A stopped run: as far as it was played; none when it stopped before its halfway point.
  ReturnRates SecondHalfRates() const;
  // How the network played against what it learned over the second half (the counts of a curve's
  // block from the halfway point on); and the archive's agreement at the end.
  CurveBlock SecondHalfDrift() const;
  // The network's return rate over the second half in the approaches it played on its own output,
  // without exploring (a way that explores plays every OwnPlayEvery-th approach so).
  std::optional<double> SecondHalfOwnRate() const;
  // The first block of MilestoneRallies rallies in which the network returned `share` (one of
  // Milestones) of what the opponent returned; none when none did.
  std::optional<CurveBlock> Milestone(double share) const;
  bool Stopped() const { return stopped_; }  // the last Run was ended by a stop request

  const TrainingOptions& Options() const { return options_; }
  const GameStatistics& Statistics() const { return game_.Statistics; }
  const LearningCurve& Curve() const { return curve_; }
  const Game& PlayedGame() const { return game_; }
  const ZELK_NETWORK& Network() const { return network_; }
  const std::string& Shape() const { return shape_; }         // as built or loaded
  const GameStatistics& Halfway() const { return halfway_; }  // the statistics when half the run was done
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
  LearningCurve milestoneCurve_{MilestoneRallies};  // the blocks the milestones are looked for in
  GameStatistics halfway_;                          // the statistics when half the run was done
  double seconds_ = 0.0;
  bool stopped_ = false;
};
