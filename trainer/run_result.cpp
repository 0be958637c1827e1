// A run's result: gathered from the finished trainer, named, and written to and read back from its
// result file, column by column.
#include "trainer/run_result.h"

#include <algorithm>
#include <cmath>

#include "network/numbers.h"
#include "platform/platform.h"
#include "trainer/chart.h"
#include "trainer/csv.h"
#include "trainer/curve.h"
#include "trainer/settings_columns.h"
#include "trainer/texts.h"

using chart::AppendFixed;
using chart::AppendInteger;

// Each rate is worked out on demand from the counts kept in the result, so a result read back from
// its file gives exactly the figures of the one written; ReturnRate decides what an empty count
// gives.
std::optional<double> RunResult::NetworkRate() const { return ReturnRate(networkReturns, networkMissed); }
std::optional<double> RunResult::OpponentRate() const { return ReturnRate(opponentReturns, opponentMissed); }
std::optional<double> RunResult::NetworkOwnRate() const { return ReturnRate(networkOwnReturns, networkOwnMissed); }

// Builds a CurveBlock holding only the two fields the shared function reads, the others at their
// defaults, so the run's second-half figure is computed the same way as a curve block's.
std::optional<double> RunResult::PlayAgreement() const {
  return ::PlayAgreement(CurveBlock{.networkApproachTicks = approachTicks, .playAgreements = playAgreements});
}

std::optional<double> RunResult::TakenOverShare() const {
  return ::TakenOverShare(CurveBlock{.networkApproachTicks = approachTicks, .takenOverTicks = takenOverTicks});
}

std::optional<double> RunResult::MeanSquaredError() const {
  return ::MeanSquaredError(CurveBlock{.learningSteps = secondHalfSteps, .squaredError = squaredError});
}

// The network part is the shape, or "loaded-" and the load file's stem: "nets/my net.ini" gives
// "loaded-my_net".
std::string RunName(const RunSettings& settings, std::uint32_t seed) {
  std::string network = settings.loadFile.empty() ? settings.game.shape
                                                  : "loaded-" + Utf8FromPath(PathFromUtf8(settings.loadFile).stem());
  // Works byte by byte, so a character of several UTF-8 bytes becomes as many underscores; the
  // shape's text is cut the same way as a file's name.
  for (char& c : network) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
    if (!plain) c = '_';
  }
  std::string name = network;
  // Every switch is appended, even at its default, each as "_option-value", then the teaching, way
  // and learning parts and the seed, so two runs share a name only when all of these match.
  for (const SettingRow<GameStart>& row : GameSwitchTable()) {
    name += "_" + std::string(row.option) + "-" + SettingText(row, settings.game);
  }
  return name + TeachingNamePart(settings.game) + WayNamePart(settings.game.way, settings.game.ways) +
         LearningNamePart(settings.learning) + "_seed-" + IntegerText(seed);
}

RunResult ResultOf(const Trainer& trainer, const RunSettings& settings, std::uint32_t seed, int configuration) {
  // The halfway statistics are subtracted from the final ones, so every "second half" count covers
  // only the ticks after halfway.
  const GameStatistics& start = trainer.Halfway();
  const GameStatistics& end = trainer.Statistics();
  RunResult result;
  result.settings = settings;
  result.seed = seed;
  result.configuration = configuration;
  result.networkShape = trainer.Shape();
  result.ticks = end.Ticks;
  result.learningSteps = end.LearningSteps;
  // Rounded to the millisecond because the seconds column is written with three decimals: 12.34567
  // becomes 12345.67, rounds to 12346, then 12.346. A result read back therefore equals the one
  // written.
  result.seconds = std::round(trainer.Seconds() * 1000.0) / 1000.0;  // as its file keeps it
  const BallCounts second = CountsBetween(start, end);
  result.networkReturns = second.networkReturns;
  result.networkMissed = second.networkMissed;
  result.opponentReturns = second.opponentReturns;
  result.opponentMissed = second.opponentMissed;
  result.networkOwnReturns = end.OwnPlayReturns - start.OwnPlayReturns;
  result.networkOwnMissed = end.OwnPlayMisses - start.OwnPlayMisses;
  result.judgedTicks = end.JudgedTicks;
  for (std::size_t m = 0; m < std::size(Milestones); ++m) {
    // A milestone not reached leaves its entry empty. Otherwise the rally is the last one of the
    // block that reached it: firstRally 41 with 20 rallies gives rally 60.
    if (const std::optional<CurveBlock> block = trainer.Milestone(Milestones[m])) {
      result.reached[m] = RunResult::Reached{block->endTick, block->firstRally + block->rallies - 1};
    }
  }
  result.curve = trainer.Curve().Blocks();
  result.curveBlock = trainer.Curve().BlockRallies();
  const CurveBlock drift = trainer.SecondHalfDrift();
  result.approachTicks = drift.networkApproachTicks;
  result.playAgreements = drift.playAgreements;
  result.takenOverTicks = drift.takenOverTicks;
  result.secondHalfSteps = drift.learningSteps;
  result.squaredError = drift.squaredError;
  result.archiveAgreement = drift.archiveAgreement;
  return result;
}

