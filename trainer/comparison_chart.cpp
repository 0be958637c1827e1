// The comparison as an SVG chart: per configuration the mean curve over its seeds with its band,
// the drift under it, and panels when there are more configurations than colours.
#include "trainer/comparison_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "trainer/chart.h"
#include "trainer/curve.h"

using chart::AppendFixed;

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
// the highest seed), dashed, its mean agreement with the archive and, dotted where a person took
// the network's bat over, the mean share of its approach ticks taken over.
void AppendDriftPanel(std::string& svg, const chart::Frame& rates, std::span<const ComparisonRow> rows) {
  const chart::Frame panel = rates.PanelBelow("agreement with the teacher");
  chart::AppendAxes(svg, panel);
  bool any = false, takenOver = false;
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
    if (rows[r].takenOverMean) {
      const Band taken = BandOf(rows[r], TakenOverShare);
      std::string mean;
      for (const BandPoint& point : taken.points) AppendPoint(mean, panel, point.tick, point.mean);
      if (taken.points.size() > 1) chart::AppendPolyline(svg, mean, colour, "1,3");
      takenOver = true;
    }
  }
  const std::string words = any ? "solid: agreement in play (its output against the teacher's rule); dashed: with the "
                                  "archive; " +
                                      std::string(takenOver ? "dotted: the share taken over; " : "") +
                                      "each configuration in its colour"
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
