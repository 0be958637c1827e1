// A training run: the game started as the window starts it, played tick by tick, then saved.
#include "trainer/run.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "netfile/netfile.h"
#include "trainer/curve.h"
#include "trainer/interrupt.h"
#include "trainer/texts.h"

namespace {

// The clock is read once per this many ticks: a tick takes about a microsecond, a learning pass
// over a full archive a few milliseconds, so redraws stay a few times a second either way.
constexpr std::int64_t TicksPerClockCheck = 4096;
constexpr std::chrono::milliseconds RedrawInterval{250};

double PerSecond(std::int64_t count, double seconds) {
  return seconds > 0.0 ? static_cast<double>(count) / seconds : 0.0;
}

// Why Build refuses a shape, with the figures to check: the weights count the connections, one
// bias weight per neuron and one input weight per input neuron.
std::string RefusedShapeReason(const std::string& shape) {
  const ShapeSize size = MeasureShape(shape);
  switch (size.Exceeded()) {
    case ShapeSize::Excess::None: break;
    case ShapeSize::Excess::Neurons:
      return "it has " + IntegerText(size.neurons) + " neurons, at most " + IntegerText(ZELK_NETWORK::MaxNeurons) +
             " are allowed";
    case ShapeSize::Excess::Weights:
      return "it needs " + IntegerText(size.weights) + " weights, at most " + IntegerText(ZELK_NETWORK::MaxWeights) +
             " are allowed: " + IntegerText(size.ConnectionWeights()) + " for the connections between layers, " +
             IntegerText(size.BiasWeights()) + " bias weights (one per neuron) and " +
             IntegerText(size.InputWeights()) + " input weights (one per input neuron)";
    case ShapeSize::Excess::Layers:
      return "it has too many layers, at most " + IntegerText(ZELK_NETWORK::MaxNeurons) + " are allowed";
    case ShapeSize::Excess::Counts: break;
  }
  return "its counts of neurons do not fit 32 bits";
}

// Why a shape gives no network that can learn (CheckShape's verdict), or "" when it gives one.
std::string ShapeProblem(const std::string& shape) {
  const ShapeVerdict verdict = CheckShape(shape);
  const std::string layer = "layer " + IntegerText(verdict.layer + 1);
  switch (verdict.problem) {
    case ShapeVerdict::Problem::None: break;
    case ShapeVerdict::Problem::Empty:
      return "it names no layer: the network needs an input and an output layer, each layer at least one neuron";
    case ShapeVerdict::Problem::NotANumber:
      return verdict.field.empty() ? layer + " has no number of neurons"
                                   : layer + ", " + Quoted(verdict.field) + ", is not a whole number of neurons";
    case ShapeVerdict::Problem::NoNeurons: return layer + " has no neurons: each layer needs at least one neuron";
    case ShapeVerdict::Problem::TooLarge: return RefusedShapeReason(shape);
    case ShapeVerdict::Problem::OneLayer: return "it has one layer: the network needs an input and an output layer";
  }
  return "";
}

// Why the file holds no network to go on from, before anything is loaded.
void CheckHoldsANetwork(const IniFile& file) {
  const std::string named = "the network file " + Quoted(file.FileName());
  switch (CheckNetworkFile(file)) {
    case NetworkFileProblem::None: return;
    case NetworkFileProblem::Missing:
    case NetworkFileProblem::Unreadable: throw TrainingError("cannot read " + named);
    case NetworkFileProblem::TooLarge: throw TrainingError("cannot read " + named + ": it is too large");
    case NetworkFileProblem::NoSection:
      throw TrainingError(named + " holds no network: it has no [" + std::string(NetworkSection) + "] section");
    case NetworkFileProblem::NoShape:
      throw TrainingError(named + " holds no network: its [" + std::string(NetworkSection) +
                          "] section has no Network value (the shape)");
    case NetworkFileProblem::BadShape: {
      const std::string shape = NetworkShapeText(file);
      throw TrainingError(named + " holds no network: its shape " + Quoted(shape) +
                          " is refused: " + ShapeProblem(shape));
    }
    case NetworkFileProblem::ShapeTooLarge: return;  // the shape's own check below says why
    case NetworkFileProblem::BadLearningSetting:
      throw TrainingError(named + " holds no network: its learning setting " + ReadLearningSettings(file).problem);
  }
}

// Two options naming one file would leave only the last one written.
void CheckDistinct(const TrainingOptions& options) {
  const std::pair<const char*, const std::string*> files[] = {
      {"--output", &options.outputFile}, {"--csv", &options.csvFile}, {"--svg", &options.svgFile}};
  for (std::size_t i = 0; i < std::size(files); ++i) {
    for (std::size_t j = i + 1; j < std::size(files); ++j) {
      if (files[i].second->empty() || files[j].second->empty()) continue;
      std::error_code ignored;
      const auto a = std::filesystem::weakly_canonical(PathFromUtf8(*files[i].second), ignored);
      const auto b = std::filesystem::weakly_canonical(PathFromUtf8(*files[j].second), ignored);
      if (*files[i].second == *files[j].second || (!a.empty() && a == b)) {
        throw TrainingError(std::string(files[i].first) + " and " + files[j].first + " name the same file " +
                            Quoted(*files[j].second));
      }
    }
  }
}

}  // namespace