namespace {

// Per share of Milestones, the tick and the rally at which a run first reached it: empty for
// none, and in results written before them.
std::vector<CsvColumn<RunResult>> MilestoneColumns() {
  // Rows pair with Milestones by position; the static_assert refuses a build where the two counts
  // differ.
  static const char* const names[][2] = {{"tick_at_50_percent", "rally_at_50_percent"},
                                         {"tick_at_90_percent", "rally_at_90_percent"}};
  static_assert(std::size(names) == std::size(Milestones));
  std::vector<CsvColumn<RunResult>> columns;
  for (std::size_t m = 0; m < std::size(Milestones); ++m) {
    for (const bool tick : {true, false}) {
      // Each milestone gives two columns, tick then rally. Both are optional, and both are left
      // empty when the milestone was not reached.
      columns.push_back({names[m][tick ? 0 : 1],
                         [m, tick](std::string& t, const RunResult& r) {
                           if (r.reached[m]) AppendInteger(t, tick ? r.reached[m]->tick : r.reached[m]->rally);
                         },
                         [m, tick](const CsvField& f, RunResult& r) {
                           // An empty field leaves the milestone unreached. Otherwise the tick and
                           // rally columns fill the same Reached, whichever of them is read first.
                           if (f.Text().empty()) return;
                           RunResult::Reached& reached = r.reached[m] ? *r.reached[m] : r.reached[m].emplace();
                           (tick ? reached.tick : reached.rally) = f.Integer();
                         },
                         true});
    }
  }
  return columns;
}

using ResultColumn = CsvColumn<RunResult>;

// A column of one of a result's counts, written and read back as a whole number.
ResultColumn IntegerColumn(std::string_view name, std::int64_t RunResult::*count, bool optional = false) {
  // The pointer to member lets one helper serve every 64-bit count. An optional column missing
  // from an older file leaves the count at 0.
  return {name, [count](std::string& t, const RunResult& r) { AppendInteger(t, r.*count); },
          [count](const CsvField& f, RunResult& r) { r.*count = f.Integer(); }, optional};
}

// The approach ticks the person took over, in the files of runs where the coach took over.
ResultColumn TakenOverColumn() {
  ResultColumn column = IntegerColumn("taken_over_ticks_second_half", &RunResult::takenOverTicks, true);
  // Written only for runs where the coach took over. Reading from other files leaves the count at
  // 0.
  column.needed = [](const RunResult& r) { return r.settings.game.coach && r.settings.game.takeover; };
  return column;
}

// The result file's columns, each written from a run's result and read back into one.
const std::vector<ResultColumn>& ResultColumns() {
  // Built once and shared by writing and reading. The header's order is this list's order: shape
  // and load, the settings columns, the limits, the counts, the drift, then the milestones.
  static const std::vector<ResultColumn> columns = Spliced<RunResult>(
      {{
           {"shape", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.settings.game.shape); },
            [](const CsvField& f, RunResult& r) { r.settings.game.shape = f.Text(); }},
           {"load", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.settings.loadFile); },
            [](const CsvField& f, RunResult& r) { r.settings.loadFile = f.Text(); }},
       },
       SettingsColumns<RunResult>([](auto& r) -> auto& { return r.settings; }),
       {
           {"ticks_limit", [](std::string& t, const RunResult& r) { AppendInteger(t, r.settings.ticks); },
            [](const CsvField& f, RunResult& r) { r.settings.ticks = f.Integer(); }},
           {"returns_limit", [](std::string& t, const RunResult& r) { AppendInteger(t, r.settings.returns); },
            [](const CsvField& f, RunResult& r) { r.settings.returns = f.Integer(); }},
           {"block", [](std::string& t, const RunResult& r) { AppendInteger(t, r.settings.block); },
            [](const CsvField& f, RunResult& r) { r.settings.block = f.Integer(); }},
           // Files written before the runs of a sweep chose their blocks have no such column: the block asked for.
           {"curve_block", [](std::string& t, const RunResult& r) { AppendInteger(t, r.curveBlock); },
            [](const CsvField& f, RunResult& r) {
              // Refused below 1 here. A file without the column gets the block asked for in
              // ReadRunResult, which checks that value too.
              r.curveBlock = f.Integer();
              if (r.curveBlock < 1) throw f.Error("is not a block of at least 1 rally");
            },
            true},
           {"seed", [](std::string& t, const RunResult& r) { AppendInteger(t, r.seed); },
            [](const CsvField& f, RunResult& r) {
              const std::int64_t seed = f.Integer();
              // Read as a signed 64-bit number so that values outside 0 to 0xFFFFFFFF are refused
              // rather than wrapped into the 32-bit seed.
              if (seed < 0 || seed > 0xFFFFFFFF) throw f.Error("is out of range");
              r.seed = static_cast<std::uint32_t>(seed);
            }},
           {"configuration", [](std::string& t, const RunResult& r) { AppendInteger(t, r.configuration); },
            [](const CsvField& f, RunResult& r) {
              // Clamped rather than refused: a negative value reads as 0, and anything above 1 <<
              // 30 reads as 1 << 30.
              r.configuration = static_cast<int>(std::clamp<std::int64_t>(f.Integer(), 0, 1 << 30));
            }},
           {"network_shape", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.networkShape); },
            [](const CsvField& f, RunResult& r) { r.networkShape = f.Text(); }},
           IntegerColumn("ticks", &RunResult::ticks),
           IntegerColumn("learning_steps", &RunResult::learningSteps),
           {"seconds", [](std::string& t, const RunResult& r) { AppendFixed(t, r.seconds, 3); },
            [](const CsvField& f, RunResult& r) { r.seconds = f.Decimal(); }},
           IntegerColumn("network_returns_second_half", &RunResult::networkReturns),
           IntegerColumn("network_missed_second_half", &RunResult::networkMissed),
           IntegerColumn("opponent_returns_second_half", &RunResult::opponentReturns),
           IntegerColumn("opponent_missed_second_half", &RunResult::opponentMissed),
           // The drift; results written before it was measured have none.
           IntegerColumn("approach_ticks_second_half", &RunResult::approachTicks, true),
           IntegerColumn("play_agreements_second_half", &RunResult::playAgreements, true),
           TakenOverColumn(),
           IntegerColumn("learning_steps_second_half", &RunResult::secondHalfSteps, true),
           {"squared_error_second_half",
            [](std::string& t, const RunResult& r) { t += FloatToExactText(r.squaredError); },
            [](const CsvField& f, RunResult& r) { r.squaredError = f.Decimal(); }, true},
           {"archive_agreement_end",  // exactly, so that a comparison read back gives the same means
            [](std::string& t, const RunResult& r) {
              // Left empty when the run has no archive agreement, and only a non-empty field sets
              // it on reading. This keeps "none" apart from any measured value.
              if (r.archiveAgreement) t += FloatToExactText(*r.archiveAgreement);
            },
            [](const CsvField& f, RunResult& r) {
              if (!f.Text().empty()) r.archiveAgreement = f.Decimal();
            },
            true},
           // Results written before the ways to learn: the network played every approach on its own.
           IntegerColumn("network_own_returns_second_half", &RunResult::networkOwnReturns, true),
           IntegerColumn("network_own_missed_second_half", &RunResult::networkOwnMissed, true),
           IntegerColumn("judged_ticks", &RunResult::judgedTicks, true),
       },
       MilestoneColumns()});
  return columns;
}

}  // namespace

