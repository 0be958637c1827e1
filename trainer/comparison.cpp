// The comparison of runs: each run's result file, the runs grouped by configuration, and the
// comparison's table (CSV and aligned text) and chart. A sweep compares the runs it just made;
// `compare` reads the same figures back from the result files of one or more output directories.
#include "trainer/comparison.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <span>

#include "netfile/replace_file.h"
#include "network/numbers.h"
#include "trainer/chart.h"
#include "trainer/csv.h"
#include "trainer/curve.h"
#include "trainer/interrupt.h"
#include "trainer/texts.h"

using chart::AppendFixed;
using chart::AppendInteger;

namespace {

// The settings that tell the rows apart, for the legend and the table: the network and the
// switches that are on, and the lengths where they differ between rows.
std::string RowLabel(const ComparisonRow& row, bool lengthsDiffer) {
  const RunSettings& s = row.settings;
  std::string label = s.loadFile.empty() ? s.shape : row.networkShape + " from " + s.loadFile;
  if (s.coach) label += ", coach";
  if (s.gravity) label += ", gravity";
  if (s.slowdown) label += ", slowdown";
  if (s.pingpong) label += ", pingpong";
  if (const std::string teacher = TeacherText(s.teacher); !teacher.empty()) label += ", " + teacher;
  if (const std::string way = WayText(s.learnFrom, s.ways, true); !way.empty()) label += ", " + way;
  if (const std::string learning = LearningText(s.learning, true); !learning.empty()) label += ", " + learning;
  if (lengthsDiffer) {
    label += s.returns > 0 ? ", " + std::to_string(s.returns) + " returns" : ", " + std::to_string(s.ticks) + " ticks";
    label += s.block == AutomaticBlock ? ", block chosen" : ", block " + std::to_string(s.block);
  }
  return label;
}

bool LengthsDiffer(const std::vector<ComparisonRow>& rows) {
  for (const ComparisonRow& row : rows) {
    const RunSettings& a = row.settings;
    const RunSettings& b = rows.front().settings;
    if (a.ticks != b.ticks || a.returns != b.returns || a.block != b.block) return true;
  }
  return false;
}

}  // namespace

// ---- A run's result ------------------------------------------------------------------------------------

std::optional<double> RunResult::NetworkRate() const { return ReturnRate(networkReturns, networkMissed); }
std::optional<double> RunResult::OpponentRate() const { return ReturnRate(opponentReturns, opponentMissed); }
std::optional<double> RunResult::NetworkOwnRate() const { return ReturnRate(networkOwnReturns, networkOwnMissed); }

std::optional<double> RunResult::PlayAgreement() const {
  return ::PlayAgreement(CurveBlock{.networkApproachTicks = approachTicks, .playAgreements = playAgreements});
}

std::optional<double> RunResult::MeanSquaredError() const {
  return ::MeanSquaredError(CurveBlock{.learningSteps = secondHalfSteps, .squaredError = squaredError});
}

std::string RunName(const RunSettings& settings, std::uint32_t seed) {
  std::string network =
      settings.loadFile.empty() ? settings.shape : "loaded-" + Utf8FromPath(PathFromUtf8(settings.loadFile).stem());
  for (char& c : network) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
    if (!plain) c = '_';
  }
  const auto onOff = [](bool on) { return on ? std::string("on") : std::string("off"); };
  return network + "_coach-" + onOff(settings.coach) + "_gravity-" + onOff(settings.gravity) + "_slowdown-" +
         onOff(settings.slowdown) + "_pingpong-" + onOff(settings.pingpong) + TeacherNamePart(settings.teacher) +
         WayNamePart(settings.learnFrom, settings.ways) + LearningNamePart(settings.learning) + "_seed-" +
         IntegerText(seed);
}

RunResult ResultOf(const Trainer& trainer, const RunSettings& settings, std::uint32_t seed, int configuration) {
  const GameStatistics& start = trainer.Halfway();
  const GameStatistics& end = trainer.Statistics();
  RunResult result;
  result.settings = settings;
  result.seed = seed;
  result.configuration = configuration;
  result.networkShape = trainer.Shape();
  result.ticks = end.Ticks;
  result.learningSteps = end.LearningSteps;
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
    if (const std::optional<CurveBlock> block = trainer.Milestone(Milestones[m])) {
      result.reached[m] = RunResult::Reached{block->endTick, block->firstRally + block->rallies - 1};
    }
  }
  result.curve = trainer.Curve().Blocks();
  result.curveBlock = trainer.Curve().BlockRallies();
  const CurveBlock drift = trainer.SecondHalfDrift();
  result.approachTicks = drift.networkApproachTicks;
  result.playAgreements = drift.playAgreements;
  result.secondHalfSteps = drift.learningSteps;
  result.squaredError = drift.squaredError;
  result.archiveAgreement = drift.archiveAgreement;
  return result;
}

