// A sweep: every combination of the settings it is given, each with every seed, run on several
// threads at once. Each run is the single run of its settings and seed, in a thread of its own
// for its whole length: nothing that changes a result is shared between runs (the weights'
// random source is per thread, the game's per run).
#include "trainer/sweep.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "platform/platform.h"
#include "trainer/comparison.h"
#include "trainer/comparison_chart.h"
#include "trainer/comparison_csv.h"
#include "trainer/interrupt.h"
#include "trainer/settings.h"
#include "trainer/texts.h"

namespace {

// A run's files in the output directory.
struct RunFiles {
  std::string network, curve, result;
};

RunFiles FilesOf(const std::string& directory, const RunSettings& settings, std::uint32_t seed) {
  if (directory.empty()) return {};
  const std::string base = Utf8FromPath(PathFromUtf8(directory) / RunName(settings, seed));
  return {base + ".ini", base + ".curve.csv", base + ".result.csv"};
}

// The output directory must be one, or be creatable: its nearest existing ancestor a directory
// we may write in.
void CheckOutputDirectory(const std::string& directory) {
  namespace fs = std::filesystem;
  if (directory.find('\0') != std::string::npos) throw TrainingError("--output-dir: bad directory name");
  std::error_code error;
  fs::path existing = fs::absolute(PathFromUtf8(directory), error);
  while (!existing.empty() && !fs::exists(existing, error)) {
    if (existing == existing.parent_path()) break;
    existing = existing.parent_path();
  }
  if (!fs::is_directory(existing, error)) {
    throw TrainingError("--output-dir " + Quoted(directory) + ": " + Quoted(Utf8FromPath(existing)) +
                        " is not a directory");
  }
  if (!MayCreateFilesIn(Utf8FromPath(existing))) {
    throw TrainingError("--output-dir " + Quoted(directory) + ": cannot write in " + Quoted(Utf8FromPath(existing)));
  }
}

}  // namespace

// ---- A run's options ---------------------------------------------------------------------------------

TrainingOptions OptionsFor(const RunSettings& settings, std::uint32_t seed) {
  TrainingOptions options;
  static_cast<RunSettings&>(options) = settings;
  options.seed = seed;
  options.outputFile.clear();
  return options;
}

// ---- The sweep ----------------------------------------------------------------------------------------

void SaveRun(const Trainer& trainer, const RunResult& result, const std::string& resultFile) {
  // One hold over the three files: a signal that ends the program leaves all of them or, for the
  // files this run had not written yet, none.
  const HeldInterrupts held;
  trainer.Save();
  if (!resultFile.empty()) ReplaceFile(resultFile, RunResultCsv(result));
}

namespace {

// The counts a sweep takes, before anything is planned.
void CheckCounts(const SweepOptions& o) {
  if (o.jobs < 1) throw TrainingError("--jobs must be at least 1");
  if (o.returns < 0 || (o.returns == 0 && o.ticks < 1)) throw TrainingError("--ticks and --returns must be at least 1");
  if (o.block < 1 && o.block != AutomaticBlock) throw TrainingError("--block must be at least 1");
  if (o.parts < 1 || o.part < 1 || o.part > o.parts) throw TrainingError("--part must be K/N with 1 <= K <= N");
}

// The networks the sweep tries: the files to load, or else the shapes to build.
const std::vector<std::string>& Networks(const SweepOptions& o) { return o.loadFiles.empty() ? o.shapes : o.loadFiles; }

// Every configuration: the order of the lists as given, the network outermost.
std::vector<RunSettings> Configurations(const SweepOptions& o) {
  std::vector<RunSettings> configurations(1);
  // Each configuration so far once per value, or as it is where `applies` says the values do not.
  const auto expandWhere = [&configurations](const auto& values, const auto& set, const auto& applies) {
    std::vector<RunSettings> expanded;
    for (const RunSettings& settings : configurations) {
      if (!applies(settings)) {
        expanded.push_back(settings);
        continue;
      }
      for (const auto& value : values) {
        expanded.push_back(settings);
        set(expanded.back(), value);
      }
    }
    configurations = std::move(expanded);
  };
  const auto expand = [&expandWhere](const auto& values, const auto& set) {
    expandWhere(values, set, [](const RunSettings&) { return true; });
  };
  expand(Networks(o), [&o](RunSettings& settings, const std::string& network) {
    if (o.loadFiles.empty()) {
      settings.game.shape = network;
    } else {
      settings.game.shape.clear();  // the file's
      settings.loadFile = network;
    }
  });
  for (std::size_t i = 0; i < GameSwitchCount; ++i) {
    const SettingRow<GameStart>& row = GameSwitchTable()[i];
    expand(o.switches[i], [&row](RunSettings& settings, double on) { row.set(settings.game, on); });
  }
  for (std::size_t i = 0; i < TeacherSettingCount; ++i) {
    const SettingRow<TeacherSettings>& row = TeacherSettingTable()[i];
    expand(o.teacher[i], [&row](RunSettings& settings, double value) { SetOption(row, value, settings.game.teacher); });
  }
  for (std::size_t i = 0; i < ArchiveSettingCount; ++i) {
    const SettingRow<ArchiveSettings>& row = ArchiveSettingTable()[i];
    expand(o.archive[i], [&row](RunSettings& settings, double value) { SetOption(row, value, settings.game.archive); });
  }
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    expand(o.learning[static_cast<std::size_t>(info.setting)],
           [&info](RunSettings& settings, std::optional<double> value) {
             if (value) settings.learning.Set(info.setting, *value);
           });
  }
  expand(o.ways, [](RunSettings& settings, LearningWay way) { settings.game.way = way; });
  // A way's setting multiplies only the configurations of its way.
  for (const WaySettingInfo& info : WaySettingTable()) {
    const std::vector<double>& values = o.waySettings[static_cast<std::size_t>(info.setting)];
    if (values.empty()) continue;
    expandWhere(
        values, [&info](RunSettings& settings, double value) { SetOption(info, value, settings.game.ways); },
        [&info](const RunSettings& settings) { return settings.game.way == info.way; });
  }
  return configurations;
}

