// The learning curve's CSV and SVG forms (the curve itself is counted by game/).
#include "trainer/curve.h"

#include <algorithm>
#include <tuple>

#include "network/numbers.h"
#include "trainer/chart.h"
#include "trainer/csv.h"
#include "trainer/error.h"
#include "trainer/learning.h"
#include "trainer/texts.h"

using chart::AppendFixed;
using chart::AppendInteger;
using chart::AppendPolyline;

// ---- CSV ---------------------------------------------------------------------------------------------

namespace {

// A line of the curve CSV: the block, its number from 1, and the coach ("on", "off", "takeover").
struct CurveLine {
  std::int64_t index;
  const CurveBlock& block;
  std::string_view coach;
};

const CsvColumn<CurveLine> CurveColumns[] = {
    {"block", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.index); }},
    {"first_rally", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.firstRally); }},
    {"last_rally",
     [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.firstRally + l.block.rallies - 1); }},
    {"end_tick", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.endTick); }},
    {"network_returns", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.networkReturns); }},
    {"opponent_points", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.playerPoints); }},
    {"network_return_rate", [](std::string& t, const CurveLine& l) { AppendRate(t, NetworkReturnRate(l.block)); }},
    {"opponent_returns", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.playerReturns); }},
    {"network_points", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.networkPoints); }},
    {"opponent_return_rate", [](std::string& t, const CurveLine& l) { AppendRate(t, PlayerReturnRate(l.block)); }},
    // What the network learned against how it plays: the ticks the ball flew to it and those in
    // which its output agreed with the teacher's rule; the learning steps and their squared errors
    // (the sum in its shortest exact form, so that blocks merge exactly); the archive's agreement
    // when the block ended.
    {"approach_ticks", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.networkApproachTicks); }},
    {"play_agreements", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.playAgreements); }},
    {"play_agreement", [](std::string& t, const CurveLine& l) { AppendRate(t, PlayAgreement(l.block)); }},
    {"learning_steps", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.learningSteps); }},
    {"squared_error", [](std::string& t, const CurveLine& l) { t += FloatToExactText(l.block.squaredError); }},
    {"mean_squared_error", [](std::string& t, const CurveLine& l) { AppendRate(t, MeanSquaredError(l.block)); }},
    {"archive_agreement", [](std::string& t, const CurveLine& l) { AppendRate(t, l.block.archiveAgreement); }},
    {"coach", [](std::string& t, const CurveLine& l) { t += l.coach; }},
    // The approaches the network played on its own output, without a way's exploring.
    {"network_own_returns", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.ownPlayReturns); }},
    {"network_own_missed", [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.ownPlayMisses); }},
    {"network_own_return_rate", [](std::string& t, const CurveLine& l) { AppendRate(t, OwnPlayReturnRate(l.block)); }},
    // The approach ticks the person took over, in the files of runs where the coach takes over.
    {.name = "taken_over_ticks",
     .append = [](std::string& t, const CurveLine& l) { AppendInteger(t, l.block.takenOverTicks); },
     .needed = [](const CurveLine& l) { return l.coach == "takeover"; }},
    {.name = "taken_over_share",
     .append = [](std::string& t, const CurveLine& l) { AppendRate(t, TakenOverShare(l.block)); },
     .needed = [](const CurveLine& l) { return l.coach == "takeover"; }},
};

}  // namespace

