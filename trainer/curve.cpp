// The learning curve: blocks of rallies cut from the game's running counts, and its CSV and SVG forms.
#include "trainer/trainer.h"

#include <algorithm>

#include "trainer/chart.h"

using chart::AppendFixed;
using chart::AppendInteger;

std::optional<double> ReturnRate(std::int64_t returned, std::int64_t missed) {
  if (returned + missed <= 0) return std::nullopt;
  return static_cast<double>(returned) / static_cast<double>(returned + missed);
}

std::optional<double> NetworkReturnRate(const CurveBlock& block) {
  return ReturnRate(block.networkReturns, block.playerPoints);
}

std::optional<double> PlayerReturnRate(const CurveBlock& block) {
  return ReturnRate(block.playerReturns, block.networkPoints);
}

ReturnRates RatesBetween(const GameStatistics& start, const GameStatistics& end) {
  return {ReturnRate(end.NetworkReturns - start.NetworkReturns, end.PlayerPoints - start.PlayerPoints),
          ReturnRate(end.PlayerReturns - start.PlayerReturns, end.NetworkPoints - start.NetworkPoints)};
}

// ---- The curve ------------------------------------------------------------------------------------

LearningCurve::LearningCurve(std::int64_t blockRallies) : blockRallies_(std::max<std::int64_t>(1, blockRallies)) {
  open_.firstRally = 1;
}

void LearningCurve::Record(const GameStatistics& statistics) {
  if (statistics.PlayerPoints + statistics.NetworkPoints != lastPoints_) EndRally(statistics);
}

void LearningCurve::Finish() {
  // A block holds whole rallies: the balls of an unfinished rally are left out.
  if (rallies_ >= open_.firstRally) EndBlock(rallyStart_);
}

void LearningCurve::EndRally(const GameStatistics& statistics) {
  // A tick scores at most one point, but count every point as a rally all the same.
  lastPoints_ = statistics.PlayerPoints + statistics.NetworkPoints;
  rallies_ = lastPoints_;
  const std::size_t slot = static_cast<std::size_t>((rallies_ - 1) % RecentRallies);
  recentReturns_[slot] = statistics.NetworkReturns - rallyStart_.NetworkReturns;
  recentPassed_[slot] = statistics.PlayerPoints - rallyStart_.PlayerPoints;
  rallyStart_ = statistics;
  if (rallies_ - open_.firstRally + 1 >= blockRallies_) EndBlock(statistics);
}

// open_ holds the counts at the block's start; the block keeps the differences.
void LearningCurve::EndBlock(const GameStatistics& statistics) {
  CurveBlock block;
  block.firstRally = open_.firstRally;
  block.rallies = rallies_ - open_.firstRally + 1;
  block.endTick = statistics.Ticks;
  block.networkReturns = statistics.NetworkReturns - open_.networkReturns;
  block.playerPoints = statistics.PlayerPoints - open_.playerPoints;
  block.playerReturns = statistics.PlayerReturns - open_.playerReturns;
  block.networkPoints = statistics.NetworkPoints - open_.networkPoints;
  blocks_.push_back(block);

  open_.firstRally = rallies_ + 1;
  open_.networkReturns = statistics.NetworkReturns;
  open_.playerPoints = statistics.PlayerPoints;
  open_.playerReturns = statistics.PlayerReturns;
  open_.networkPoints = statistics.NetworkPoints;
}

std::optional<double> LearningCurve::RecentNetworkReturnRate() const {
  std::int64_t returned = 0;
  std::int64_t passed = 0;
  for (int i = 0; i < RecentRallies; ++i) {
    returned += recentReturns_[i];
    passed += recentPassed_[i];
  }
  return ReturnRate(returned, passed);
}

const CurveBlock* FirstReportedBlock(const std::vector<CurveBlock>& blocks) {
  return blocks.empty() ? nullptr : &blocks.front();
}

const CurveBlock* LastReportedBlock(const std::vector<CurveBlock>& blocks) {
  if (blocks.empty()) return nullptr;
  // A short last block is a few rallies at most: its rate says little beside a full one.
  if (blocks.size() >= 2 && blocks.back().rallies < blocks.front().rallies) return &blocks[blocks.size() - 2];
  return &blocks.back();
}

// ---- CSV ---------------------------------------------------------------------------------------------

