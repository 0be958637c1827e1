// The comparison of runs: each run's result file, the runs grouped by configuration, and the
// comparison's table (CSV and aligned text) and chart. A sweep compares the runs it just made;
// `compare` reads the same figures back from the result files of one or more output directories.
#include "trainer/comparison.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "netfile/replace_file.h"
#include "trainer/chart.h"
#include "trainer/csv.h"
#include "trainer/curve.h"
#include "trainer/interrupt.h"
#include "trainer/sweep.h"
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
  if (const std::string learning = LearningText(s.learning, true); !learning.empty()) label += ", " + learning;
  if (lengthsDiffer) {
    label += s.returns > 0 ? ", " + std::to_string(s.returns) + " returns" : ", " + std::to_string(s.ticks) + " ticks";
    label += ", block " + std::to_string(s.block);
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
  result.curve = trainer.Curve().Blocks();
  return result;
}

namespace {

void AppendSwitch(std::string& text, bool on) { text += on ? "on" : "off"; }
void AppendSetting(std::string& text, std::optional<double> value) {
  if (value) text += ShortestText(*value);
}
void AppendHiddenError(std::string& text, std::optional<HiddenErrorRule> rule) {
  if (rule) text += HiddenErrorRuleText(*rule);
}

using ResultColumn = CsvColumn<RunResult>;
constexpr ResultColumn ResultColumns[] = {
    {"shape", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.settings.shape); }},
    {"load", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.settings.loadFile); }},
    {"coach", [](std::string& t, const RunResult& r) { AppendSwitch(t, r.settings.coach); }},
    {"gravity", [](std::string& t, const RunResult& r) { AppendSwitch(t, r.settings.gravity); }},
    {"slowdown", [](std::string& t, const RunResult& r) { AppendSwitch(t, r.settings.slowdown); }},
    {"pingpong", [](std::string& t, const RunResult& r) { AppendSwitch(t, r.settings.pingpong); }},
    // The learning's settings asked for; empty: the network's own.
    {"rate", [](std::string& t, const RunResult& r) { AppendSetting(t, r.settings.learning.rate); }},
    {"momentum", [](std::string& t, const RunResult& r) { AppendSetting(t, r.settings.learning.momentum); }},
    {"gain", [](std::string& t, const RunResult& r) { AppendSetting(t, r.settings.learning.gain); }},
    {"hidden_error", [](std::string& t, const RunResult& r) { AppendHiddenError(t, r.settings.learning.hiddenError); }},
    {"ticks_limit", [](std::string& t, const RunResult& r) { AppendInteger(t, r.settings.ticks); }},
    {"returns_limit", [](std::string& t, const RunResult& r) { AppendInteger(t, r.settings.returns); }},
    {"block", [](std::string& t, const RunResult& r) { AppendInteger(t, r.settings.block); }},
    {"seed", [](std::string& t, const RunResult& r) { AppendInteger(t, r.seed); }},
    {"configuration", [](std::string& t, const RunResult& r) { AppendInteger(t, r.configuration); }},
    {"network_shape", [](std::string& t, const RunResult& r) { AppendCsvField(t, r.networkShape); }},
    {"ticks", [](std::string& t, const RunResult& r) { AppendInteger(t, r.ticks); }},
    {"learning_steps", [](std::string& t, const RunResult& r) { AppendInteger(t, r.learningSteps); }},
    {"seconds", [](std::string& t, const RunResult& r) { AppendFixed(t, r.seconds, 3); }},
    {"network_returns_second_half", [](std::string& t, const RunResult& r) { AppendInteger(t, r.networkReturns); }},
    {"network_missed_second_half", [](std::string& t, const RunResult& r) { AppendInteger(t, r.networkMissed); }},
    {"opponent_returns_second_half", [](std::string& t, const RunResult& r) { AppendInteger(t, r.opponentReturns); }},
    {"opponent_missed_second_half", [](std::string& t, const RunResult& r) { AppendInteger(t, r.opponentMissed); }},
};

}  // namespace

std::string RunResultCsv(const RunResult& result) {
  std::string text = CsvHeader<RunResult>(ResultColumns);
  AppendCsvLine<RunResult>(text, ResultColumns, result);
  return text;
}

