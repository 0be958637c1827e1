// A finished run's result: the counts behind its rates, its files' name, and its result file (CSV,
// written by a sweep and read back by `compare`).
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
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
  // With the coach taking over: the second half's approach ticks the person steered.
  std::int64_t takenOverTicks = 0;

  std::optional<double> NetworkRate() const;
  std::optional<double> OpponentRate() const;
  std::optional<double> PlayAgreement() const;
  std::optional<double> MeanSquaredError() const;
  std::optional<double> NetworkOwnRate() const;
  std::optional<double> TakenOverShare() const;  // of the second half's approach ticks
};

// How a run's files are named in an output directory: every setting and the seed, readable, with
// characters other than letters, digits, ".", "-" and "+" of a network file's name as "_".
std::string RunName(const RunSettings& settings, std::uint32_t seed);

// A finished run's result: its settings, seed and place among the configurations, and the counts
// the trainer kept (the second half's from its halfway statistics).
RunResult ResultOf(const Trainer& trainer, const RunSettings& settings, std::uint32_t seed, int configuration);
// A run's result as a CSV file (a header and one line), and read back from one; the curve comes
// from the curve CSV beside it. Reading throws TrainingError naming the file and what is wrong.
std::string RunResultCsv(const RunResult& result);
RunResult ReadRunResult(const std::string& resultFile, const std::string& curveFile);