namespace {

void AppendSwitch(std::string& text, bool on) { text += on ? "on" : "off"; }
// A learning setting asked for, as its column writes it: empty where the run took the network's own.
void AppendSetting(std::string& text, const LearningSettingInfo& info, const LearningChoice& choice) {
  if (choice.Has(info.setting)) text += SettingText(info, choice.values);
}

// And read back so: empty for the network's own.
void ReadSetting(const CsvField& field, const LearningSettingInfo& info, LearningChoice& choice) {
  if (field.Text().empty()) return choice.Unset(info.setting);
  LearningChoice read = choice;
  if (ReadSetting(info, field.Text(), read.values) == SettingRead::NotAValue) {
    throw field.Error(std::string("is not ") + (info.IsNumber() ? "a number" : info.allowed));
  }
  choice.Set(info.setting, info.get(read.values));
}

// One column per learning setting of the table, in its order, for rows whose choice `of` gives.
template <typename Row, typename ChoiceOf>
std::vector<CsvColumn<Row>> LearningColumns(ChoiceOf of, bool readBack) {
  std::vector<CsvColumn<Row>> columns;
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    CsvColumn<Row> column{info.column,
                          [&info, of](std::string& t, const Row& row) { AppendSetting(t, info, of(row)); }};
    if constexpr (!std::is_const_v<std::remove_reference_t<decltype(of(std::declval<Row&>()))>>) {
      // Results written before a setting could be chosen have no column for it: the network's own.
      if (readBack) column.read = [&info, of](const CsvField& f, Row& row) { ReadSetting(f, info, of(row)); };
      column.optional = true;
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// The way a run learnt from and one column per setting of the ways' table, for rows whose settings
// `of` gives: a setting of another way's empty. Results written before the ways have none of them:
// imitation.
template <typename Row, typename SettingsOf>
std::vector<CsvColumn<Row>> WayColumns(SettingsOf of) {
  constexpr bool readBack = !std::is_const_v<std::remove_reference_t<decltype(of(std::declval<Row&>()))>>;
  std::vector<CsvColumn<Row>> columns;
  CsvColumn<Row> way{"learn_from", [of](std::string& t, const Row& row) { t += LearningWayText(of(row).learnFrom); }};
  if constexpr (readBack) {
    way.read = [of](const CsvField& f, Row& row) {
      const std::optional<LearningWay> read = ReadLearningWay(f.Text());
      if (!read) throw f.Error("is not teacher, successes, evolution or none");
      of(row).learnFrom = *read;
    };
    way.optional = true;
  }
  columns.push_back(std::move(way));
  for (const WaySettingInfo& info : WaySettingTable()) {
    CsvColumn<Row> column{info.column, [&info, of](std::string& t, const Row& row) {
                            if (of(row).learnFrom == info.way) t += WaySettingText(info, of(row).ways);
                          }};
    if constexpr (readBack) {
      column.read = [&info, of](const CsvField& f, Row& row) {
        if (f.Text().empty()) return;
        const double value = f.Decimal();
        if (!WaySettingProblem(info, value).empty()) throw f.Error("is not " + std::string(info.allowed));
        info.set(of(row).ways, value);
      };
      column.optional = true;
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// The column groups one after the other.
template <typename Row>
std::vector<CsvColumn<Row>> Spliced(std::initializer_list<std::vector<CsvColumn<Row>>> groups) {
  std::vector<CsvColumn<Row>> columns;
  for (const std::vector<CsvColumn<Row>>& group : groups) columns.insert(columns.end(), group.begin(), group.end());
  return columns;
}

// A count that may be missing, as its column writes it: empty for none.
void AppendOptional(std::string& text, std::optional<double> value, int decimals) {
  if (value) AppendFixed(text, *value, decimals);
}

// Per share of Milestones, the tick and the rally at which a run first reached it: empty for
// none, and in results written before them.
std::vector<CsvColumn<RunResult>> MilestoneColumns() {
  static const char* const names[][2] = {{"tick_at_50_percent", "rally_at_50_percent"},
                                         {"tick_at_90_percent", "rally_at_90_percent"}};
  static_assert(std::size(names) == std::size(Milestones));
  std::vector<CsvColumn<RunResult>> columns;
  for (std::size_t m = 0; m < std::size(Milestones); ++m) {
    for (const bool tick : {true, false}) {
      columns.push_back({names[m][tick ? 0 : 1],
                         [m, tick](std::string& t, const RunResult& r) {
                           if (r.reached[m]) AppendInteger(t, tick ? r.reached[m]->tick : r.reached[m]->rally);
                         },
                         [m, tick](const CsvField& f, RunResult& r) {
                           if (f.Text().empty()) return;
                           RunResult::Reached& reached = r.reached[m] ? *r.reached[m] : r.reached[m].emplace();
                           (tick ? reached.tick : reached.rally) = f.Integer();
                         },
                         true});
    }
  }
  return columns;
}

// The result file's columns, each written from a run's result and read back into one.
using ResultColumn = CsvColumn<RunResult>;
const std::vector<ResultColumn>& ResultColumns() {
  static const std::vector<ResultColumn> columns = Spliced<RunResult>(
      {{
           {"shape", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.settings.shape); },
            [](const CsvField& f, RunResult& r) { r.settings.shape = f.Text(); }},
           {"load", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.settings.loadFile); },
            [](const CsvField& f, RunResult& r) { r.settings.loadFile = f.Text(); }},
           {"coach", [](std::string& t, const RunResult& r) { AppendSwitch(t, r.settings.coach); },
            [](const CsvField& f, RunResult& r) { r.settings.coach = f.Switch(); }},
           {"gravity", [](std::string& t, const RunResult& r) { AppendSwitch(t, r.settings.gravity); },
            [](const CsvField& f, RunResult& r) { r.settings.gravity = f.Switch(); }},
           {"slowdown", [](std::string& t, const RunResult& r) { AppendSwitch(t, r.settings.slowdown); },
            [](const CsvField& f, RunResult& r) { r.settings.slowdown = f.Switch(); }},
           {"pingpong", [](std::string& t, const RunResult& r) { AppendSwitch(t, r.settings.pingpong); },
            [](const CsvField& f, RunResult& r) { r.settings.pingpong = f.Switch(); }},
       },
       LearningColumns<RunResult>(
           [](auto& r) -> auto& { return r.settings.learning; }, true),
       {
           // The teacher's manner; results written before it could be chosen had the perfect rule's.
           {"teacher_delay", [](std::string& t, const RunResult& r) { AppendInteger(t, r.settings.teacher.delay); },
            [](const CsvField& f, RunResult& r) {
              r.settings.teacher.delay =
                  static_cast<int>(std::clamp<std::int64_t>(f.Integer(), -1, MaxTeacherDelay + 1));
            },
            true},
           {"teacher_noise", [](std::string& t, const RunResult& r) { t += FloatToExactText(r.settings.teacher.noise); },
            [](const CsvField& f, RunResult& r) { r.settings.teacher.noise = f.Decimal(); }, true},
       },
       WayColumns<RunResult>([](auto& r) -> auto& { return r.settings; }),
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
              r.curveBlock = f.Integer();
              if (r.curveBlock < 1) throw f.Error("is not a block of at least 1 rally");
            },
            true},
           {"seed", [](std::string& t, const RunResult& r) { AppendInteger(t, r.seed); },
            [](const CsvField& f, RunResult& r) {
              const std::int64_t seed = f.Integer();
              if (seed < 0 || seed > 0xFFFFFFFF) throw f.Error("is out of range");
              r.seed = static_cast<std::uint32_t>(seed);
            }},
           {"configuration", [](std::string& t, const RunResult& r) { AppendInteger(t, r.configuration); },
            [](const CsvField& f, RunResult& r) {
              r.configuration = static_cast<int>(std::clamp<std::int64_t>(f.Integer(), 0, 1 << 30));
            }},
           {"network_shape", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.networkShape); },
            [](const CsvField& f, RunResult& r) { r.networkShape = f.Text(); }},
           {"ticks", [](std::string& t, const RunResult& r) { AppendInteger(t, r.ticks); },
            [](const CsvField& f, RunResult& r) { r.ticks = f.Integer(); }},
           {"learning_steps", [](std::string& t, const RunResult& r) { AppendInteger(t, r.learningSteps); },
            [](const CsvField& f, RunResult& r) { r.learningSteps = f.Integer(); }},
           {"seconds", [](std::string& t, const RunResult& r) { AppendFixed(t, r.seconds, 3); },
            [](const CsvField& f, RunResult& r) { r.seconds = f.Decimal(); }},
           {"network_returns_second_half",
            [](std::string& t, const RunResult& r) { AppendInteger(t, r.networkReturns); },
            [](const CsvField& f, RunResult& r) { r.networkReturns = f.Integer(); }},
           {"network_missed_second_half", [](std::string& t, const RunResult& r) { AppendInteger(t, r.networkMissed); },
            [](const CsvField& f, RunResult& r) { r.networkMissed = f.Integer(); }},
           {"opponent_returns_second_half",
            [](std::string& t, const RunResult& r) { AppendInteger(t, r.opponentReturns); },
            [](const CsvField& f, RunResult& r) { r.opponentReturns = f.Integer(); }},
           {"opponent_missed_second_half",
            [](std::string& t, const RunResult& r) { AppendInteger(t, r.opponentMissed); },
            [](const CsvField& f, RunResult& r) { r.opponentMissed = f.Integer(); }},
           // The drift; results written before it was measured have none.
           {"approach_ticks_second_half", [](std::string& t, const RunResult& r) { AppendInteger(t, r.approachTicks); },
            [](const CsvField& f, RunResult& r) { r.approachTicks = f.Integer(); }, true},
           {"play_agreements_second_half",
            [](std::string& t, const RunResult& r) { AppendInteger(t, r.playAgreements); },
            [](const CsvField& f, RunResult& r) { r.playAgreements = f.Integer(); }, true},
           {"learning_steps_second_half",
            [](std::string& t, const RunResult& r) { AppendInteger(t, r.secondHalfSteps); },
            [](const CsvField& f, RunResult& r) { r.secondHalfSteps = f.Integer(); }, true},
           {"squared_error_second_half", [](std::string& t, const RunResult& r) { t += FloatToExactText(r.squaredError); },
            [](const CsvField& f, RunResult& r) { r.squaredError = f.Decimal(); }, true},
           {"archive_agreement_end",  // exactly, so that a comparison read back gives the same means
            [](std::string& t, const RunResult& r) {
              if (r.archiveAgreement) t += FloatToExactText(*r.archiveAgreement);
            },
            [](const CsvField& f, RunResult& r) {
              if (!f.Text().empty()) r.archiveAgreement = f.Decimal();
            },
            true},
           // Results written before the ways to learn: the network played every approach on its own.
           {"network_own_returns_second_half",
            [](std::string& t, const RunResult& r) { AppendInteger(t, r.networkOwnReturns); },
            [](const CsvField& f, RunResult& r) { r.networkOwnReturns = f.Integer(); }, true},
           {"network_own_missed_second_half",
            [](std::string& t, const RunResult& r) { AppendInteger(t, r.networkOwnMissed); },
            [](const CsvField& f, RunResult& r) { r.networkOwnMissed = f.Integer(); }, true},
           {"judged_ticks", [](std::string& t, const RunResult& r) { AppendInteger(t, r.judgedTicks); },
            [](const CsvField& f, RunResult& r) { r.judgedTicks = f.Integer(); }, true},
       },
       MilestoneColumns()});
  return columns;
}

}  // namespace