std::string DescribeOptions(const TrainingOptions& options, std::string_view shape, const LearningChoice& learning,
                            bool differingOnly) {
  std::string text = "shape " + std::string(shape);
  if (!options.loadFile.empty()) text += " loaded from " + options.loadFile;
  text += options.returns > 0 ? ", " + IntegerText(options.returns) + " returns of the opponent"
                              : ", " + IntegerText(options.ticks) + " ticks";
  text += options.seed ? ", seed " + IntegerText(*options.seed) : ", seeded from the clock";
  // The field's switches, then the coach beside the teacher's manner.
  const SettingRow<GameStart>& coach = InfoOf(GameSwitch::Coach);
  for (const SettingRow<GameStart>& row : GameSwitchTable()) {
    if (&row != &coach) text += ", " + SettingPhrase(row, options.game);
  }
  text += ", " + SettingPhrase(coach, options.game);
  if (const std::string teaching = TeachingText(options.game); !teaching.empty()) text += ", " + teaching;
  if (const std::string way = WayText(options.game.way, options.game.ways, differingOnly); !way.empty()) {
    text += ", " + way;
  }
  if (const std::string settings = LearningText(learning, differingOnly); !settings.empty()) text += ", " + settings;
  return text;
}

std::optional<CurveBlock> FirstBlockReaching(const std::vector<CurveBlock>& blocks, double share) {
  for (const CurveBlock& block : blocks) {
    const std::optional<double> network = NetworkReturnRate(block);
    const std::optional<double> opponent = PlayerReturnRate(block);
    if (network && opponent && *network >= share * *opponent) return block;
  }
  return std::nullopt;
}

// ---- The run ----------------------------------------------------------------------------------------

Trainer::Trainer(TrainingOptions options)
    : weightSeed_(options.seed),
      options_(std::move(options)),
      game_(network_),
      curve_(options_.block == AutomaticBlock ? 1 : options_.block) {
  if (options_.returns < 0) throw TrainingError("--returns must be at least 1");
  if (options_.returns == 0 && options_.ticks < 1) throw TrainingError("--ticks must be at least 1");
  if (options_.block < 1 && options_.block != AutomaticBlock) throw TrainingError("--block must be at least 1");
  CheckLearningChoice(options_.learning);
  CheckTeaching(options_.game);
  CheckWayChoice(options_.game.ways);
  CheckDistinct(options_);
  if (!options_.outputFile.empty()) CheckWritable(options_.outputFile, "network file");
  if (!options_.csvFile.empty()) CheckWritable(options_.csvFile, "CSV file");
  if (!options_.svgFile.empty()) CheckWritable(options_.svgFile, "SVG file");

  // The window's start: a new network (Build and a new learning, whose first step draws new
  // weights) or a loaded one (Load, learning going on from the file's weights), then the switches
  // and the serve; here with the automatic opponent and learning on.
  GameStart& start = options_.game;
  start.seed = options_.seed ? *options_.seed : Game::CalendarSeconds();
  if (options_.loadFile.empty()) {
    // A shape that gives no network that can learn is refused before anything is built.
    shape_ = start.shape;
    if (const std::string problem = ShapeProblem(shape_); !problem.empty()) {
      throw TrainingError("--shape " + Quoted(shape_) + " is refused: " + problem);
    }
  } else {
    CheckReadable(options_.loadFile);
    const IniFile file(options_.loadFile);
    CheckHoldsANetwork(file);
    std::string name;
    std::string type;
    if (!ReadNetwork(file, network_, name, type, shape_)) {
      throw TrainingError("the network file " + Quoted(options_.loadFile) + " holds the shape " + Quoted(shape_) +
                          ", which is refused: " + RefusedShapeReason(shape_));
    }
    const NameSettings settings = ReadNameSettings(name);
    start.gravity = start.gravity || settings.gravity;
    start.slowdown = start.slowdown || settings.slowdown;
    start.loaded = true;
  }
  // The learning's settings asked for; the others stay the defaults or the file's. (Build keeps them.)
  ApplyLearningChoice(options_.learning, network_);
  StartGame(game_, network_, start);
}