RunResult ReadRunResult(const std::string& resultFile, const std::string& curveFile) {
  const std::vector<std::string> lines = FileLines(resultFile);
  if (lines.size() < 2) throw TrainingError(Quoted(resultFile) + " holds no result");
  CsvReader reader(resultFile, lines[0]);
  reader.StartLine(lines[1], 2);
  RunResult r;
  RunSettings& s = r.settings;
  s.shape = reader.Text("shape");
  s.loadFile = reader.Text("load");
  s.coach = reader.Switch("coach");
  s.gravity = reader.Switch("gravity");
  s.slowdown = reader.Switch("slowdown");
  s.pingpong = reader.Switch("pingpong");
  s.ticks = reader.Integer("ticks_limit");
  s.returns = reader.Integer("returns_limit");
  s.block = reader.Integer("block");
  const std::int64_t seed = reader.Integer("seed");
  if (seed < 0 || seed > 0xFFFFFFFF) throw reader.Error("holds a seed out of range");
  r.seed = static_cast<std::uint32_t>(seed);
  r.configuration = static_cast<int>(std::clamp<std::int64_t>(reader.Integer("configuration"), 0, 1 << 30));
  r.networkShape = reader.Text("network_shape");
  r.ticks = reader.Integer("ticks");
  r.learningSteps = reader.Integer("learning_steps");
  r.seconds = reader.Decimal("seconds");
  r.networkReturns = reader.Integer("network_returns_second_half");
  r.networkMissed = reader.Integer("network_missed_second_half");
  r.opponentReturns = reader.Integer("opponent_returns_second_half");
  r.opponentMissed = reader.Integer("opponent_missed_second_half");
  // Results written before the learning's settings could be chosen have none: the network's own.
  LearningChoice& learning = s.learning;
  for (auto [column, value] : {std::pair{"rate", &learning.rate}, std::pair{"momentum", &learning.momentum},
                               std::pair{"gain", &learning.gain}}) {
    if (reader.Has(column) && !reader.Text(column).empty()) *value = reader.Decimal(column);
  }
  if (reader.Has("hidden_error") && !reader.Text("hidden_error").empty()) {
    learning.hiddenError = ReadHiddenErrorRule(reader.Text("hidden_error"));
    if (!learning.hiddenError) throw reader.Error("line 2: \"hidden_error\" is not system or textbook");
  }
  r.curve = ReadCurveCsv(curveFile);
  return r;
}

std::vector<RunResult> ReadRunResults(const std::vector<std::string>& directories) {
  namespace fs = std::filesystem;
  constexpr std::string_view ResultSuffix = ".result.csv";
  std::vector<RunResult> runs;
  std::map<std::string, std::string> seen;  // each run's name and lengths -> its file
  for (const std::string& directory : directories) {
    std::error_code error;
    if (!fs::is_directory(PathFromUtf8(directory), error)) throw TrainingError(Quoted(directory) + " is not a directory");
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
      const std::string key = RunName(s, run.seed) + "/" + std::to_string(s.ticks) + "/" +
                              std::to_string(s.returns) + "/" + std::to_string(s.block);
      const auto [place, inserted] = seen.emplace(key, file);
      if (!inserted) throw TrainingError("the same run is in " + Quoted(place->second) + " and " + Quoted(file));
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

// ---- The comparison ------------------------------------------------------------------------------------

std::vector<ComparisonRow> CompareRuns(const std::vector<RunResult>& runs) {
  std::vector<ComparisonRow> rows;
  std::vector<int> order;  // each row's smallest configuration number
  for (const RunResult& run : runs) {
    auto row = std::find_if(rows.begin(), rows.end(), [&run](const ComparisonRow& r) { return r.settings == run.settings; });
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
  // The sweep's order of configurations; rows from different sweeps keep the order they came in.
  std::vector<std::size_t> index(rows.size());
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
  std::stable_sort(index.begin(), index.end(), [&order](std::size_t a, std::size_t b) { return order[a] < order[b]; });
  std::vector<ComparisonRow> sorted;
  for (std::size_t i : index) sorted.push_back(std::move(rows[i]));

  for (ComparisonRow& row : sorted) {
    std::sort(row.runs.begin(), row.runs.end(), [](const RunResult* a, const RunResult* b) { return a->seed < b->seed; });
    double networkSum = 0.0, opponentSum = 0.0, steps = 0.0, speed = 0.0;
    int networkCount = 0, opponentCount = 0;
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
      steps += static_cast<double>(run->learningSteps);
      speed += run->seconds > 0.0 ? static_cast<double>(run->ticks) / run->seconds : 0.0;
    }
    if (networkCount > 0) row.networkMean = networkSum / networkCount;
    if (opponentCount > 0) row.opponentMean = opponentSum / opponentCount;
    row.learningSteps = steps / static_cast<double>(row.runs.size());
    row.ticksPerSecond = speed / static_cast<double>(row.runs.size());
  }
  return sorted;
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
constexpr ComparisonColumn ComparisonColumns[] = {
    {"configuration", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.label); }},
    {"shape", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.row.networkShape); }},
    {"load", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.row.settings.loadFile); }},
    {"coach", [](std::string& t, const ComparisonLine& l) { AppendSwitch(t, l.row.settings.coach); }},
    {"gravity", [](std::string& t, const ComparisonLine& l) { AppendSwitch(t, l.row.settings.gravity); }},
    {"slowdown", [](std::string& t, const ComparisonLine& l) { AppendSwitch(t, l.row.settings.slowdown); }},
    {"pingpong", [](std::string& t, const ComparisonLine& l) { AppendSwitch(t, l.row.settings.pingpong); }},
    // The learning's settings asked for; empty: the networks' own.
    {"rate", [](std::string& t, const ComparisonLine& l) { AppendSetting(t, l.row.settings.learning.rate); }},
    {"momentum", [](std::string& t, const ComparisonLine& l) { AppendSetting(t, l.row.settings.learning.momentum); }},
    {"gain", [](std::string& t, const ComparisonLine& l) { AppendSetting(t, l.row.settings.learning.gain); }},
    {"hidden_error", [](std::string& t, const ComparisonLine& l) { AppendHiddenError(t, l.row.settings.learning.hiddenError); }},
    {"ticks", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.settings.ticks); }},
    {"returns", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.settings.returns); }},
    {"block", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.settings.block); }},
    {"seeds", [](std::string& t, const ComparisonLine& l) { t += SeedsText(l.row.seeds); }},
    {"runs", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, static_cast<std::int64_t>(l.row.runs.size())); }},
    {"network_rate_mean", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMean); }},
    {"network_rate_min", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMin); }},
    {"network_rate_max", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMax); }},
    {"opponent_rate_mean", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.opponentMean); }},
    {"learning_steps", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, std::llround(l.row.learningSteps)); }},
    {"ticks_per_second", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, std::llround(l.row.ticksPerSecond)); }},
};

}  // namespace