std::string CurveCsv(const std::vector<CurveBlock>& blocks, std::string_view coach) {
  // The header names the columns of a run of this coach even for a curve without blocks.
  const CurveBlock none;
  const CurveLine kind[] = {{0, none, coach}};
  const std::vector<CsvColumn<CurveLine>> columns = NeededColumns<CurveLine>(CurveColumns, kind);
  std::string text = CsvHeader<CurveLine>(columns);
  std::int64_t index = 0;
  for (const CurveBlock& block : blocks) AppendCsvLine<CurveLine>(text, columns, {++index, block, coach});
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
    // Files written before the right bat was called the opponent name it the player.
    block.playerPoints = reader.Integer(reader.Has("opponent_points") ? "opponent_points" : "player_points");
    block.playerReturns = reader.Integer(reader.Has("opponent_returns") ? "opponent_returns" : "player_returns");
    block.networkPoints = reader.Integer("network_points");
    // Files written before the drift was measured have none of it.
    if (reader.Has("approach_ticks")) {
      block.networkApproachTicks = reader.Integer("approach_ticks");
      block.playAgreements = reader.Integer("play_agreements");
      block.learningSteps = reader.Integer("learning_steps");
      block.squaredError = reader.Decimal("squared_error");
      if (!reader.Text("archive_agreement").empty()) block.archiveAgreement = reader.Decimal("archive_agreement");
    }
    // Files written before the ways to learn: the network played every approach on its own.
    const bool own = reader.Has("network_own_returns");
    block.ownPlayReturns = own ? reader.Integer("network_own_returns") : block.networkReturns;
    block.ownPlayMisses = own ? reader.Integer("network_own_missed") : block.playerPoints;
    if (reader.Has("taken_over_ticks")) block.takenOverTicks = reader.Integer("taken_over_ticks");
    blocks.push_back(block);
  }
  return blocks;
}

// ---- The blocks as charts sum them up ---------------------------------------------------------------

std::int64_t RunningBlockCount(std::int64_t blockRallies) {
  blockRallies = std::max<std::int64_t>(1, blockRallies);
  return (RunningRallies + blockRallies - 1) / blockRallies;
}

std::string PointText(std::int64_t blockRallies) {
  const std::int64_t count = RunningBlockCount(blockRallies);
  return count > 1 ? "over the last " + RalliesText(count * blockRallies) : "per block of " + RalliesText(blockRallies);
}

std::vector<CurveBlock> RunningBlocks(const std::vector<CurveBlock>& blocks, std::int64_t count) {
  std::vector<CurveBlock> running;
  running.reserve(blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::size_t first = i + 1 >= static_cast<std::size_t>(count) ? i + 1 - static_cast<std::size_t>(count) : 0;
    CurveBlock sum = blocks[first];
    for (std::size_t j = first + 1; j <= i; ++j) sum = MergeBlocks(sum, blocks[j]);
    running.push_back(sum);
  }
  return running;
}

std::vector<CurveBlock> MergedBlocks(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies,
                                     std::int64_t factor) {
  const std::size_t full = FullBlocks(blocks, blockRallies);
  const std::size_t group = static_cast<std::size_t>(std::max<std::int64_t>(1, factor));
  std::vector<CurveBlock> merged;
  for (std::size_t first = 0; first + group <= full; first += group) {
    CurveBlock sum = blocks[first];
    for (std::size_t i = first + 1; i < first + group; ++i) sum = MergeBlocks(sum, blocks[i]);
    merged.push_back(sum);
  }
  return merged;
}

// ---- SVG ---------------------------------------------------------------------------------------------