std::int64_t Trainer::Done() const {
  return options_.returns > 0 ? game_.Statistics.PlayerReturns : game_.Statistics.Ticks;
}

std::int64_t Trainer::Total() const { return options_.returns > 0 ? options_.returns : options_.ticks; }

bool Trainer::Run(std::ostream* progress, const RunMonitor& monitor) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point lastDraw = start;
  const std::int64_t total = Total();
  if (progress != nullptr) DrawProgress(*progress, 0.0);

  std::int64_t untilCheck = TicksPerClockCheck;
  const std::int64_t half = total / 2;
  halfway_ = game_.Statistics;
  bool stopped = false;
  while (Done() < total) {
    game_.TimerTimer();
    curve_.Record(game_.Statistics, &game_);
    milestoneCurve_.Record(game_.Statistics);
    if (options_.block == AutomaticBlock && curve_.Blocks().size() >= 2 * AutomaticPoints) curve_.DoubleBlock();
    if (Done() <= half) halfway_ = game_.Statistics;
    game_.LearnBetweenTicks();  // as the window learns in the time before its next tick
    // A stop request ends the run after the tick it came in: a relaxed load is nothing beside a
    // tick. One that comes in the last tick finds the run finished.
    if (monitor.stop != nullptr && monitor.stop->load(std::memory_order_relaxed) && Done() < total) {
      stopped = true;
      break;
    }
    if (--untilCheck > 0) continue;
    untilCheck = TicksPerClockCheck;
    if (monitor.ticks != nullptr) monitor.ticks->store(game_.Statistics.Ticks, std::memory_order_relaxed);
    if (monitor.done != nullptr) monitor.done->store(Done(), std::memory_order_relaxed);
    if (progress != nullptr) {
      const Clock::time_point now = Clock::now();
      if (now - lastDraw >= RedrawInterval) {
        lastDraw = now;
        DrawProgress(*progress, std::chrono::duration<double>(now - start).count());
      }
    }
  }
  curve_.Finish(&game_);
  seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
  if (monitor.ticks != nullptr) monitor.ticks->store(game_.Statistics.Ticks, std::memory_order_relaxed);
  if (monitor.done != nullptr) monitor.done->store(Done(), std::memory_order_relaxed);
  if (progress != nullptr) *progress << "\r\x1b[K" << std::flush;  // the summary follows on a clean line
  stopped_ = stopped;
  return !stopped;
}

void Trainer::DrawProgress(std::ostream& out, double seconds) const {
  const std::int64_t done = Done();
  const std::int64_t total = Total();
  std::string line = "\r" + IntegerText(done) + "/" + IntegerText(total);
  line += options_.returns > 0 ? " returns" : " ticks";
  line += "  " + IntegerText(static_cast<std::int64_t>(PerSecond(game_.Statistics.Ticks, seconds))) + " ticks/s";
  line += "  network returns " + PercentText(curve_.RecentNetworkReturnRate()) + " (last " +
          IntegerText(LearningCurve::RecentRallies) + " rallies)";
  line += "  archive " + IntegerText(game_.ListBoxInputArchiv.Count());
  const double rate = PerSecond(done, seconds);
  line += "  left " + (rate > 0.0 ? DurationText(static_cast<double>(total - done) / rate) : std::string("?"));
  line += "\x1b[K";  // erases what a longer previous line left
  out << line << std::flush;
}