std::string RunResultCsv(const RunResult& result) {
  std::string text = CsvHeader<RunResult>(ResultColumns());
  AppendCsvLine<RunResult>(text, ResultColumns(), result);
  return text;
}

RunResult ReadRunResult(const std::string& resultFile, const std::string& curveFile) {
  const std::vector<std::string> lines = FileLines(resultFile);
  if (lines.size() < 2) throw TrainingError(Quoted(resultFile) + " holds no result");
  CsvReader reader(resultFile, lines[0]);
  reader.StartLine(lines[1], 2);
  RunResult result;
  ReadCsvLine<RunResult>(reader, ResultColumns(), result);
  if (!reader.Has("curve_block")) result.curveBlock = result.settings.block;
  if (!reader.Has("network_own_returns_second_half")) {
    result.networkOwnReturns = result.networkReturns;
    result.networkOwnMissed = result.networkMissed;
  }
  if (result.curveBlock < 1) throw reader.FieldError("block", "is not a block of at least 1 rally");
  result.curve = ReadCurveCsv(curveFile);
  return result;
}

std::vector<RunResult> ReadRunResults(const std::vector<std::string>& directories) {
  namespace fs = std::filesystem;
  constexpr std::string_view ResultSuffix = ".result.csv";
  std::vector<RunResult> runs;
  std::map<std::string, std::string> seen;  // each run's name and lengths -> its file
  for (const std::string& directory : directories) {
    std::error_code error;
    if (!fs::is_directory(PathFromUtf8(directory), error))
      throw TrainingError(Quoted(directory) + " is not a directory");
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathFromUtf8(directory), error)) {
      const std::string name = Utf8FromPath(entry.path().filename());
      if (name.size() > ResultSuffix.size() && name.ends_with(ResultSuffix) && name.front() != '.') {
        files.push_back(Utf8FromPath(entry.path()));
      }
    }
    if (error) throw TrainingError("cannot read the directory " + Quoted(directory) + ": " + error.message());
    if (files.empty()) throw TrainingError(Quoted(directory) + " holds no run (no *.result.csv file)");
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      const std::string base = file.substr(0, file.size() - ResultSuffix.size());
      RunResult run = ReadRunResult(file, base + ".curve.csv");
      const RunSettings& s = run.settings;
      const std::string key = RunName(s, run.seed) + "/" + std::to_string(s.ticks) + "/" + std::to_string(s.returns) +
                              "/" + std::to_string(s.block);
      const auto [place, inserted] = seen.emplace(key, file);
      if (!inserted) throw TrainingError("the same run is in " + Quoted(place->second) + " and " + Quoted(file));
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