std::string CurveCsv(const std::vector<CurveBlock>& blocks, bool coach) {
  std::string text =
      "block,first_rally,last_rally,end_tick,network_returns,player_points,network_return_rate,"
      "player_returns,network_points,player_return_rate,coach\n";
  std::int64_t index = 0;
  for (const CurveBlock& block : blocks) {
    const auto appendRate = [&text](std::optional<double> rate) {
      if (rate) AppendFixed(text, *rate, 4);
    };
    AppendInteger(text, ++index);
    text += ',';
    AppendInteger(text, block.firstRally);
    text += ',';
    AppendInteger(text, block.firstRally + block.rallies - 1);
    text += ',';
    AppendInteger(text, block.endTick);
    text += ',';
    AppendInteger(text, block.networkReturns);
    text += ',';
    AppendInteger(text, block.playerPoints);
    text += ',';
    appendRate(NetworkReturnRate(block));
    text += ',';
    AppendInteger(text, block.playerReturns);
    text += ',';
    AppendInteger(text, block.networkPoints);
    text += ',';
    appendRate(PlayerReturnRate(block));
    text += coach ? ",on\n" : ",off\n";
  }
  return text;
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

// One polyline per run of blocks that have a rate; a block without one breaks the line.
void AppendSeries(std::string& svg, const std::vector<CurveBlock>& blocks, const Series& series,
                  const chart::Frame& frame, bool markers) {
  const auto x = [&frame](const CurveBlock& block) {
    return frame.X(static_cast<double>(block.firstRally + block.rallies - 1));
  };

  std::string points;
  const auto flush = [&] {
    if (points.empty()) return;
    svg += "<polyline fill=\"none\" stroke=\"";
    svg += series.colour;
    svg += "\" stroke-width=\"1.6\"";
    if (*series.dash != '\0') {
      svg += " stroke-dasharray=\"";
      svg += series.dash;
      svg += '"';
    }
    svg += " points=\"";
    svg += points;
    svg += "\"/>\n";
    points.clear();
  };
  for (const CurveBlock& block : blocks) {
    const std::optional<double> rate = series.rate(block);
    if (!rate) {
      flush();
      continue;
    }
    if (!points.empty()) points += ' ';
    chart::AppendFixed(points, x(block), 1);
    points += ',';
    chart::AppendFixed(points, frame.Y(*rate), 1);
    if (markers) {
      svg += "<circle r=\"2.5\" fill=\"";
      svg += series.colour;
      svg += "\" cx=\"";
      chart::AppendFixed(svg, x(block), 1);
      svg += "\" cy=\"";
      chart::AppendFixed(svg, frame.Y(*rate), 1);
      svg += "\"/>\n";
    }
  }
  flush();
}

}  // namespace

std::string CurveSvg(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies, std::string_view subtitle) {
  chart::Frame frame;
  frame.plotTop = 100;
  frame.maxX =
      blocks.empty() ? 1 : std::max<std::int64_t>(1, blocks.back().firstRally + blocks.back().rallies - 1);

  std::string title = "ZelkPing learning curve: return rate per block of ";
  chart::AppendInteger(title, std::max<std::int64_t>(1, blockRallies));
  title += blockRallies == 1 ? " rally" : " rallies";
  std::string svg;
  chart::AppendFrame(svg, frame, title, subtitle);

  if (blocks.empty()) {
    chart::AppendText(svg, (chart::PlotLeft + chart::PlotRight) / 2, (frame.plotTop + chart::PlotBottom) / 2,
                      "text-anchor=\"middle\" fill=\"#444\"", "No rally ended: the run was too short for a point.");
  } else {
    const bool markers = blocks.size() <= 60;
    AppendSeries(svg, blocks, {OpponentColour, "5,3", PlayerReturnRate}, frame, markers);
    AppendSeries(svg, blocks, {NetworkColour, "", NetworkReturnRate}, frame, markers);
  }

  // The legend, one line between the subtitle and the plot, where no curve can cover it.
  chart::AppendLegendItem(svg, chart::Width / 2 - 250, 78, NetworkColour, "", "network (left bat), learning");
  chart::AppendLegendItem(svg, chart::Width / 2 + 30, 78, OpponentColour, "5,3", "automatic opponent (right bat)");

  svg += "</svg>\n";
  return svg;
}
