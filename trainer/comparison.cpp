// The comparison of runs: each run's result file, the runs grouped by configuration, and the
// comparison's table (CSV and aligned text) and chart. A sweep compares the runs it just made;
// `compare` reads the same figures back from the result files of one or more output directories.
#include "trainer/trainer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "trainer/chart.h"
#include "trainer/texts.h"

using chart::AppendFixed;
using chart::AppendInteger;

namespace {

std::string OnOff(bool on) { return on ? "on" : "off"; }

// A CSV field, quoted when it holds a comma, a quote or a line break.
void AppendCsvField(std::string& text, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    text += field;
    return;
  }
  text += '"';
  for (char c : field) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

// The fields of one CSV line (quotes as AppendCsvField writes them).
std::vector<std::string> CsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The lines of a text file without their line ends; throws TrainingError when it cannot be read.
std::vector<std::string> FileLines(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw TrainingError("cannot read " + Quoted(fileName));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Reads the fields of a file's lines by the names of its header line.
class CsvReader {
public:
  CsvReader(std::string fileName, const std::string& header) : fileName_(std::move(fileName)) {
    const std::vector<std::string> names = CsvFields(header);
    for (std::size_t i = 0; i < names.size(); ++i) columns_[names[i]] = i;
  }

  void StartLine(const std::string& line, std::size_t number) {
    fields_ = CsvFields(line);
    line_ = number;
  }
  const std::string& Text(const std::string& column) const {
    const auto found = columns_.find(column);
    if (found == columns_.end()) throw Error("has no column " + Quoted(column));
    if (found->second >= fields_.size()) throw Error("line " + std::to_string(line_) + " lacks " + Quoted(column));
    return fields_[found->second];
  }
  std::int64_t Integer(const std::string& column) const { return Number<std::int64_t>(column, "a whole number"); }
  double Decimal(const std::string& column) const { return Number<double>(column, "a number"); }
  bool Switch(const std::string& column) const {
    const std::string& text = Text(column);
    if (text != "on" && text != "off") throw Error("line " + std::to_string(line_) + ": " + Quoted(column) + " is not on or off");
    return text == "on";
  }
  TrainingError Error(const std::string& what) const { return TrainingError(Quoted(fileName_) + " " + what); }

private:
  // The whole field as a number (from_chars: "." whatever the locale).
  template <typename Value>
  Value Number(const std::string& column, const char* what) const {
    const std::string& text = Text(column);
    Value value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
      throw Error("line " + std::to_string(line_) + ": " + Quoted(column) + " is not " + what);
    }
    return value;
  }

  std::string fileName_;
  std::map<std::string, std::size_t> columns_;
  std::vector<std::string> fields_;
  std::size_t line_ = 0;
};

void AppendRate(std::string& text, std::optional<double> rate) {
  if (rate) AppendFixed(text, *rate, 4);
}

// The settings that tell the rows apart, for the legend and the table: the network and the
// switches that are on, and the lengths where they differ between rows.
std::string RowLabel(const ComparisonRow& row, bool lengthsDiffer) {
  const RunSettings& s = row.settings;
  std::string label = s.loadFile.empty() ? s.shape : row.networkShape + " from " + s.loadFile;
  if (s.coach) label += ", coach";
  if (s.gravity) label += ", gravity";
  if (s.slowdown) label += ", slowdown";
  if (s.pingpong) label += ", pingpong";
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
  result.networkReturns = end.NetworkReturns - start.NetworkReturns;
  result.networkMissed = end.PlayerPoints - start.PlayerPoints;
  result.opponentReturns = end.PlayerReturns - start.PlayerReturns;
  result.opponentMissed = end.NetworkPoints - start.NetworkPoints;
  result.curve = trainer.Curve().Blocks();
  return result;
}

namespace {

const char ResultHeader[] =
    "shape,load,coach,gravity,slowdown,pingpong,ticks_limit,returns_limit,block,seed,configuration,network_shape,"
    "ticks,learning_steps,seconds,network_returns_second_half,network_missed_second_half,"
    "opponent_returns_second_half,opponent_missed_second_half\n";

}  // namespace

std::string RunResultCsv(const RunResult& r) {
  const RunSettings& s = r.settings;
  std::string text = ResultHeader;
  AppendCsvField(text, s.shape);
  text += ',';
  AppendCsvField(text, s.loadFile);
  text += "," + OnOff(s.coach) + "," + OnOff(s.gravity) + "," + OnOff(s.slowdown) + "," + OnOff(s.pingpong) + ",";
  for (std::int64_t value : {s.ticks, s.returns, s.block, static_cast<std::int64_t>(r.seed),
                             static_cast<std::int64_t>(r.configuration)}) {
    AppendInteger(text, value);
    text += ',';
  }
  AppendCsvField(text, r.networkShape);
  text += ',';
  AppendInteger(text, r.ticks);
  text += ',';
  AppendInteger(text, r.learningSteps);
  text += ',';
  AppendFixed(text, r.seconds, 3);
  for (std::int64_t value : {r.networkReturns, r.networkMissed, r.opponentReturns, r.opponentMissed}) {
    text += ',';
    AppendInteger(text, value);
  }
  text += '\n';
  return text;
}

std::vector<CurveBlock> ReadCurveCsv(const std::string& fileName) {
  const std::vector<std::string> lines = FileLines(fileName);
  if (lines.empty()) throw TrainingError(Quoted(fileName) + " is empty");
  CsvReader reader(fileName, lines.front());
  std::vector<CurveBlock> blocks;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    reader.StartLine(lines[i], i + 1);
    CurveBlock block;
    block.firstRally = reader.Integer("first_rally");
    block.rallies = reader.Integer("last_rally") - block.firstRally + 1;
    block.endTick = reader.Integer("end_tick");
    block.networkReturns = reader.Integer("network_returns");
    block.playerPoints = reader.Integer("player_points");
    block.playerReturns = reader.Integer("player_returns");
    block.networkPoints = reader.Integer("network_points");
    blocks.push_back(block);
  }
  return blocks;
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
    if (!fs::is_directory(directory, error)) throw TrainingError(Quoted(directory) + " is not a directory");
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > ResultSuffix.size() && name.ends_with(ResultSuffix) && name.front() != '.') {
        files.push_back(entry.path().string());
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

std::string ComparisonCsv(const std::vector<ComparisonRow>& rows) {
  std::string text =
      "configuration,shape,load,coach,gravity,slowdown,pingpong,ticks,returns,block,seeds,runs,"
      "network_rate_mean,network_rate_min,network_rate_max,opponent_rate_mean,learning_steps,ticks_per_second\n";
  const bool lengthsDiffer = LengthsDiffer(rows);
  for (const ComparisonRow& row : rows) {
    const RunSettings& s = row.settings;
    AppendCsvField(text, RowLabel(row, lengthsDiffer));
    text += ',';
    AppendCsvField(text, row.networkShape);
    text += ',';
    AppendCsvField(text, s.loadFile);
    text += "," + OnOff(s.coach) + "," + OnOff(s.gravity) + "," + OnOff(s.slowdown) + "," + OnOff(s.pingpong) + ",";
    for (std::int64_t value : {s.ticks, s.returns, s.block}) {
      AppendInteger(text, value);
      text += ',';
    }
    text += SeedsText(row.seeds) + ",";
    AppendInteger(text, static_cast<std::int64_t>(row.runs.size()));
    for (std::optional<double> rate : {row.networkMean, row.networkMin, row.networkMax, row.opponentMean}) {
      text += ',';
      AppendRate(text, rate);
    }
    text += ',';
    AppendInteger(text, std::llround(row.learningSteps));
    text += ',';
    AppendInteger(text, std::llround(row.ticksPerSecond));
    text += '\n';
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

constexpr const char* Colours[] = {"#c0208f", "#1f6fb4", "#2e8b3a", "#e07b00", "#7b4fb0", "#0f9aa8", "#8c564b", "#555555"};

// Per block of rallies, over the seeds: when it ended (the mean of the seeds' ticks), and the
// mean, lowest and highest of the network's return rate.
struct BandPoint {
  double tick;
  double mean, low, high;
};

std::vector<BandPoint> Band(const ComparisonRow& row) {
  // The full blocks that every seed has.
  std::size_t blocks = SIZE_MAX;
  for (const RunResult* run : row.runs) {
    std::size_t full = 0;
    while (full < run->curve.size() && run->curve[full].rallies == row.settings.block) ++full;
    blocks = std::min(blocks, full);
  }
  std::vector<BandPoint> points;
  for (std::size_t b = 0; b < blocks && !row.runs.empty(); ++b) {
    double sum = 0.0, low = 2.0, high = -1.0, ticks = 0.0;
    int count = 0;
    for (const RunResult* run : row.runs) {
      ticks += static_cast<double>(run->curve[b].endTick);
      const std::optional<double> rate = NetworkReturnRate(run->curve[b]);
      if (!rate) continue;
      sum += *rate;
      ++count;
      low = std::min(low, *rate);
      high = std::max(high, *rate);
    }
    if (count == 0) continue;
    points.push_back({ticks / static_cast<double>(row.runs.size()), sum / count, low, high});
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
  // The legend: three entries a line between the subtitle and the plot.
  constexpr int PerLine = 3;
  const int legendLines = std::max<int>(1, (static_cast<int>(rows.size()) + PerLine - 1) / PerLine);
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
    std::string points;
    for (std::size_t i = 0; i < band.size(); ++i) {
      points += i == 0 ? "" : " ";
      AppendFixed(points, frame.X(band[i].tick), 1);
      points += ',';
      AppendFixed(points, frame.Y(band[i].mean), 1);
    }
    chart::AppendPolyline(svg, points, colour, dash);
  }
  if (!anyCurve) {
    chart::AppendText(svg, (chart::PlotLeft + chart::PlotRight) / 2, (frame.plotTop + chart::PlotBottom) / 2,
                      "text-anchor=\"middle\" fill=\"#444\"", "No full block of rallies: the runs were too short.");
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double x = 40 + 280.0 * static_cast<double>(r % PerLine);
    const double y = 78 + 18.0 * static_cast<double>(r / PerLine);
    chart::AppendLegendItem(svg, x, y, Colours[r % std::size(Colours)], r < std::size(Colours) ? "" : "6,3",
                            RowLabel(rows[r], lengthsDiffer) + " (seeds " + SeedsText(rows[r].seeds) + ")");
  }
  svg += "</svg>\n";
  return svg;
}