// Every configuration with the sweep's lengths, checked, then every seed of it.
std::vector<PlannedRun> PlanRuns(const SweepOptions& o) {
  std::vector<RunSettings> configurations = Configurations(o);
  std::vector<PlannedRun> all;
  for (std::size_t c = 0; c < configurations.size(); ++c) {
    RunSettings& settings = configurations[c];
    settings.ticks = o.returns > 0 ? 0 : o.ticks;
    settings.returns = o.returns;
    settings.block = o.block;
    CheckLearningChoice(settings.learning);
    CheckTeaching(settings.game);
    CheckWayChoice(settings.game.ways);
    for (std::uint32_t seed : o.seeds) all.push_back({settings, seed, static_cast<int>(c)});
  }
  return all;
}

// The part-th of `parts` equal shares of the runs, in their order.
std::vector<PlannedRun> PartOf(const std::vector<PlannedRun>& all, int part, int parts) {
  // Share k ends before run all.size() * k / parts.
  const auto end = [&all, parts](int k) {
    return static_cast<std::ptrdiff_t>(static_cast<std::uint64_t>(all.size()) * static_cast<std::uint64_t>(k) /
                                       static_cast<std::uint64_t>(parts));
  };
  return {all.begin() + end(part - 1), all.begin() + end(part)};
}

// Every network can be built or loaded and can learn, as a single run checks it.
void CheckNetworks(const SweepOptions& o) {
  for (const std::string& network : Networks(o)) {
    RunSettings settings;
    (o.loadFiles.empty() ? settings.game.shape : settings.loadFile) = network;
    Trainer probe(OptionsFor(settings, 0));
  }
}

// Two runs must not share their files: two network files may have the same name.
void CheckRunNames(const std::vector<PlannedRun>& all) {
  std::set<std::string> names;
  for (const PlannedRun& run : all) {
    if (!names.insert(RunName(run.settings, run.seed)).second) {
      throw TrainingError("two runs would share the name " + Quoted(RunName(run.settings, run.seed)) +
                          ": give the network files different names, and each seed once");
    }
  }
}

// The outputs, before any run: the comparison's files, and the output directory with every file
// of this part's runs.
void CheckOutputs(const SweepOptions& o, const std::vector<PlannedRun>& planned) {
  if (!o.csvFile.empty()) CheckWritable(o.csvFile, "comparison CSV");
  if (!o.svgFile.empty()) CheckWritable(o.svgFile, "comparison SVG");
  if (!o.csvFile.empty() && o.csvFile == o.svgFile) throw TrainingError("--csv and --svg name the same file");
  if (o.outputDirectory.empty()) return;
  CheckOutputDirectory(o.outputDirectory);
  std::error_code error;
  std::filesystem::create_directories(PathFromUtf8(o.outputDirectory), error);
  if (error) throw TrainingError("--output-dir " + Quoted(o.outputDirectory) + ": " + error.message());
  for (const PlannedRun& run : planned) {
    const RunFiles files = FilesOf(o.outputDirectory, run.settings, run.seed);
    CheckWritable(files.network, "network file");
    CheckWritable(files.curve, "curve CSV");
    CheckWritable(files.result, "result CSV");
  }
}

}  // namespace

Sweep::Sweep(SweepOptions options) : options_(std::move(options)) {
  CheckCounts(options_);
  const std::vector<PlannedRun> all = PlanRuns(options_);
  planned_ = PartOf(all, options_.part, options_.parts);
  CheckNetworks(options_);
  CheckRunNames(all);
  CheckOutputs(options_, planned_);
}

