// The learning curve's CSV and SVG forms (the curve itself is counted by game/).
#include "trainer/curve.h"

#include <algorithm>

#include "trainer/chart.h"
#include "trainer/csv.h"
#include "trainer/error.h"
#include "trainer/texts.h"

using chart::AppendFixed;
using chart::AppendInteger;
using chart::AppendPolyline;

// ---- CSV ---------------------------------------------------------------------------------------------

namespace {

// A line of the curve CSV: the block, its number from 1, and whether the coach was on.
struct CurveLine {
  std::int64_t index;
  const CurveBlock& block;
  bool coach;
};

constexpr CsvColumn<CurveLine> CurveColumns[] = {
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
    {"coach", [](std::string& t, const CurveLine& l) { t += l.coach ? "on" : "off"; }},
};

}  // namespace

std::string CurveCsv(const std::vector<CurveBlock>& blocks, bool coach) {
  std::string text = CsvHeader<CurveLine>(CurveColumns);
  std::int64_t index = 0;
  for (const CurveBlock& block : blocks) AppendCsvLine<CurveLine>(text, CurveColumns, {++index, block, coach});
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
    blocks.push_back(block);
  }
  return blocks;
}

// ---- SVG ---------------------------------------------------------------------------------------------

namespace {

constexpr char NetworkColour[] = "#c0208f";   // the network's bat is magenta in the window
constexpr char OpponentColour[] = "#1f6fb4";  // the player's cyan, darkened to read on white

struct Series {
  const char* colour;
  const char* dash;  // stroke-dasharray, or "" for a solid line
  std::optional<double> (*rate)(const CurveBlock&);
};

// A short last block: a dotted line to a hollow marker.
constexpr char ShortDash[] = "1.5,3";

void AppendMarker(std::string& svg, double x, double y, std::string_view colour, bool hollow) {
  svg += hollow ? "<circle r=\"3.5\" fill=\"white\" stroke-width=\"1.4\" stroke=\"" : "<circle r=\"2.5\" fill=\"";
  svg += colour;
  svg += "\" cx=\"";
  chart::AppendFixed(svg, x, 1);
  svg += "\" cy=\"";
  chart::AppendFixed(svg, y, 1);
  svg += "\"/>\n";
}

// One polyline per run of blocks that have a rate; a block without one breaks the line. With
// `shortLast`, the last block is drawn apart: a dotted line from the block before it, a hollow marker.
void AppendSeries(std::string& svg, const std::vector<CurveBlock>& blocks, const Series& series,
                  const chart::Frame& frame, bool markers, bool shortLast) {
  const auto point = [&](const CurveBlock& block, std::string& points) {
    if (!points.empty()) points += ' ';
    chart::AppendFixed(points, frame.X(static_cast<double>(block.firstRally + block.rallies - 1)), 1);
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
      AppendMarker(svg, frame.X(static_cast<double>(blocks[i].firstRally + blocks[i].rallies - 1)),
                   frame.Y(*series.rate(blocks[i])), series.colour, false);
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
  AppendMarker(svg, frame.X(static_cast<double>(last.firstRally + last.rallies - 1)), frame.Y(*series.rate(last)),
               series.colour, true);
}

}  // namespace

std::string CurveSvg(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies, std::string_view subtitle) {
  blockRallies = std::max<std::int64_t>(1, blockRallies);
  // A short last block is drawn apart, so that it is not read as a full one; when it holds under
  // half a block after full ones, its few rallies would only make the curves jump: left out.
  std::vector<CurveBlock> drawn = blocks;
  const std::size_t full = FullBlocks(blocks, blockRallies);
  std::string note;
  if (full < blocks.size()) {
    const std::int64_t rallies = blocks.back().rallies;
    if (full > 0 && 2 * rallies < blockRallies) {
      drawn.pop_back();
      note = "not drawn: the last " + std::to_string(rallies) + (rallies == 1 ? " rally" : " rallies") +
             ", under half a block of " + std::to_string(blockRallies);
    } else {
      note = std::string(full > 0 ? "short last block: " : "short block: ") + std::to_string(rallies) + " of " +
             std::to_string(blockRallies) + " rallies";
    }
  }
  const bool shortLast = drawn.size() > full;

  chart::Frame frame;
  frame.plotTop = note.empty() ? 100 : 114;
  frame.maxX = drawn.empty() ? 1 : std::max<std::int64_t>(1, drawn.back().firstRally + drawn.back().rallies - 1);

  std::string title = "ZelkPing learning curve: return rate per block of ";
  chart::AppendInteger(title, blockRallies);
  title += blockRallies == 1 ? " rally" : " rallies";
  std::string svg;
  chart::AppendFrame(svg, frame, title, subtitle);

  if (drawn.empty()) {
    chart::AppendText(svg, (chart::PlotLeft + chart::PlotRight) / 2, (frame.plotTop + chart::PlotBottom) / 2,
                      "text-anchor=\"middle\" fill=\"#444\"", "No rally ended: the run was too short for a point.");
  } else {
    const bool markers = drawn.size() <= 60;
    AppendSeries(svg, drawn, {OpponentColour, "5,3", PlayerReturnRate}, frame, markers, shortLast);
    AppendSeries(svg, drawn, {NetworkColour, "", NetworkReturnRate}, frame, markers, shortLast);
  }

  // The legend, between the subtitle and the plot, where no curve can cover it.
  chart::AppendLegendItem(svg, chart::Width / 2 - 250, 78, NetworkColour, "", "network (left bat), learning");
  chart::AppendLegendItem(svg, chart::Width / 2 + 30, 78, OpponentColour, "5,3", "opponent (right bat)");
  if (shortLast) {
    const double x = chart::Width / 2 - 250;
    AppendPolyline(svg, FixedText(x, 1) + ",92.0 " + FixedText(x + 20, 1) + ",92.0", "#444", ShortDash);
    AppendMarker(svg, x + 24, 92, "#444", true);
    chart::AppendText(svg, x + 34, 96, "", note);
  } else if (!note.empty()) {
    chart::AppendText(svg, chart::Width / 2 - 250, 96, "fill=\"#444\"", note);
  }

  svg += "</svg>\n";
  return svg;
}