std::string RunResultCsv(const RunResult& result) {
  // The columns are chosen against this one result. Header and line are built from the same list,
  // so they always line up.
  const std::vector<ResultColumn> columns = NeededColumns<RunResult>(ResultColumns(), std::span(&result, 1));
  std::string text = CsvHeader<RunResult>(columns);
  AppendCsvLine<RunResult>(text, columns, result);
  return text;
}

RunResult ReadRunResult(const std::string& resultFile, const std::string& curveFile) {
  // Only the header and the first data line are read; any further lines are ignored.
  const std::vector<std::string> lines = FileLines(resultFile);
  if (lines.size() < 2) throw TrainingError(Quoted(resultFile) + " holds no result");
  CsvReader reader(resultFile, lines[0]);
  // 2 is the data line's number in the file, for the reader's error messages.
  reader.StartLine(lines[1], 2);
  RunResult result;
  ReadCsvLine<RunResult>(reader, ResultColumns(), result);
  // Has tells whether the header held the column. Older files get the block asked for, and the
  // own-play counts default to all of the network's second-half counts.
  if (!reader.Has("curve_block")) result.curveBlock = result.settings.block;
  if (!reader.Has("network_own_returns_second_half")) {
    result.networkOwnReturns = result.networkReturns;
    result.networkOwnMissed = result.networkMissed;
  }
  // Checked after the defaults are applied, so an older file whose block asked for is below 1 is
  // refused too, naming the block column.
  if (result.curveBlock < 1) throw reader.FieldError("block", "is not a block of at least 1 rally");
  // The curve comes from its own file, not from the result file.
  result.curve = ReadCurveCsv(curveFile);
  return result;
}