// ---- The comparison ------------------------------------------------------------------------------------

namespace {

// The rows in a stable order of their keys, one key per row.
template <typename Key>
void SortRows(std::vector<ComparisonRow>& rows, const std::vector<Key>& keys) {
  std::vector<std::size_t> index(rows.size());
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
  std::stable_sort(index.begin(), index.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<ComparisonRow> sorted;
  for (const std::size_t i : index) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

// A configuration's settings in the order a sweep multiplies them (Sweep's constructor): the
// network outermost, the ways' settings innermost, then the lengths; each value as a text.
std::vector<std::string> SettingsInSweepOrder(const RunSettings& s) {
  std::vector<std::string> values{s.loadFile.empty() ? "shape " + s.shape : "load " + s.loadFile,
                                  s.coach ? "on" : "off",
                                  s.gravity ? "on" : "off",
                                  s.slowdown ? "on" : "off",
                                  s.pingpong ? "on" : "off",
                                  std::to_string(s.teacher.delay),
                                  FloatToExactText(s.teacher.noise)};
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    values.push_back(s.learning.Has(info.setting) ? SettingText(info, s.learning.values) : "");
  }
  values.emplace_back(LearningWayText(s.learnFrom));
  for (const WaySettingInfo& info : WaySettingTable()) {
    values.push_back(s.learnFrom == info.way ? WaySettingText(info, s.ways) : "");
  }
  for (const std::int64_t length : {s.ticks, s.returns, s.block}) values.push_back(std::to_string(length));
  return values;
}

// Orders the rows as one sweep of all their settings would: by each setting in the sweep's order,
// its values in the order they first come in `rows`. Rows of one sweep keep its order (a sweep
// multiplies its values in the order given); rows of several sweeps are grouped by the network
// first, as a sweep groups them, instead of interleaved by their numbers in their own sweeps.
void SweepOrder(std::vector<ComparisonRow>& rows) {
  std::vector<std::vector<std::string>> values;
  for (const ComparisonRow& row : rows) values.push_back(SettingsInSweepOrder(row.settings));
  std::vector<std::vector<std::size_t>> keys(rows.size());
  const std::size_t settings = values.empty() ? 0 : values.front().size();
  for (std::size_t setting = 0; setting < settings; ++setting) {
    std::map<std::string, std::size_t> rank;  // each value's place by its first row
    for (std::size_t r = 0; r < rows.size(); ++r) {
      keys[r].push_back(rank.emplace(values[r][setting], rank.size()).first->second);
    }
  }
  SortRows(rows, keys);
}

}  // namespace

std::vector<ComparisonRow> CompareRuns(const std::vector<RunResult>& runs) {
  std::vector<ComparisonRow> rows;
  std::vector<int> order;  // each row's smallest configuration number
  for (const RunResult& run : runs) {
    auto row =
        std::find_if(rows.begin(), rows.end(), [&run](const ComparisonRow& r) { return r.settings == run.settings; });
    if (row == rows.end()) {
      ComparisonRow added;
      added.settings = run.settings;
      added.networkShape = run.networkShape;
      rows.push_back(std::move(added));
      order.push_back(run.configuration);
      row = rows.end() - 1;
    }
    order[static_cast<std::size_t>(row - rows.begin())] =
        std::min(order[static_cast<std::size_t>(row - rows.begin())], run.configuration);
    row->runs.push_back(&run);
  }
  // The sweep's order of configurations; then, for rows from several sweeps, the order a sweep of
  // them all would have (SweepOrder).
  SortRows(rows, order);
  SweepOrder(rows);

  for (ComparisonRow& row : rows) {
    std::sort(row.runs.begin(), row.runs.end(),
              [](const RunResult* a, const RunResult* b) { return a->seed < b->seed; });
    double networkSum = 0.0, opponentSum = 0.0, ownSum = 0.0, steps = 0.0, speed = 0.0;
    int networkCount = 0, opponentCount = 0, ownCount = 0;
    // A mean over the seeds that have the figure.
    struct Mean {
      double sum = 0.0;
      int count = 0;
      void Add(std::optional<double> value) {
        if (value) sum += *value, ++count;
      }
      std::optional<double> Value() const { return count > 0 ? std::optional(sum / count) : std::nullopt; }
    } play, archive, error;
    for (const RunResult* run : row.runs) {
      row.seeds.push_back(run->seed);
      if (const auto rate = run->NetworkRate()) {
        networkSum += *rate;
        ++networkCount;
        row.networkMin = row.networkMin ? std::min(*row.networkMin, *rate) : *rate;
        row.networkMax = row.networkMax ? std::max(*row.networkMax, *rate) : *rate;
      }
      if (const auto rate = run->OpponentRate()) {
        opponentSum += *rate;
        ++opponentCount;
      }
      if (const auto rate = run->NetworkOwnRate()) {
        ownSum += *rate;
        ++ownCount;
        row.ownMin = row.ownMin ? std::min(*row.ownMin, *rate) : *rate;
        row.ownMax = row.ownMax ? std::max(*row.ownMax, *rate) : *rate;
      }
      for (std::size_t m = 0; m < std::size(Milestones); ++m) {
        if (!run->reached[m]) continue;
        ComparisonRow::Reached& reached = row.reached[m];
        ++reached.seeds;
        reached.tick += static_cast<double>(run->reached[m]->tick);
        reached.rally += static_cast<double>(run->reached[m]->rally);
      }
      row.block = std::max(row.block, run->curveBlock);
      play.Add(run->PlayAgreement());
      archive.Add(run->archiveAgreement);
      error.Add(run->MeanSquaredError());
      steps += static_cast<double>(run->learningSteps);
      speed += run->seconds > 0.0 ? static_cast<double>(run->ticks) / run->seconds : 0.0;
    }
    if (networkCount > 0) row.networkMean = networkSum / networkCount;
    if (opponentCount > 0) row.opponentMean = opponentSum / opponentCount;
    row.playAgreementMean = play.Value();
    row.archiveAgreementMean = archive.Value();
    row.meanSquaredErrorMean = error.Value();
    if (ownCount > 0) row.ownMean = ownSum / ownCount;
    for (ComparisonRow::Reached& reached : row.reached) {
      if (reached.seeds == 0) continue;
      reached.tick /= reached.seeds;
      reached.rally /= reached.seeds;
    }
    row.learningSteps = steps / static_cast<double>(row.runs.size());
    row.ticksPerSecond = speed / static_cast<double>(row.runs.size());
  }
  return rows;
}

std::string SeedsText(const std::vector<std::uint32_t>& seeds) {
  std::string text;
  for (std::size_t i = 0; i < seeds.size();) {
    std::size_t j = i;
    while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
    if (!text.empty()) text += ' ';
    AppendInteger(text, seeds[i]);
    if (j > i) {
      text += '-';
      AppendInteger(text, seeds[j]);
    }
    i = j + 1;
  }
  return text;
}

namespace {

// A line of the comparison CSV: the row and its label.
struct ComparisonLine {
  const ComparisonRow& row;
  std::string label;
};

using ComparisonColumn = CsvColumn<ComparisonLine>;

// Per share of Milestones: how many seeds reached it, and the mean tick and rally of those (empty
// when none did).
std::vector<ComparisonColumn> ReachedColumns() {
  static const char* const names[][3] = {
      {"seeds_at_50_percent", "tick_at_50_percent_mean", "rally_at_50_percent_mean"},
      {"seeds_at_90_percent", "tick_at_90_percent_mean", "rally_at_90_percent_mean"}};
  static_assert(std::size(names) == std::size(Milestones));
  std::vector<ComparisonColumn> columns;
  for (std::size_t m = 0; m < std::size(Milestones); ++m) {
    const auto mean = [m](const ComparisonLine& l, double ComparisonRow::Reached::*field) -> std::optional<double> {
      const ComparisonRow::Reached& reached = l.row.reached[m];
      if (reached.seeds == 0) return std::nullopt;
      return reached.*field;
    };
    columns.push_back(
        {names[m][0], [m](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.reached[m].seeds); }});
    columns.push_back({names[m][1], [mean](std::string& t, const ComparisonLine& l) {
                         AppendOptional(t, mean(l, &ComparisonRow::Reached::tick), 0);
                       }});
    columns.push_back({names[m][2], [mean](std::string& t, const ComparisonLine& l) {
                         AppendOptional(t, mean(l, &ComparisonRow::Reached::rally), 0);
                       }});
  }
  return columns;
}
const std::vector<ComparisonColumn>& ComparisonColumns() {
  static const std::vector<ComparisonColumn> columns = Spliced<ComparisonLine>(
      {{
           {"configuration", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.label); }},
           {"shape", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.row.networkShape); }},
           {"load", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.row.settings.loadFile); }},
           {"coach", [](std::string& t, const ComparisonLine& l) { AppendSwitch(t, l.row.settings.coach); }},
           {"gravity", [](std::string& t, const ComparisonLine& l) { AppendSwitch(t, l.row.settings.gravity); }},
           {"slowdown", [](std::string& t, const ComparisonLine& l) { AppendSwitch(t, l.row.settings.slowdown); }},
           {"pingpong", [](std::string& t, const ComparisonLine& l) { AppendSwitch(t, l.row.settings.pingpong); }},
       },
       LearningColumns<ComparisonLine>(
           [](const ComparisonLine& l) -> const LearningChoice& { return l.row.settings.learning; }, false),
       {
           {"teacher_delay",
            [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.settings.teacher.delay); }},
           {"teacher_noise",
            [](std::string& t, const ComparisonLine& l) { t += FloatToExactText(l.row.settings.teacher.noise); }},
       },
       WayColumns<ComparisonLine>([](const ComparisonLine& l) -> const RunSettings& { return l.row.settings; }),
       {
           {"ticks", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.settings.ticks); }},
           {"returns", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.settings.returns); }},
           {"block", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.block); }},
           {"seeds", [](std::string& t, const ComparisonLine& l) { t += SeedsText(l.row.seeds); }},
           {"runs", [](std::string& t,
                       const ComparisonLine& l) { AppendInteger(t, static_cast<std::int64_t>(l.row.runs.size())); }},
           {"network_rate_mean", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMean); }},
           {"network_rate_min", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMin); }},
           {"network_rate_max", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMax); }},
           {"opponent_rate_mean", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.opponentMean); }},
           {"play_agreement_mean",
            [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.playAgreementMean); }},
           {"archive_agreement_mean",
            [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.archiveAgreementMean); }},
           {"mean_squared_error_mean",
            [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.meanSquaredErrorMean); }},
           {"network_own_rate_mean", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.ownMean); }},
           {"network_own_rate_min", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.ownMin); }},
           {"network_own_rate_max", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.ownMax); }},
       },
       ReachedColumns(),
       {
           // The speed last, as it differs from machine to machine.
           {"learning_steps",
            [](std::string& t, const ComparisonLine& l) { AppendInteger(t, std::llround(l.row.learningSteps)); }},
           {"ticks_per_second",
            [](std::string& t, const ComparisonLine& l) { AppendInteger(t, std::llround(l.row.ticksPerSecond)); }},
       }});
  return columns;
}

}  // namespace