bool Sweep::Run(std::ostream* progress, const std::atomic<bool>& stop) {
  const std::size_t count = planned_.size();
  // Per run: its progress, published by its thread every few thousand ticks, and its result.
  struct Slot {
    std::atomic<std::int64_t> ticks{0};
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> finished{false};
    std::optional<RunResult> result;
  };
  const std::unique_ptr<Slot[]> slots(new Slot[count]);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> halt{false};  // stop requested, or a run failed
  std::mutex failureLock;
  std::string failure;

  const auto work = [&] {
    for (std::size_t i = next++; i < count && !halt; i = next++) {
      const PlannedRun& run = planned_[i];
      try {
        const RunFiles files = FilesOf(options_.outputDirectory, run.settings, run.seed);
        TrainingOptions trainingOptions = OptionsFor(run.settings, run.seed);
        trainingOptions.outputFile = files.network;
        trainingOptions.csvFile = files.curve;
        Trainer trainer(trainingOptions);
        if (!trainer.Run(nullptr, {&halt, &slots[i].ticks, &slots[i].done})) return;
        RunResult result = ResultOf(trainer, run.settings, run.seed, run.configuration);
        SaveRun(trainer, result, files.result);
        slots[i].result = std::move(result);
        slots[i].finished = true;
      } catch (const std::exception& error) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (failure.empty()) failure = error.what();
        halt = true;
        return;
      }
    }
  };

  using Clock = std::chrono::steady_clock;
  const std::int64_t total = options_.returns > 0 ? options_.returns : options_.ticks;
  std::vector<std::int64_t> ticks(count);
  std::vector<double> fractions(count);
  // The first line says that nothing is done yet: drawn before any run can have played a tick.
  if (progress != nullptr) DrawProgress(*progress, 0.0, ticks, fractions, 0);
  const Clock::time_point start = Clock::now();
  Clock::time_point lastDraw = start;
  std::vector<std::thread> threads;
  const std::size_t jobs = std::min<std::size_t>(static_cast<std::size_t>(options_.jobs), count);
  for (std::size_t j = 0; j < jobs; ++j) threads.emplace_back(work);

  // The main thread watches: it passes a stop request on and redraws the progress line.
  const auto finishedRuns = [&] {
    int finished = 0;
    for (std::size_t i = 0; i < count; ++i) finished += slots[i].finished ? 1 : 0;
    return finished;
  };
  while (finishedRuns() < static_cast<int>(count) && !halt) {
    if (stop) halt = true;
    if (progress != nullptr && Clock::now() - lastDraw >= std::chrono::milliseconds(250)) {
      lastDraw = Clock::now();
      for (std::size_t i = 0; i < count; ++i) {
        ticks[i] = slots[i].ticks.load(std::memory_order_relaxed);
        fractions[i] = slots[i].finished ? 1.0 : static_cast<double>(slots[i].done.load()) / static_cast<double>(total);
      }
      DrawProgress(*progress, std::chrono::duration<double>(Clock::now() - start).count(), ticks, fractions,
                   finishedRuns());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // soon after a run or Ctrl-C
  }
  for (std::thread& thread : threads) thread.join();
  if (progress != nullptr) *progress << "\r\x1b[K" << std::flush;

  results_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (slots[i].result) results_.push_back(std::move(*slots[i].result));
  }
  if (!failure.empty()) throw TrainingError(failure);
  return results_.size() == count;
}

void Sweep::DrawProgress(std::ostream& out, double seconds, const std::vector<std::int64_t>& ticks,
                         const std::vector<double>& fractions, int finished) const {
  std::int64_t allTicks = 0;
  for (std::int64_t t : ticks) allTicks += t;
  double done = 0.0;
  for (double fraction : fractions) done += std::min(1.0, fraction);
  const double share = fractions.empty() ? 1.0 : done / static_cast<double>(fractions.size());
  std::string line =
      "\r" + IntegerText(finished) + "/" + IntegerText(static_cast<std::int64_t>(planned_.size())) + " runs done";
  line += "  " + IntegerText(seconds > 0.0 ? static_cast<std::int64_t>(static_cast<double>(allTicks) / seconds) : 0) +
          " ticks/s in all";
  line += "  left " + (share > 0.0 ? DurationText(seconds * (1.0 - share) / share) : std::string("?"));
  line += "\x1b[K";
  out << line << std::flush;
}

void Sweep::Save() const {
  std::string failures;
  const auto attempt = [&failures](const std::string& fileName, const std::string& content) {
    try {
      const HeldInterrupts held;  // Ctrl-C ends the program once the file is whole
      ReplaceFile(fileName, content);
    } catch (const std::exception& error) {
      failures += failures.empty() ? "" : "; ";
      failures += error.what();
    }
  };
  const std::vector<ComparisonRow> rows = CompareRuns(results_);
  if (!options_.csvFile.empty()) attempt(options_.csvFile, ComparisonCsv(rows));
  if (!options_.svgFile.empty()) attempt(options_.svgFile, ComparisonSvg(rows));
  if (!failures.empty()) throw TrainingError(failures);
}