void Trainer::Save() const {
  std::string failures;
  const auto attempt = [&failures](auto write) {
    try {
      const HeldInterrupts held;  // a Ctrl-C that ends the program does so once this file is whole
      write();
    } catch (const std::exception& error) {
      failures += failures.empty() ? "" : "; ";
      failures += error.what();
    }
  };
  if (!options_.outputFile.empty())
    attempt([this] {
      // A new file, not an update of whatever the name held: the same run gives the same bytes,
      // and no key of an older, larger network is left behind.
      IniFile file(options_.outputFile, "");
      WriteNetwork(file, network_, BuildNameText(game_.CheckBoxGravity.Checked(), game_.CheckBoxSlow.Checked()), "");
      file.Save();
    });
  if (!options_.csvFile.empty()) {
    attempt([this] {
      ReplaceFile(options_.csvFile, CurveCsv(curve_.Blocks(), SettingText(InfoOf(GameSwitch::Coach), options_.game)));
    });
  }
  if (!options_.svgFile.empty()) {
    attempt([this] {
      std::string subtitle = DescribeOptions(options_, shape_, LearningOf(network_), true);
      if (stopped_) subtitle += ", interrupted at tick " + IntegerText(game_.Statistics.Ticks);
      // What a point is: with the coach a rally may last thousands of ticks, so it is worth saying.
      // A run of fewer rallies than the chosen block's points need has a point per rally, and says
      // so; one without a rally has no point, as the chart says.
      const std::int64_t block = curve_.BlockRallies();
      const std::int64_t rallies = curve_.Rallies();
      if (options_.block == AutomaticBlock && FullBlocks(curve_.Blocks(), block) < AutomaticPoints) {
        if (rallies > 0) {
          subtitle += "; only " + RalliesText(rallies) + ", a point per rally";
        }
      } else {
        subtitle += "; a point per " + RalliesText(block);
        if (options_.block == AutomaticBlock) subtitle += " (chosen for 100 to 200 points)";
      }
      ReplaceFile(options_.svgFile, CurveSvg(curve_.Blocks(), curve_.BlockRallies(), subtitle));
    });
  }
  if (!failures.empty()) throw TrainingError(failures);
}

ReturnRates Trainer::SecondHalfRates() const { return RatesBetween(halfway_, game_.Statistics); }

CurveBlock Trainer::SecondHalfDrift() const {
  CurveBlock drift = BlockBetween(halfway_, game_.Statistics);
  drift.archiveAgreement = game_.ArchiveAgreement();
  return drift;
}

std::optional<double> Trainer::SecondHalfOwnRate() const {
  const GameStatistics& end = game_.Statistics;
  return ReturnRate(end.OwnPlayReturns - halfway_.OwnPlayReturns, end.OwnPlayMisses - halfway_.OwnPlayMisses);
}

std::optional<CurveBlock> Trainer::Milestone(double share) const {
  return FirstBlockReaching(milestoneCurve_.Blocks(), share);
}

