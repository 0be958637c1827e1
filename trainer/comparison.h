// The comparison of runs: each run's result (the counts behind its rates) and its files, the runs
// grouped by configuration over their seeds, and the comparison as CSV, an aligned table and an
// SVG chart. A sweep compares the runs it just made; `compare` reads them back from their files.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/game.h"
#include "trainer/run.h"

// What a finished run leaves for the comparison: the counts behind its rates, not the rates, so
// that a comparison read back from the run's files gives exactly the same figures.
struct RunResult {
  RunSettings settings;
  std::uint32_t seed = 0;
  int configuration = 0;     // the configuration's place in its sweep: the table's order
  std::string networkShape;  // as built or loaded
  std::int64_t ticks = 0;
  std::int64_t learningSteps = 0;
  double seconds = 0.0;  // to the millisecond
  // The second half of the run: balls the network returned and missed, and the opponent's.
  std::int64_t networkReturns = 0;
  std::int64_t networkMissed = 0;
  std::int64_t opponentReturns = 0;
  std::int64_t opponentMissed = 0;
  // Of the network's balls in the second half, those of the approaches it played on its own
  // output, without exploring: returned and missed.
  std::int64_t networkOwnReturns = 0;
  std::int64_t networkOwnMissed = 0;
  std::int64_t judgedTicks = 0;  // evolution: ticks played on copies of the game, in `ticks`
  // Per share of Milestones: the end of the first block of MilestoneRallies rallies in which the
  // network reached it; none when no block did.
  struct Reached {
    std::int64_t tick = 0;
    std::int64_t rally = 0;
  };
  std::array<std::optional<Reached>, std::size(Milestones)> reached;
  std::vector<CurveBlock> curve;
  std::int64_t curveBlock = 0;  // rallies per block of `curve`: the block asked for, or the one the run chose
  // What it learned against how it played (Trainer::SecondHalfDrift): over the second half, the
  // ticks the ball flew to the network and those of them in which its output agreed with the
  // teacher's rule, the learning steps and their squared errors summed; the archive's agreement
  // at the end. Results written before these were measured have none.
  std::int64_t approachTicks = 0;
  std::int64_t playAgreements = 0;
  std::int64_t secondHalfSteps = 0;
  double squaredError = 0.0;
  std::optional<double> archiveAgreement;

  std::optional<double> NetworkRate() const;
  std::optional<double> OpponentRate() const;
  std::optional<double> PlayAgreement() const;
  std::optional<double> MeanSquaredError() const;
  std::optional<double> NetworkOwnRate() const;
};

// How a run's files are named in an output directory: every setting and the seed, readable, with
// characters other than letters, digits, ".", "-" and "+" of a network file's name as "_".
std::string RunName(const RunSettings& settings, std::uint32_t seed);

RunResult ResultOf(const Trainer& trainer, const RunSettings& settings, std::uint32_t seed, int configuration);
// A run's result as a CSV file (a header and one line), and read back from one; the curve comes
// from the curve CSV beside it. Reading throws TrainingError naming the file and what is wrong.
std::string RunResultCsv(const RunResult& result);
RunResult ReadRunResult(const std::string& resultFile, const std::string& curveFile);
// Every run in these output directories ("*.result.csv" with their "*.curve.csv"), in name order;
// throws TrainingError for a directory without runs, an unreadable file or a run found twice.
std::vector<RunResult> ReadRunResults(const std::vector<std::string>& directories);

// One configuration of a comparison and its runs' figures over the seeds.
struct ComparisonRow {
  RunSettings settings;
  std::string networkShape;
  std::vector<std::uint32_t> seeds;    // ascending
  std::vector<const RunResult*> runs;  // in the seeds' order
  // Rallies per block of the chart's curves: the largest of the runs' blocks. A run that chose its
  // own block chose a power of 2, so that each smaller block merges into it exactly.
  std::int64_t block = 1;
  std::optional<double> networkMean, networkMin, networkMax;  // second-half return rates
  std::optional<double> opponentMean;
  // The drift over the seeds, each a mean of the seeds that have it: agreement in play and on the
  // archive, and the learning steps' mean squared error.
  std::optional<double> playAgreementMean, archiveAgreementMean, meanSquaredErrorMean;
  std::optional<double> ownMean, ownMin, ownMax;  // second-half rates of the network's own play
  // Per share of Milestones: how many seeds reached it, and the mean tick and rally of those.
  struct Reached {
    int seeds = 0;
    double tick = 0.0;
    double rally = 0.0;
  };
  std::array<Reached, std::size(Milestones)> reached;
  double learningSteps = 0.0;   // mean over the seeds
  double ticksPerSecond = 0.0;  // mean over the seeds
};

// The runs grouped by their settings, in their sweep's order of configurations; the rows of
// several sweeps in the order one sweep of all their settings would have (the network outermost).
// The rows point into `runs`, which must outlive them.
std::vector<ComparisonRow> CompareRuns(const std::vector<RunResult>& runs);
// "1-4", "1 5 9", "1-3 7": the seeds, ranges joined.
std::string SeedsText(const std::vector<std::uint32_t>& seeds);
// The comparison as CSV (one line per configuration), as an aligned table for a terminal, and
// as an SVG chart: per configuration the mean curve over its seeds, each run's curve merged to the
// configuration's block and the seeds compared tick by tick, with a band from the lowest to the
// highest seed, as far as every seed played, and a configuration of one point as a marked point.
// Blocks of a few rallies are drawn as a running rate, as a single run's chart draws them. More
// configurations than the chart has colours are drawn as panels, one under another, each of at
// most one configuration per colour, grouped by the outermost setting that differs.
std::string ComparisonCsv(const std::vector<ComparisonRow>& rows);
std::string ComparisonTable(const std::vector<ComparisonRow>& rows);
std::string ComparisonSvg(const std::vector<ComparisonRow>& rows);

// `zelkping-train compare DIR...`: the comparison of the runs in the output directories of one
// or more sweeps (or their parts), on `out` and as CSV and SVG when asked.
void CompareDirectories(const std::vector<std::string>& directories, const std::string& csvFile,
                        const std::string& svgFile, std::ostream& out);