std::string ComparisonCsv(const std::vector<ComparisonRow>& rows) {
  std::string text = CsvHeader<ComparisonLine>(ComparisonColumns());
  const bool lengthsDiffer = LengthsDiffer(rows);
  for (const ComparisonRow& row : rows) {
    AppendCsvLine<ComparisonLine>(text, ComparisonColumns(), {row, RowLabel(row, lengthsDiffer)});
  }
  return text;
}

std::string ComparisonTable(const std::vector<ComparisonRow>& rows) {
  const bool lengthsDiffer = LengthsDiffer(rows);
  std::vector<std::vector<std::string>> cells = {{"configuration", "seeds", "network, 2nd half", "(lowest-highest)",
                                                  "opponent", "in play", "archive", "MSE", "learning steps",
                                                  "ticks/s"}};
  for (const ComparisonRow& row : rows) {
    std::string range = "-";
    if (row.networkMin) {
      range = "(";
      AppendFixed(range, *row.networkMin * 100.0, 1);
      range += "-";
      AppendFixed(range, *row.networkMax * 100.0, 1);
      range += " %)";
    }
    cells.push_back(
        {RowLabel(row, lengthsDiffer), SeedsText(row.seeds), PercentText(row.networkMean), range,
         PercentText(row.opponentMean), PercentText(row.playAgreementMean), PercentText(row.archiveAgreementMean),
         row.meanSquaredErrorMean ? FixedText(*row.meanSquaredErrorMean, 4) : "-",
         std::to_string(std::llround(row.learningSteps)), std::to_string(std::llround(row.ticksPerSecond))});
  }
  // Column widths in characters (UTF-8 continuation bytes take no room).
  const auto width = [](const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> widths(cells.front().size(), 0);
  for (const auto& line : cells) {
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], width(line[c]));
  }
  std::string text;
  for (const auto& line : cells) {
    std::string out;
    for (std::size_t c = 0; c < line.size(); ++c) {
      const std::size_t pad = widths[c] - width(line[c]);
      const bool right = c >= 4;  // the counts line up on the right
      if (right) out.append(pad, ' ');
      out += line[c];
      if (!right && c + 1 < line.size()) out.append(pad, ' ');
      if (c + 1 < line.size()) out += "  ";
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    text += out + "\n";
  }
  return text;
}