std::string Trainer::Summary() const {
  const GameStatistics& s = game_.Statistics;
  std::string text;
  const auto row = [&text](std::string_view name, const std::string& value) {
    text += name;
    text.append(name.size() < 30 ? 30 - name.size() : 1, ' ');
    text += value;
    text += '\n';
  };
  const auto blockRate = [](const CurveBlock& block) {
    return PercentText(NetworkReturnRate(block)) + "  (rallies " + IntegerText(block.firstRally) + "-" +
           IntegerText(block.firstRally + block.rallies - 1);
  };
  row("run", DescribeOptions(options_, shape_, LearningOf(network_), false));
  if (stopped_) {
    row("interrupted", "after " + IntegerText(Done()) + " of " + IntegerText(Total()) +
                           (options_.returns > 0 ? " returns of the opponent" : " ticks"));
  }
  row("ticks", IntegerText(s.Ticks));
  row("rallies", IntegerText(curve_.Rallies()));
  // The right bat is the automatic opponent's: one name for it here, in the CSV and in the chart.
  row("network's score (left bat)", IntegerText(s.NetworkPoints) + "  (balls the opponent missed)");
  row("opponent's score (right bat)", IntegerText(s.PlayerPoints) + "  (balls the network missed)");
  row("network's returns", IntegerText(s.NetworkReturns));
  row("opponent's returns", IntegerText(s.PlayerReturns));
  // The blocks' rates, named for what they are: a short last block is not a full one, and blocks
  // of a few rallies are summed, as the chart's lines sum them, so that one ball does not swing
  // the rate; too few rallies for that are reported as all the rallies there are.
  const std::vector<CurveBlock>& blocks = curve_.Blocks();
  const std::int64_t block = curve_.BlockRallies();
  const std::int64_t summed = RunningBlockCount(block);
  const std::size_t full = FullBlocks(blocks, block);
  const std::string span = IntegerText(summed * block) + " rallies";
  if (full >= static_cast<std::size_t>(summed)) {
    const std::vector<CurveBlock> running =
        RunningBlocks({blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(full)}, summed);
    row(summed > 1 ? "return rate, first " + span : "return rate, first block",
        blockRate(running[static_cast<std::size_t>(summed) - 1]) + ")");
    row(summed > 1 ? "return rate, last " + span : "return rate, last full block", blockRate(running.back()) + ")");
  } else if (!blocks.empty()) {
    CurveBlock all = blocks.front();
    for (std::size_t i = 1; i < blocks.size(); ++i) all = MergeBlocks(all, blocks[i]);
    row("return rate, all rallies",
        blockRate(all) + "; " +
            (summed > 1 ? "too few for a rate over " + span : "no full block of " + IntegerText(block)) + ")");
  } else {
    row("return rate, all rallies", "- (no rally ended)");
  }
  // A run stopped early: its second half as far as it was played, or none before the halfway point.
  const ReturnRates second = SecondHalfRates();
  if (stopped_ && Done() <= Total() / 2) {
    row("return rate, second half", "-  (interrupted before the halfway point)");
  } else {
    row("return rate, second half", PercentText(second.network) + "  (opponent " + PercentText(second.opponent) +
                                        (stopped_ ? "; until the interruption)" : ")"));
    // What the network has learned, apart from what exploring costs, or from the balls the person
    // returned with its bat (the rates above count those too).
    if (options_.game.way == LearningWay::Successes) {
      row("own play, second half", PercentText(SecondHalfOwnRate()) + "  (every " + IntegerText(OwnPlayEvery) +
                                       "th approach, played without exploring)");
    } else if (options_.game.coach && options_.game.takeover) {
      row("own play, second half", PercentText(SecondHalfOwnRate()) + "  (the approaches nobody took over)");
    }
  }
  // The milestones are looked for in full blocks only: before the first, nothing can be said.
  const auto milestoneBlocks = static_cast<std::int64_t>(milestoneCurve_.Blocks().size());
  for (const double share : Milestones) {
    const std::optional<CurveBlock> reached = Milestone(share);
    std::string value;
    if (reached) {
      value = "first in rallies " + IntegerText(reached->firstRally) + "-" +
              IntegerText(reached->firstRally + reached->rallies - 1) + ", by tick " + IntegerText(reached->endTick);
    } else if (milestoneBlocks == 0) {
      value = "no full block of " + RalliesText(MilestoneRallies) + " yet (" + RalliesText(curve_.Rallies()) + ")";
    } else {
      value = "not reached in " + IntegerText(milestoneBlocks) + (milestoneBlocks == 1 ? " block" : " blocks") +
              " of " + RalliesText(MilestoneRallies) + " (rallies 1-" +
              IntegerText(milestoneBlocks * MilestoneRallies) + " of " + IntegerText(curve_.Rallies()) + ")";
    }
    row(IntegerText(std::llround(share * 100)) + " % of the opponent's rate", value);
  }
  if (options_.game.way == LearningWay::Evolution) {
    row("candidates judged",
        IntegerText(s.Candidates) + ", " + IntegerText(s.Improvements) + " taking the network's place");
    row("ticks judging candidates", IntegerText(s.JudgedTicks) + "  (" +
                                        PercentText(ReturnRate(s.JudgedTicks, s.Ticks - s.JudgedTicks)) +
                                        " of the ticks, on copies of the game)");
  }
  // What the network learned against how it plays: close on the archive and far in play is the
  // drift of plain imitation.
  const CurveBlock drift = SecondHalfDrift();
  row("agreement in play, 2nd half", PercentText(PlayAgreement(drift)) + "  (its output against the teacher's rule)");
  row("agreement on the archive", PercentText(drift.archiveAgreement) + "  (at the end)");
  row("mean squared error, 2nd half", MeanSquaredError(drift) ? FixedText(*MeanSquaredError(drift), 4) : "-");
  row("learning steps", IntegerText(s.LearningSteps));
  if (options_.game.coach && !options_.game.takeover) {
    row("coach's patterns", IntegerText(s.CoachPatterns) + " (each with its mirror)");
  }
  if (options_.game.coach && options_.game.takeover) {
    // How much of its play the person took over: falling as the network learns.
    const std::vector<CurveBlock>& blocks = curve_.Blocks();
    row("taken over, 2nd half", PercentText(TakenOverShare(drift)) + "  (of the network's approach ticks; last block " +
                                    (blocks.empty() ? std::string("-") : PercentText(TakenOverShare(blocks.back()))) +
                                    ")");
    row("person's patterns", IntegerText(s.TakeoverPatterns) + " (each with its mirror)");
  }
  row("learning steps per second", IntegerText(static_cast<std::int64_t>(PerSecond(s.LearningSteps, seconds_))));
  row("ticks per second", IntegerText(static_cast<std::int64_t>(PerSecond(s.Ticks, seconds_))));
  row("archive at the end", IntegerText(game_.ListBoxInputArchiv.Count()) + " patterns");
  row("seconds", FixedText(seconds_, 1));
  if (!options_.outputFile.empty()) row("network file", options_.outputFile);
  if (!options_.csvFile.empty()) row("curve (CSV)", options_.csvFile);
  if (!options_.svgFile.empty()) row("curve (SVG)", options_.svgFile);
  return text;
}
