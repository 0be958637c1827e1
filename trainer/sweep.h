// A sweep: every combination of the settings it is given, each with every seed, run on several
// threads at once, each run exactly the single run of its settings and seed; its runs' files in an
// output directory, and their comparison.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "trainer/run.h"
#include "trainer/run_result.h"

// The single run's options for these settings and seed, with no files to write.
TrainingOptions OptionsFor(const RunSettings& settings, std::uint32_t seed);

// An array of `Count` lists, each `values`.
template <std::size_t Count, typename Value = double>
std::array<std::vector<Value>, Count> Each(const std::vector<Value>& values) {
  std::array<std::vector<Value>, Count> lists;
  lists.fill(values);
  return lists;
}

// What `zelkping-train sweep` runs. Lists hold every value to try; every combination runs with every seed.
struct SweepOptions {
  std::vector<std::string> shapes{DefaultShape};
  std::vector<std::string> loadFiles;  // instead of shapes
  // Per switch of game/'s table (coach, gravity, slowdown, pingpong), the values to try: 0 off, 1 on.
  std::array<std::vector<double>, GameSwitchCount> switches = Each<GameSwitchCount>({0.0});
  // Per setting of the teacher's manner (delay, noise), the values to try.
  std::array<std::vector<double>, TeacherSettingCount> teacher = Each<TeacherSettingCount>({0.0});
  // Per setting of the learning between ticks, the values to try.
  std::array<std::vector<double>, ArchiveSettingCount> archive = Each<ArchiveSettingCount>({0.0});
  // The learning's settings; an unset one is the network's own (the defaults, or a loaded file's).
  // Per setting of network/'s table, the values to try (a choice as its index); none: the network's own.
  std::array<std::vector<std::optional<double>>, LearningSettingCount> learning =
      Each<LearningSettingCount, std::optional<double>>({std::nullopt});
  // How the networks learn: the ways to try, and per setting of the ways' table the values to try
  // (none: its default) in the configurations of its way.
  std::vector<LearningWay> ways{LearningWay::Imitation};
  std::array<std::vector<double>, WaySettingCount> waySettings;
  std::vector<std::uint32_t> seeds{1};
  std::int64_t ticks = DefaultTicks;
  std::int64_t returns = 0;
  // Rallies per point of the curves; AutomaticBlock: each run chooses its own, as a single run does.
  std::int64_t block = AutomaticBlock;
  int jobs = 1;  // runs at once
  int part = 1;  // this part of `parts` equal shares of the runs
  int parts = 1;
  std::string outputDirectory;  // every run's network file, curve and result; empty: none
  std::string csvFile;          // the comparison table
  std::string svgFile;          // the comparison chart
};

// Saves a finished run of a sweep: the trainer's files, then its result as CSV into `resultFile`
// (none when empty). Ctrl-C and SIGTERM wait until all of them are written, so an ending signal
// never leaves a run with some of its files. Throws when a file cannot be written.
void SaveRun(const Trainer& trainer, const RunResult& result, const std::string& resultFile);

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