namespace {

constexpr const char* Colours[] = {"#c0208f", "#1f6fb4", "#2e8b3a", "#e07b00",
                                   "#7b4fb0", "#0f9aa8", "#8c564b", "#555555"};

// Per point of a configuration's curve: its tick, and the mean, lowest and highest of the
// network's return rate over the seeds at that tick.
struct BandPoint {
  double tick;
  double mean, low, high;
};

// A configuration's points, and whether a seed played further than the band goes.
struct Band {
  std::vector<BandPoint> points;
  bool cut = false;
};

// Each run's curve as the chart draws it: its full blocks merged to the row's block, and where
// that block holds few rallies, the running rate over them. A run whose block does not divide
// the row's is left out: only a file edited by hand can hold one.
std::vector<std::vector<CurveBlock>> ChartCurves(const ComparisonRow& row) {
  std::vector<std::vector<CurveBlock>> curves;
  for (const RunResult* run : row.runs) {
    if (run->curveBlock < 1 || row.block % run->curveBlock != 0) continue;
    const std::vector<CurveBlock> merged = MergedBlocks(run->curve, run->curveBlock, row.block / run->curveBlock);
    curves.push_back(RunningBlocks(merged, RunningBlockCount(row.block)));
  }
  return curves;
}

// The seeds compared tick by tick: at each tick where a seed's block ends, each seed's rate in the
// block it was playing then. Its seeds' rallies may differ many times over in length, so their
// n-th blocks can lie far apart in the run: a mean of those would stand for no moment of it, and
// where only some seeds reach a block, those with the shorter rallies (the ones whose network
// missed more) would pull it down. As far as every seed played: to the earliest last block's end.
Band BandOf(const ComparisonRow& row, std::optional<double> (*rateOf)(const CurveBlock&)) {
  const std::vector<std::vector<CurveBlock>> curves = ChartCurves(row);
  Band band;
  if (curves.empty()) return band;
  std::int64_t end = std::numeric_limits<std::int64_t>::max();
  for (const std::vector<CurveBlock>& curve : curves) end = std::min(end, curve.empty() ? -1 : curve.back().endTick);
  std::vector<std::int64_t> ticks;
  for (const std::vector<CurveBlock>& curve : curves) {
    for (const CurveBlock& block : curve) {
      if (block.endTick <= end) ticks.push_back(block.endTick);
      band.cut = band.cut || block.endTick > end;
    }
  }
  std::sort(ticks.begin(), ticks.end());
  ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
  std::vector<std::size_t> playing(curves.size(), 0);  // each seed's block at the tick
  for (const std::int64_t tick : ticks) {
    double sum = 0.0, low = 2.0, high = -1.0;
    int count = 0;
    for (std::size_t c = 0; c < curves.size(); ++c) {
      while (curves[c][playing[c]].endTick < tick) ++playing[c];
      const std::optional<double> rate = rateOf(curves[c][playing[c]]);
      if (!rate) continue;
      sum += *rate;
      ++count;
      low = std::min(low, *rate);
      high = std::max(high, *rate);
    }
    if (count > 0) band.points.push_back({static_cast<double>(tick), sum / count, low, high});
  }
  return band;
}

// "x,y" of a point, for a polyline's or a polygon's points.
void AppendPoint(std::string& points, const chart::Frame& frame, double tick, double rate) {
  points += points.empty() ? "" : " ";
  AppendFixed(points, frame.X(tick), 1);
  points += ',';
  AppendFixed(points, frame.Y(rate), 1);
}

// One configuration: the band and the mean in the row's dash ("" for solid); a single point as a
// dot with a bar from the lowest to the highest seed.
void AppendRow(std::string& svg, const chart::Frame& frame, const std::vector<BandPoint>& band, std::string_view colour,
               std::string_view dash) {
  if (band.size() == 1) {
    const BandPoint& point = band.front();
    const double x = frame.X(point.tick);
    chart::AppendLine(svg, x, frame.Y(point.low), x, frame.Y(point.high), colour);
    chart::AppendLine(svg, x - 4, frame.Y(point.low), x + 4, frame.Y(point.low), colour);
    chart::AppendLine(svg, x - 4, frame.Y(point.high), x + 4, frame.Y(point.high), colour);
    chart::AppendMarker(svg, x, frame.Y(point.mean), colour, chart::Marker::Large);
    return;
  }
  std::string outline;
  for (const BandPoint& point : band) AppendPoint(outline, frame, point.tick, point.high);
  for (auto point = band.rbegin(); point != band.rend(); ++point) AppendPoint(outline, frame, point->tick, point->low);
  svg += "<polygon fill=\"";
  svg += colour;
  svg += "\" fill-opacity=\"0.15\" stroke=\"none\" points=\"" + outline + "\"/>\n";
  std::string mean;
  for (const BandPoint& point : band) AppendPoint(mean, frame, point.tick, point.mean);
  chart::AppendPolyline(svg, mean, colour, dash);
}

// What the networks learned against how they play, in a panel under the return rates: per
// configuration of `rows` its mean agreement in play over the seeds (its band from the lowest to
// the highest seed) and, dashed, its mean agreement with the archive.
void AppendDriftPanel(std::string& svg, const chart::Frame& rates, std::span<const ComparisonRow> rows) {
  const chart::Frame panel = rates.PanelBelow("agreement with the teacher");
  chart::AppendAxes(svg, panel);
  bool any = false;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const char* colour = Colours[r];
    const Band play = BandOf(rows[r], PlayAgreement);
    const Band archive = BandOf(rows[r], [](const CurveBlock& block) { return block.archiveAgreement; });
    if (!play.points.empty()) AppendRow(svg, panel, play.points, colour, "");
    if (archive.points.size() > 1) {
      std::string mean;
      for (const BandPoint& point : archive.points) AppendPoint(mean, panel, point.tick, point.mean);
      chart::AppendPolyline(svg, mean, colour, "6,3");
    }
    any = any || !play.points.empty() || !archive.points.empty();
  }
  const std::string words = any ? "solid: agreement in play (its output against the teacher's rule); dashed: with the "
                                  "archive; each configuration in its colour"
                                : "agreement with the teacher: not measured by these runs";
  chart::AppendText(svg, chart::Width / 2, panel.plotTop - 18, "text-anchor=\"middle\" fill=\"#444\"",
                    chart::FittedText(words, chart::TextRoom, chart::FontSize));
}