std::string ComparisonCsv(const std::vector<ComparisonRow>& rows) {
  std::string text = CsvHeader<ComparisonLine>(ComparisonColumns);
  const bool lengthsDiffer = LengthsDiffer(rows);
  for (const ComparisonRow& row : rows) {
    AppendCsvLine<ComparisonLine>(text, ComparisonColumns, {row, RowLabel(row, lengthsDiffer)});
  }
  return text;
}

std::string ComparisonTable(const std::vector<ComparisonRow>& rows) {
  const bool lengthsDiffer = LengthsDiffer(rows);
  std::vector<std::vector<std::string>> cells = {
      {"configuration", "seeds", "network, 2nd half", "(lowest-highest)", "opponent", "learning steps", "ticks/s"}};
  for (const ComparisonRow& row : rows) {
    std::string range = "-";
    if (row.networkMin) {
      range = "(";
      AppendFixed(range, *row.networkMin * 100.0, 1);
      range += "-";
      AppendFixed(range, *row.networkMax * 100.0, 1);
      range += " %)";
    }
    cells.push_back({RowLabel(row, lengthsDiffer), SeedsText(row.seeds), PercentText(row.networkMean), range,
                     PercentText(row.opponentMean), std::to_string(std::llround(row.learningSteps)),
                     std::to_string(std::llround(row.ticksPerSecond))});
  }
  // Column widths in characters (UTF-8 continuation bytes take no room).
  const auto width = [](const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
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

constexpr char FewerSeedsDash[] = "1.5,3";  // the mean where only some seeds played the block
constexpr const char* Colours[] = {"#c0208f", "#1f6fb4", "#2e8b3a", "#e07b00", "#7b4fb0", "#0f9aa8", "#8c564b", "#555555"};

// Per block of rallies, over the seeds that played it whole: when it ended (the mean of their
// ticks), the mean, lowest and highest of the network's return rate, and how many seeds those are.
struct BandPoint {
  double tick;
  double mean, low, high;
  std::size_t seeds;
};

// As far as any seed went: a block that only some seeds reached is drawn from those seeds, so the
// band narrows to them instead of the curve ending where the shortest seed's curve ends.
std::vector<BandPoint> Band(const ComparisonRow& row) {
  std::vector<BandPoint> points;
  for (std::size_t b = 0;; ++b) {
    double sum = 0.0, low = 2.0, high = -1.0, ticks = 0.0;
    std::size_t reached = 0;
    int count = 0;
    for (const RunResult* run : row.runs) {
      if (b >= run->curve.size() || run->curve[b].rallies != row.settings.block) continue;  // not played whole
      ++reached;
      ticks += static_cast<double>(run->curve[b].endTick);
      const std::optional<double> rate = NetworkReturnRate(run->curve[b]);
      if (!rate) continue;
      sum += *rate;
      ++count;
      low = std::min(low, *rate);
      high = std::max(high, *rate);
    }
    if (reached == 0) break;
    if (count == 0) continue;
    points.push_back({ticks / static_cast<double>(reached), sum / count, low, high, reached});
  }
  return points;
}

}  // namespace

std::string ComparisonSvg(const std::vector<ComparisonRow>& rows) {
  const bool lengthsDiffer = LengthsDiffer(rows);
  std::vector<std::vector<BandPoint>> bands;
  // Against the ticks played, not the rallies: a network that returns every ball plays far
  // longer rallies, and against rallies its whole curve would sit in a corner.
  chart::Frame frame;
  frame.xLabel = "game ticks played (each block of rallies where it ended, the mean over the seeds)";
  for (const ComparisonRow& row : rows) {
    bands.push_back(Band(row));
    const RunSettings& s = row.settings;
    frame.maxX = std::max<std::int64_t>(frame.maxX, s.returns > 0 ? 1 : s.ticks);
    if (!bands.back().empty()) frame.maxX = std::max<std::int64_t>(frame.maxX, std::llround(bands.back().back().tick));
  }
  // The legend, between the subtitle and the plot: up to three entries a line, fewer when they are
  // long (at some 6.5 units a character), so that none runs into the next.
  std::vector<std::string> labels;
  std::size_t longest = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const bool partial = std::any_of(bands[r].begin(), bands[r].end(),
                                     [&](const BandPoint& point) { return point.seeds < rows[r].runs.size(); });
    labels.push_back(RowLabel(rows[r], lengthsDiffer) + " (seeds " + SeedsText(rows[r].seeds) +
                     (partial ? "; dotted: fewer seeds)" : ")"));
    longest = std::max(longest, labels.back().size());
  }
  const int perLine = longest <= 36 ? 3 : longest <= 58 ? 2 : 1;
  const double entryWidth = 840.0 / perLine;
  const int legendLines = std::max<int>(1, (static_cast<int>(rows.size()) + perLine - 1) / perLine);
  frame.plotTop = 78 + 18.0 * (legendLines - 1) + 22;

  std::string title = "ZelkPing comparison: the network's return rate per block of ";
  if (!rows.empty() && !lengthsDiffer) {
    AppendInteger(title, rows.front().settings.block);
    title += rows.front().settings.block == 1 ? " rally" : " rallies";
  } else {
    title += "rallies";
  }
  std::string subtitle = "mean over the seeds, band from the lowest to the highest seed";
  if (!rows.empty() && !lengthsDiffer) {
    const RunSettings& s = rows.front().settings;
    subtitle += s.returns > 0 ? "; " + std::to_string(s.returns) + " returns of the opponent"
                              : "; " + std::to_string(s.ticks) + " ticks";
  }
  std::string svg;
  chart::AppendFrame(svg, frame, title, subtitle);

  bool anyCurve = false;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<BandPoint>& band = bands[r];
    if (band.empty()) continue;
    anyCurve = true;
    const std::string colour = Colours[r % std::size(Colours)];
    const std::string dash = r < std::size(Colours) ? "" : "6,3";
    svg += "<polygon fill=\"" + colour + "\" fill-opacity=\"0.15\" stroke=\"none\" points=\"";
    for (std::size_t i = 0; i < band.size(); ++i) {
      svg += i == 0 ? "" : " ";
      AppendFixed(svg, frame.X(band[i].tick), 1);
      svg += ',';
      AppendFixed(svg, frame.Y(band[i].high), 1);
    }
    for (std::size_t i = band.size(); i-- > 0;) {
      svg += ' ';
      AppendFixed(svg, frame.X(band[i].tick), 1);
      svg += ',';
      AppendFixed(svg, frame.Y(band[i].low), 1);
    }
    svg += "\"/>\n";
    // The mean: solid (or the row's dash) while every seed counts, dotted where only some do.
    std::string points;
    std::size_t i = 0;
    const auto appendPoint = [&](std::size_t at) {
      points += points.empty() ? "" : " ";
      AppendFixed(points, frame.X(band[at].tick), 1);
      points += ',';
      AppendFixed(points, frame.Y(band[at].mean), 1);
    };
    for (; i < band.size() && band[i].seeds == rows[r].runs.size(); ++i) appendPoint(i);
    if (!points.empty()) chart::AppendPolyline(svg, points, colour, dash);
    if (i < band.size()) {
      points.clear();
      if (i > 0) appendPoint(i - 1);
      for (; i < band.size(); ++i) appendPoint(i);
      chart::AppendPolyline(svg, points, colour, FewerSeedsDash);
    }
  }
  if (!anyCurve) {
    chart::AppendText(svg, (chart::PlotLeft + chart::PlotRight) / 2, (frame.plotTop + chart::PlotBottom) / 2,
                      "text-anchor=\"middle\" fill=\"#444\"", "No full block of rallies: the runs were too short.");
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double x = 40 + entryWidth * static_cast<double>(r % static_cast<std::size_t>(perLine));
    const double y = 78 + 18.0 * static_cast<double>(r / static_cast<std::size_t>(perLine));
    chart::AppendLegendItem(svg, x, y, Colours[r % std::size(Colours)], r < std::size(Colours) ? "" : "6,3", labels[r]);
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
