// The comparison of runs: the runs grouped by configuration over their seeds, each configuration's
// figures, the configurations' order and the labels that tell them apart. A sweep compares the
// runs it just made; `compare` reads them back from their files (compare_command.h). The
// comparison's CSV, table and chart are comparison_csv.h, comparison_table.h and comparison_chart.h.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "trainer/run.h"
#include "trainer/run_result.h"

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
  std::optional<double> takenOverMean;            // with the coach taking over: the share of approach ticks taken over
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

// The settings that tell the rows apart, for the legend and the table: the network and the
// switches that are on, and the lengths where they differ between rows.
std::string RowLabel(const ComparisonRow& row, bool lengthsDiffer);
// Whether the rows' lengths (ticks or returns, block) differ, so that their labels must name them.
bool LengthsDiffer(const std::vector<ComparisonRow>& rows);
// A configuration's settings in the order a sweep multiplies them (sweep.cpp's Configurations): the
// network outermost, the ways' settings innermost, then the lengths; each value as a text.
std::vector<std::string> SettingsInSweepOrder(const RunSettings& s);