// A chart of more configurations than colours is drawn as small multiples: a panel per group of
// rows, one under another, each with its legend, its return rates and its drift on the same span
// of ticks, so that within a panel every configuration has a colour of its own and a solid line.
struct ChartPanel {
  std::size_t first = 0, count = 0;  // its rows
  std::string title;                 // what its rows share; none in a chart of one panel
  double titleTop = 0.0;             // the title's baseline
  double legendTop = 0.0;            // the first legend line's baseline
  int perLine = 3;                   // legend entries a line
  chart::Frame rates;                // the return rates' plot; the drift's lies under it
};

constexpr double LegendLeft = 40, LegendRoom = chart::Width - 2 * LegendLeft, LegendGap = 24, LegendLineHeight = 18;
// The least height of a plot: room for the rate axis's name whatever the legend above it.
constexpr double MinPlotHeight = 300;

// The rows in groups of at most one per colour: split where the outermost setting that differs
// between them (the network, in a sweep of several) changes, a group of more rows than colours
// into equal shares, then neighbouring groups joined while they fit in one.
std::vector<std::pair<std::size_t, std::size_t>> PanelGroups(const std::vector<ComparisonRow>& rows) {
  constexpr std::size_t Room = std::size(Colours);
  if (rows.size() <= Room) return {{0, rows.size()}};
  std::vector<std::vector<std::string>> values;
  for (const ComparisonRow& row : rows) values.push_back(SettingsInSweepOrder(row.settings));
  std::size_t outermost = 0;
  while (outermost + 1 < values.front().size() && std::all_of(values.begin(), values.end(), [&](const auto& v) {
           return v[outermost] == values[0][outermost];
         })) {
    ++outermost;
  }
  std::vector<std::pair<std::size_t, std::size_t>> split;  // first row, row count
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t end = first + 1;
    while (end < rows.size() && values[end][outermost] == values[first][outermost]) ++end;
    const std::size_t count = end - first;
    const std::size_t shares = (count + Room - 1) / Room;
    for (std::size_t share = 0, at = first; share < shares; ++share) {
      const std::size_t size = count / shares + (share < count % shares ? 1 : 0);
      split.emplace_back(at, size);
      at += size;
    }
    first = end;
  }
  std::vector<std::pair<std::size_t, std::size_t>> groups;
  for (const auto& group : split) {
    if (!groups.empty() && groups.back().second + group.second <= Room) {
      groups.back().second += group.second;
    } else {
      groups.push_back(group);
    }
  }
  return groups;
}

// A panel's title: its configurations' numbers and the leading parts their labels share.
std::string PanelTitle(const std::vector<std::string>& labels, std::size_t first, std::size_t count,
                       std::size_t total) {
  const auto parts = [](const std::string& label) {
    std::vector<std::string> split;
    for (std::size_t start = 0;;) {
      const std::size_t comma = label.find(", ", start);
      split.push_back(label.substr(start, comma - start));
      if (comma == std::string::npos) return split;
      start = comma + 2;
    }
  };
  std::vector<std::string> shared = parts(labels[first]);
  for (std::size_t r = first + 1; r < first + count; ++r) {
    const std::vector<std::string> other = parts(labels[r]);
    std::size_t same = 0;
    while (same < shared.size() && same < other.size() && shared[same] == other[same]) ++same;
    shared.resize(same);
  }
  std::string title = "configurations " + std::to_string(first + 1) + "-" + std::to_string(first + count) + " of " +
                      std::to_string(total);
  for (std::size_t i = 0; i < shared.size(); ++i) title += (i == 0 ? ": " : ", ") + shared[i];
  return title;
}

// Where each panel lies, from the first line under the heading down; the chart's height follows.
std::vector<ChartPanel> LayOutPanels(const std::vector<ComparisonRow>& rows, const std::vector<std::string>& labels,
                                     const std::vector<std::string>& legend, const chart::Frame& frame, double top,
                                     double& height) {
  std::vector<ChartPanel> panels;
  const std::vector<std::pair<std::size_t, std::size_t>> groups = PanelGroups(rows);
  double y = top;
  for (const auto& [first, count] : groups) {
    ChartPanel panel;
    panel.first = first;
    panel.count = count;
    if (groups.size() > 1) {
      panel.title = PanelTitle(labels, first, count, rows.size());
      panel.titleTop = y;
      y += LegendLineHeight + 6;
    }
    // Up to three entries a line, fewer when they are long, so that none runs into the next; one
    // too long for a line of its own is cut.
    double widest = 0.0;
    for (std::size_t r = first; r < first + count; ++r) {
      widest = std::max(widest, chart::LegendItemWidth(legend[r]) + LegendGap);
    }
    panel.perLine = widest <= LegendRoom / 3 ? 3 : widest <= LegendRoom / 2 ? 2 : 1;
    const auto lines = static_cast<double>(std::max<std::size_t>(1, (count + panel.perLine - 1) / panel.perLine));
    panel.legendTop = y;
    panel.rates = frame;
    panel.rates.plotTop = y + LegendLineHeight * (lines - 1) + 22;
    panel.rates.plotBottom = std::max(panels.empty() ? chart::PlotBottom : 0.0, panel.rates.plotTop + MinPlotHeight);
    const double driftBottom = panel.rates.PanelBelow("").plotBottom;
    height = driftBottom + 70;
    y = driftBottom + 44 + 40;  // under the drift's axis name
    panels.push_back(std::move(panel));
  }
  return panels;
}

