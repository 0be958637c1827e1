// Headless training: plays the game with the automatic opponent as the player and learning on, as
// fast as the machine allows, and keeps the learning curve (the network's return rate per block of
// rallies). Owns the command line of zelkping-train, its progress line and summary, and the CSV and
// SVG forms of the curve; the tick, the learning and the network file are game/'s and netfile/'s.
#pragma once

#include <atomic>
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
  std::string outputFile = "trained.ini";  // the trained network; empty: not saved
  std::string csvFile;                // the learning curve as CSV; empty: none
  std::string svgFile;                // the learning curve as an SVG chart; empty: none
  std::int64_t block = 50;            // rallies per point of the curve
};

// Bad input, or a file that cannot be written: exit status 2. The message names the option or file and the reason.
class TrainingError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The curve as CSV: a header line, then one line per block; rates with "." and 4 decimals, empty
// where no ball reached that bat; the last column says whether the coach was on ("on", "off").
std::string CurveCsv(const std::vector<CurveBlock>& blocks, bool coach);
// The curve as a standalone SVG chart: title and subtitle (escaped for XML), both bats' return rates
// against the rallies played, axes with ticks and labels; without blocks, the axes and a note. A
// short last block is drawn apart (a hollow marker at the end of a dotted line) and named in the
// legend, or left out, as the legend says, when it holds under half a block after full ones.
std::string CurveSvg(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies, std::string_view subtitle);

// The options in one line, for the chart's subtitle: `shape` is the network's, as built or loaded.
std::string DescribeOptions(const TrainingOptions& options, std::string_view shape);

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
  GameStatistics halfway_;  // the statistics when half the run was done
  double seconds_ = 0.0;
  bool stopped_ = false;
};

// ---- Sweeps: many runs side by side, compared ------------------------------------------------------

// The settings of one configuration of a sweep, which runs with every seed.
struct RunSettings {
  std::string shape;     // of a new network, when loadFile is empty
  std::string loadFile;  // the network file to go on from instead
  bool coach = false;
  bool gravity = false;
  bool slowdown = false;
  bool pingpong = false;
  std::int64_t ticks = 1000000;  // unless returns > 0
  std::int64_t returns = 0;
  std::int64_t block = 50;

  bool operator==(const RunSettings&) const = default;
};

// The single run's options for these settings and seed, with no files to write.
TrainingOptions OptionsFor(const RunSettings& settings, std::uint32_t seed);
// How a run's files are named in an output directory: every setting and the seed, readable, with
// characters other than letters, digits, ".", "-" and "+" of a network file's name as "_".
std::string RunName(const RunSettings& settings, std::uint32_t seed);

// What a finished run leaves for the comparison: the counts behind its rates, not the rates, so
// that a comparison read back from the run's files gives exactly the same figures.
struct RunResult {
  RunSettings settings;
  std::uint32_t seed = 0;
  int configuration = 0;     // the configuration's place in its sweep: the table's order
  std::string networkShape;  // as built or loaded
  std::int64_t ticks = 0;
  std::int64_t learningSteps = 0;
  double seconds = 0.0;      // to the millisecond
  // The second half of the run: balls the network returned and missed, and the opponent's.
  std::int64_t networkReturns = 0;
  std::int64_t networkMissed = 0;
  std::int64_t opponentReturns = 0;
  std::int64_t opponentMissed = 0;
  std::vector<CurveBlock> curve;

  std::optional<double> NetworkRate() const;
  std::optional<double> OpponentRate() const;
};

RunResult ResultOf(const Trainer& trainer, const RunSettings& settings, std::uint32_t seed, int configuration);
// Saves a finished run of a sweep: the trainer's files, then its result as CSV into `resultFile`
// (none when empty). Ctrl-C and SIGTERM wait until all of them are written, so an ending signal
// never leaves a run with some of its files. Throws when a file cannot be written.
void SaveRun(const Trainer& trainer, const RunResult& result, const std::string& resultFile);
// A run's result as a CSV file (a header and one line), and read back from one; the curve comes
// from the curve CSV beside it. Reading throws TrainingError naming the file and what is wrong.
std::string RunResultCsv(const RunResult& result);
RunResult ReadRunResult(const std::string& resultFile, const std::string& curveFile);
// The curve CSV's blocks; throws TrainingError naming the file and line when one cannot be read.
std::vector<CurveBlock> ReadCurveCsv(const std::string& fileName);
// Every run in these output directories ("*.result.csv" with their "*.curve.csv"), in name order;
// throws TrainingError for a directory without runs, an unreadable file or a run found twice.
std::vector<RunResult> ReadRunResults(const std::vector<std::string>& directories);

// One configuration of a comparison and its runs' figures over the seeds.
struct ComparisonRow {
  RunSettings settings;
  std::string networkShape;
  std::vector<std::uint32_t> seeds;   // ascending
  std::vector<const RunResult*> runs;  // in the seeds' order
  std::optional<double> networkMean, networkMin, networkMax;  // second-half return rates
  std::optional<double> opponentMean;
  double learningSteps = 0.0;   // mean over the seeds
  double ticksPerSecond = 0.0;  // mean over the seeds
};