namespace {

constexpr char NetworkColour[] = "#c0208f";   // the network's bat is magenta in the window
constexpr char OpponentColour[] = "#1f6fb4";  // the player's cyan, darkened to read on white
constexpr char OwnColour[] = "#6a1350";       // the network's magenta, darker: its play without exploring

struct Series {
  const char* colour;
  const char* dash;  // stroke-dasharray, or "" for a solid line
  std::optional<double> (*rate)(const CurveBlock&);
};

// A short last block: a dotted line to a hollow marker.
constexpr char ShortDash[] = "1.5,3";

// Where a block's point lies: at the tick its last rally ended.
double BlockX(const chart::Frame& frame, const CurveBlock& block) {
  return frame.X(static_cast<double>(block.endTick));
}

// One polyline per run of blocks that have a rate; a block without one breaks the line. With
// `shortLast`, the last block is drawn apart: a dotted line from the block before it, a hollow marker.
void AppendSeries(std::string& svg, const std::vector<CurveBlock>& blocks, const Series& series,
                  const chart::Frame& frame, bool markers, bool shortLast) {
  const auto point = [&](const CurveBlock& block, std::string& points) {
    if (!points.empty()) points += ' ';
    chart::AppendFixed(points, BlockX(frame, block), 1);
    points += ',';
    chart::AppendFixed(points, frame.Y(*series.rate(block)), 1);
  };
  const std::size_t full = shortLast ? blocks.size() - 1 : blocks.size();
  std::string points;
  for (std::size_t i = 0; i < full; ++i) {
    if (!series.rate(blocks[i])) {
      if (!points.empty()) AppendPolyline(svg, points, series.colour, series.dash);
      points.clear();
      continue;
    }
    point(blocks[i], points);
    if (markers) {
      chart::AppendMarker(svg, BlockX(frame, blocks[i]), frame.Y(*series.rate(blocks[i])), series.colour,
                          chart::Marker::Filled);
    }
  }
  if (!points.empty()) AppendPolyline(svg, points, series.colour, series.dash);
  if (!shortLast || !series.rate(blocks.back())) return;

  const CurveBlock& last = blocks.back();
  if (full > 0 && series.rate(blocks[full - 1])) {
    std::string dotted;
    point(blocks[full - 1], dotted);
    point(last, dotted);
    AppendPolyline(svg, dotted, series.colour, ShortDash);
  }
  chart::AppendMarker(svg, BlockX(frame, last), frame.Y(*series.rate(last)), series.colour, chart::Marker::Hollow);
}

// Each block's rate as a faint dot, under the running rate's line.
void AppendDots(std::string& svg, const std::vector<CurveBlock>& blocks, const Series& series,
                const chart::Frame& frame) {
  for (const CurveBlock& block : blocks) {
    if (const std::optional<double> rate = series.rate(block)) {
      chart::AppendMarker(svg, BlockX(frame, block), frame.Y(*rate), series.colour, chart::Marker::Faint);
    }
  }
}

// What the network learned against how it plays, in a panel under the return rates: its agreement
// in play and with the archive, the learning steps' mean squared error on an axis of its own, and
// where a person took the network's bat over, the share of its approach ticks taken over.
constexpr char ArchiveColour[] = "#555555";
constexpr char ErrorColour[] = "#e07b00";
constexpr char TakenOverColour[] = "#2e9e2e";
constexpr double ErrorAxisTop = 0.25;  // a network always half a step off makes 0.25

std::optional<double> ArchiveAgreementOf(const CurveBlock& block) { return block.archiveAgreement; }
std::optional<double> ScaledError(const CurveBlock& block) {
  const std::optional<double> error = MeanSquaredError(block);
  if (!error) return std::nullopt;
  return std::min(*error / ErrorAxisTop, 1.0);
}

void AppendDriftPanel(std::string& svg, const chart::Frame& rates, const std::vector<CurveBlock>& lines,
                      bool shortLast) {
  const chart::Frame panel = rates.PanelBelow("agreement with the teacher");
  chart::AppendAxes(svg, panel);
  chart::AppendRightAxis(svg, panel, ErrorAxisTop);
  const bool takenOver =
      std::any_of(lines.begin(), lines.end(), [](const CurveBlock& b) { return b.takenOverTicks > 0; });
  if (!lines.empty()) {
    AppendSeries(svg, lines, {ErrorColour, "2,3", ScaledError}, panel, false, shortLast);
    AppendSeries(svg, lines, {ArchiveColour, "6,3", ArchiveAgreementOf}, panel, false, shortLast);
    AppendSeries(svg, lines, {NetworkColour, "", PlayAgreement}, panel, false, shortLast);
    if (takenOver) AppendSeries(svg, lines, {TakenOverColour, "8,2,2,2", TakenOverShare}, panel, false, shortLast);
  }
  std::vector<std::tuple<const char*, const char*, std::string>> legend{
      {NetworkColour, "", "agreement in play"},
      {ArchiveColour, "6,3", "with the archive"},
      {ErrorColour, "2,3", "mean squared error (right)"}};
  if (takenOver) legend.emplace_back(TakenOverColour, "8,2,2,2", "taken over");
  const double gap = 30;
  double width = gap * static_cast<double>(legend.size() - 1);
  for (const auto& entry : legend) width += chart::LegendItemWidth(std::get<2>(entry));
  double x = (chart::Width - width) / 2;
  const double y = panel.plotTop - 22;
  for (const auto& [colour, dash, name] : legend) {
    chart::AppendLegendItem(svg, x, y, colour, dash, name);
    x += chart::LegendItemWidth(name) + gap;
  }
}

// The two bats' return rates, and the network's on the approaches it played on its own output.
const Series NetworkSeries{NetworkColour, "", NetworkReturnRate};
const Series OpponentSeries{OpponentColour, "5,3", PlayerReturnRate};
const Series OwnSeries{OwnColour, "2,2", OwnPlayReturnRate};

// A legend entry: a series' line and its name.
struct LegendEntry {
  const Series* series;
  std::string name;
};

// A line of the legend under its entries: a text, after the sign of a short last block (a dotted
// line to a hollow marker) or of the faint dots, or after neither, in grey.
struct NoteLine {
  std::string text;
  bool shortMarker = false;
  bool dots = false;
};

// What a run's chart shows, decided from its blocks before anything is drawn.
struct CurveChart {
  std::string title;
  // The blocks the curves go through, in order: the blocks themselves, or the running rate's; a
  // short last block last, drawn apart when `shortLast`. None: the run played no full rally.
  std::vector<CurveBlock> lines;
  bool shortLast = false;
  bool markers = false;             // a marker at each point, where the points are few
  std::vector<CurveBlock> dots;     // blocks drawn as faint dots under the running rate's lines
  std::vector<Series> series;       // the curves, in the order drawn: the network's on top
  std::vector<LegendEntry> legend;  // the curves' entries, left to right
  std::vector<NoteLine> notes;      // the legend's lines under its entries
  std::int64_t maxX = 1;            // the last point's tick
};

CurveChart ChartOf(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies) {
  CurveChart shown;
  // A short last block is drawn apart, so that it is not read as a full one; when it holds under
  // half a block after full ones, its few rallies would only make the curves jump: left out.
  std::vector<CurveBlock> drawn = blocks;
  const std::size_t full = FullBlocks(blocks, blockRallies);
  std::string note;
  if (full < blocks.size()) {
    const std::int64_t rallies = blocks.back().rallies;
    if (full > 0 && 2 * rallies < blockRallies) {
      drawn.pop_back();
      note = "not drawn: the last " + RalliesText(rallies) + ", under half a block of " + std::to_string(blockRallies);
    } else {
      note = std::string(full > 0 ? "short last block: " : "short block: ") + std::to_string(rallies) + " of " +
             std::to_string(blockRallies) + " rallies";
    }
  }
  shown.shortLast = drawn.size() > full;
  shown.maxX = drawn.empty() ? 1 : std::max<std::int64_t>(1, drawn.back().endTick);
  // Blocks of a few rallies: the lines are the running rate over the full blocks, each block a dot.
  const std::int64_t runningCount = RunningBlockCount(blockRallies);
  const bool running = runningCount > 1 && full > 0;
  if (running) {
    shown.dots.assign(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(full));
    shown.lines = RunningBlocks(shown.dots, runningCount);
    if (shown.shortLast) shown.lines.push_back(drawn.back());
  } else {
    shown.lines = drawn;
    shown.markers = drawn.size() <= 60;
  }

  // Without a full block there is no running rate: the title names the block.
  const std::string points = running ? PointText(blockRallies) : "per block of " + RalliesText(blockRallies);
  shown.title = "ZelkPing learning curve: return rate " + points;

  // A way that explores: also the approaches the network played on its own, without exploring.
  const bool explored = std::any_of(blocks.begin(), blocks.end(), [](const CurveBlock& block) {
    return block.ownPlayReturns != block.networkReturns || block.ownPlayMisses != block.playerPoints;
  });
  shown.series = {OpponentSeries};
  if (explored) shown.series.push_back(OwnSeries);
  shown.series.push_back(NetworkSeries);
  shown.legend = {{&NetworkSeries, "network (left bat), learning"}};
  if (explored) shown.legend.push_back({&OwnSeries, "network, its own play (without exploring)"});
  shown.legend.push_back({&OpponentSeries, "opponent (right bat)"});

  if (running) {
    shown.notes.push_back({"dots: each " +
                               (blockRallies == 1 ? std::string("rally") : "block of " + RalliesText(blockRallies)) +
                               "; lines: the rate " + points + ", fewer at the start",
                           false, true});
  }
  if (!note.empty()) shown.notes.push_back({note, shown.shortLast, false});
  return shown;
}

std::string DrawnChart(const CurveChart& shown, std::string_view subtitle) {
  const chart::Heading heading(shown.title, subtitle);
  // The legend, between the subtitle and the plot, where no curve can cover it: the series in a
  // line, centred, then its notes.
  const double legendTop = heading.LegendTop();
  double below = legendTop;  // the baseline of the legend's last line
  for (std::size_t i = 0; i < shown.notes.size(); ++i) below += chart::LineHeight;

  chart::Frame frame;
  frame.plotTop = below + 22;
  frame.maxX = shown.maxX;
  std::string svg;
  chart::AppendFrame(svg, frame, heading, chart::Height + chart::PanelHeight);

  if (shown.lines.empty()) {
    chart::AppendText(svg, (chart::PlotLeft + chart::PlotRight) / 2, (frame.plotTop + chart::PlotBottom) / 2,
                      "text-anchor=\"middle\" fill=\"#444\"", "No rally ended: the run was too short for a point.");
  } else {
    AppendDots(svg, shown.dots, OpponentSeries, frame);
    AppendDots(svg, shown.dots, NetworkSeries, frame);
    for (const Series& series : shown.series) {
      AppendSeries(svg, shown.lines, series, frame, shown.markers, shown.shortLast);
    }
  }
  AppendDriftPanel(svg, frame, shown.lines, shown.shortLast);

  const double gap = shown.legend.size() > 2 ? 24 : 40;
  double seriesWidth = 0.0;
  for (std::size_t i = 0; i < shown.legend.size(); ++i) {
    if (i > 0) seriesWidth += gap;
    seriesWidth += chart::LegendItemWidth(shown.legend[i].name);
  }
  double left = (chart::Width - seriesWidth) / 2;
  for (const LegendEntry& entry : shown.legend) {
    chart::AppendLegendItem(svg, left, legendTop, entry.series->colour, entry.series->dash, entry.name);
    left += chart::LegendItemWidth(entry.name) + gap;
  }
  double y = legendTop;
  for (const NoteLine& line : shown.notes) {
    y += chart::LineHeight;
    const double textX = 34;  // as a legend entry's name lies after its line
    const double room = chart::TextRoom - textX;
    const std::string fitted = chart::FittedText(line.text, room, chart::FontSize);
    const double x = (chart::Width - (textX + chart::TextWidth(fitted, chart::FontSize))) / 2;
    if (line.shortMarker) {
      AppendPolyline(
          svg, FixedText(x, 1) + "," + FixedText(y - 4, 1) + " " + FixedText(x + 20, 1) + "," + FixedText(y - 4, 1),
          "#444", ShortDash);
      chart::AppendMarker(svg, x + 24, y - 4, "#444", chart::Marker::Hollow);
    } else if (line.dots) {
      chart::AppendMarker(svg, x + 8, y - 4, NetworkColour, chart::Marker::Faint);
      chart::AppendMarker(svg, x + 20, y - 4, OpponentColour, chart::Marker::Faint);
    }
    chart::AppendText(svg, x + textX, y, line.shortMarker || line.dots ? "" : "fill=\"#444\"", fitted);
  }

  svg += "</svg>\n";
  return svg;
}

}  // namespace

std::string CurveSvg(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies, std::string_view subtitle) {
  return DrawnChart(ChartOf(blocks, std::max<std::int64_t>(1, blockRallies)), subtitle);
}