// A panel: its title, its legend, its configurations' curves and its drift.
void AppendPanel(std::string& svg, const ChartPanel& panel, std::span<const ComparisonRow> rows,
                 const std::vector<Band>& bands, const std::vector<std::string>& legend) {
  if (!panel.title.empty()) {
    chart::AppendText(svg, LegendLeft, panel.titleTop, "font-weight=\"bold\"",
                      chart::FittedText(panel.title, LegendRoom / 1.15, chart::FontSize));  // bold is wider
  }
  if (panel.first > 0) chart::AppendAxes(svg, panel.rates);  // the first panel's come with the frame
  AppendDriftPanel(svg, panel.rates, rows);
  bool anyCurve = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<BandPoint>& points = bands[panel.first + i].points;
    if (points.empty()) continue;
    anyCurve = true;
    AppendRow(svg, panel.rates, points, Colours[i], "");
  }
  if (!anyCurve) {
    chart::AppendText(svg, (chart::PlotLeft + chart::PlotRight) / 2, (panel.rates.plotTop + panel.rates.plotBottom) / 2,
                      "text-anchor=\"middle\" fill=\"#444\"", "No full block of rallies: the runs were too short.");
  }
  const auto perLine = static_cast<std::size_t>(panel.perLine);
  const double entryWidth = LegendRoom / static_cast<double>(panel.perLine);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double x = LegendLeft + entryWidth * static_cast<double>(i % perLine);
    const double y = panel.legendTop + LegendLineHeight * static_cast<double>(i / perLine);
    const double room = entryWidth - LegendGap - chart::LegendItemWidth("");
    chart::AppendLegendItem(svg, x, y, Colours[i], "",
                            chart::FittedText(legend[panel.first + i], room, chart::FontSize));
    if (bands[panel.first + i].points.size() == 1)
      chart::AppendMarker(svg, x + 14, y - 4, Colours[i], chart::Marker::Large);
  }
}

}  // namespace

std::string ComparisonSvg(const std::vector<ComparisonRow>& rows) {
  const bool lengthsDiffer = LengthsDiffer(rows);
  // What a point is, in the title when it is the same for every row, else in each legend entry.
  bool samePoints = true;
  for (const ComparisonRow& row : rows)
    samePoints = samePoints && PointText(row.block) == PointText(rows.front().block);
  std::vector<Band> bands;
  bool anyCut = false;
  // Against the ticks played, not the rallies: a network that returns every ball plays far
  // longer rallies, and against rallies its whole curve would sit in a corner.
  chart::Frame frame;
  frame.xLabel = "game ticks played (at each tick, each seed's rate in the block of rallies it was playing)";
  for (const ComparisonRow& row : rows) {
    bands.push_back(BandOf(row, NetworkReturnRate));
    anyCut = anyCut || bands.back().cut;
    const RunSettings& s = row.settings;
    frame.maxX = std::max<std::int64_t>(frame.maxX, s.returns > 0 ? 1 : s.ticks);
    const std::vector<BandPoint>& points = bands.back().points;
    if (!points.empty()) frame.maxX = std::max<std::int64_t>(frame.maxX, std::llround(points.back().tick));
  }
  std::vector<std::string> labels, legend;
  for (const ComparisonRow& row : rows) {
    labels.push_back(RowLabel(row, lengthsDiffer));
    legend.push_back(labels.back() + " (" + (row.seeds.size() == 1 ? "seed " : "seeds ") + SeedsText(row.seeds) +
                     (samePoints ? "" : ", " + PointText(row.block)) + ")");
  }

  std::string title = "ZelkPing comparison: the network's return rate";
  if (!rows.empty() && samePoints) title += " " + PointText(rows.front().block);
  std::string subtitle = "mean over the seeds, band from the lowest to the highest seed";
  if (anyCut) subtitle += ", each as far as all its seeds played";
  if (!rows.empty() && !lengthsDiffer) {
    const RunSettings& s = rows.front().settings;
    subtitle += s.returns > 0 ? "; " + std::to_string(s.returns) + " returns of the opponent"
                              : "; " + std::to_string(s.ticks) + " ticks";
  }
  const chart::Heading heading(title, subtitle);

  double height = chart::Height + chart::PanelHeight;
  const std::vector<ChartPanel> panels = LayOutPanels(rows, labels, legend, frame, heading.LegendTop(), height);
  std::string svg;
  chart::AppendFrame(svg, panels.front().rates, heading, height);
  for (const ChartPanel& panel : panels) {
    AppendPanel(svg, panel, std::span(rows).subspan(panel.first, panel.count), bands, legend);
  }
  svg += "</svg>\n";
  return svg;
}

// ---- zelkping-train compare ----------------------------------------------------------------------

void CompareDirectories(const std::vector<std::string>& directories, const std::string& csvFile,
                        const std::string& svgFile, std::ostream& out) {
  if (!csvFile.empty()) CheckWritable(csvFile, "comparison CSV");
  if (!svgFile.empty()) CheckWritable(svgFile, "comparison SVG");
  if (!csvFile.empty() && csvFile == svgFile) throw TrainingError("--csv and --svg name the same file");
  const std::vector<RunResult> runs = ReadRunResults(directories);
  const std::vector<ComparisonRow> rows = CompareRuns(runs);
  const HeldInterrupts held;  // Ctrl-C ends the program once the files are whole
  if (!csvFile.empty()) ReplaceFile(csvFile, ComparisonCsv(rows));
  if (!svgFile.empty()) ReplaceFile(svgFile, ComparisonSvg(rows));
  out << ComparisonTable(rows) << std::flush;
}