// The runs grouped by their settings, in their sweep's order of configurations. The rows point
// into `runs`, which must outlive them.
std::vector<ComparisonRow> CompareRuns(const std::vector<RunResult>& runs);
// "1-4", "1 5 9", "1-3 7": the seeds, ranges joined.
std::string SeedsText(const std::vector<std::uint32_t>& seeds);
// The comparison as CSV (one line per configuration), as an aligned table for a terminal, and
// as an SVG chart: per configuration the mean curve over its seeds with a band from the lowest
// to the highest seed.
std::string ComparisonCsv(const std::vector<ComparisonRow>& rows);
std::string ComparisonTable(const std::vector<ComparisonRow>& rows);
std::string ComparisonSvg(const std::vector<ComparisonRow>& rows);

// What `zelkping-train sweep` runs. Lists hold every value to try; every combination runs with every seed.
struct SweepOptions {
  std::vector<std::string> shapes{"5-3-10-1"};
  std::vector<std::string> loadFiles;  // instead of shapes
  std::vector<bool> coach{false}, gravity{false}, slowdown{false}, pingpong{false};
  std::vector<std::uint32_t> seeds{1};
  std::int64_t ticks = 1000000;
  std::int64_t returns = 0;
  std::int64_t block = 50;
  int jobs = 1;      // runs at once
  int part = 1;      // this part of `parts` equal shares of the runs
  int parts = 1;
  std::string outputDirectory;  // every run's network file, curve and result; empty: none
  std::string csvFile;          // the comparison table
  std::string svgFile;          // the comparison chart
};

// The list forms of a sweep's options. Each throws TrainingError naming the option and the value
// for an empty list, an empty item, a value that is not one, or a reversed range.
std::vector<std::string> ParseTextList(std::string_view option, std::string_view text);  // "a,b"
std::vector<bool> ParseSwitchList(std::string_view option, std::string_view text);        // "off,on"
std::vector<std::uint32_t> ParseSeedList(std::string_view text);                         // "1-4,9"
std::pair<int, int> ParsePart(std::string_view text);                                    // "K/N"

// The largest --ticks, --returns and --block the command line takes: a million million, some
// four months of ticks at 100,000 a second; a longer number is a typing error, not a plan.
constexpr std::int64_t MaxCount = 1000000000000;

// A whole number from `min` to `max` (0 <= min <= max) as the command line writes it: decimal
// digits, and with `decimalForms` also a decimal point or an exponent when the number they make is
// whole ("1e6", "2.5e3", "1000.0"); "." whatever the locale. None for anything else ("1.5",
// "1e30", "0x10", "-1", "+1", "", spaces) and for a number out of range.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max,
                                             bool decimalForms);

// One run of a sweep: its settings, its seed and its place among the configurations.
struct PlannedRun {
  RunSettings settings;
  std::uint32_t seed = 0;
  int configuration = 0;
};

class Sweep {
public:
  // Plans the runs (this part's share) and checks everything before any run starts: every
  // shape and network file, the output directory and files, distinct run names. Throws
  // TrainingError naming the value on bad input; writes nothing.
  explicit Sweep(SweepOptions options);

  // Runs the planned runs on `jobs` threads, each exactly the single run of its settings and
  // seed, saving each run's files as it finishes. Redraws one progress line on *progress (when
  // not null). Returns false when `stop` ended it early: the unfinished runs leave no file.
  // Throws TrainingError when a run's file cannot be written (the other runs stop too).
  bool Run(std::ostream* progress, const std::atomic<bool>& stop);
  // Writes the comparison's CSV and SVG when asked; each whole or not at all.
  void Save() const;

  const std::vector<PlannedRun>& Planned() const { return planned_; }
  const std::vector<RunResult>& Results() const { return results_; }  // the finished runs, in plan order

private:
  void DrawProgress(std::ostream& out, double seconds, const std::vector<std::int64_t>& ticks,
                    const std::vector<double>& fractions, int finished) const;

  SweepOptions options_;
  std::vector<PlannedRun> planned_;
  std::vector<RunResult> results_;
};

// `zelkping-train compare DIR...`: the comparison of the runs in the output directories of one
// or more sweeps (or their parts), on `out` and as CSV and SVG when asked.
void CompareDirectories(const std::vector<std::string>& directories, const std::string& csvFile,
                        const std::string& svgFile, std::ostream& out);

// The whole program: parses the command line with CLI11, trains, saves and prints the summary on
// `out`. Messages and --help's errors go to `err`, --help itself to `out`; the progress line goes
// to `err` when `progress` (stderr is a terminal). Returns 0 on success (and for --help), 2 for
// bad input or a file that could not be written, 130 when Ctrl-C or SIGTERM interrupted it: a
// single run then stops after its current tick and saves and summarises what it learned.
int RunTrainer(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress);
