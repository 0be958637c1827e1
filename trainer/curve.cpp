// The learning curve: blocks of rallies cut from the game's running counts, and its CSV and SVG forms.
#include "trainer/trainer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::optional<double> Rate(std::int64_t returned, std::int64_t passed) {
  if (returned + passed <= 0) return std::nullopt;
  return static_cast<double>(returned) / static_cast<double>(returned + passed);
}

void AppendInteger(std::string& text, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

// Fixed notation with "." whatever the locale.
void AppendFixed(std::string& text, double value, int decimals) {
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  text.append(digits, result.ptr);
}

std::string Fixed(double value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}

// The length of the valid UTF-8 sequence that starts `text`, or 0 when it does not start one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // No overlong forms, surrogates or code points beyond U+10FFFF.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) || (lead == 0xF0 && byte(1) < 0x90) ||
      (lead == 0xF4 && byte(1) > 0x8F)) {
    return 0;
  }
  return length;
}

void AppendEscaped(std::string& text, std::string_view raw) {
  while (!raw.empty()) {
    const std::size_t length = Utf8Length(raw);
    const std::string_view piece = raw.substr(0, std::max<std::size_t>(length, 1));
    raw.remove_prefix(piece.size());
    const char c = piece.front();
    if (length == 0) {
      text += '?';  // the chart declares UTF-8, but a file name need not be valid UTF-8
    } else if (length > 1) {
      text += piece;
    } else if (c == '&') {
      text += "&amp;";
    } else if (c == '<') {
      text += "&lt;";
    } else if (c == '>') {
      text += "&gt;";
    } else if (c == '"') {
      text += "&quot;";
    } else if (c == '\'') {
      text += "&apos;";
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      text += '?';  // control characters are not allowed in XML 1.0 text; a file name could hold one
    } else {
      text += c;
    }
  }
}

// A step of 1, 2 or 5 times a power of ten that cuts 0 .. range into about `count` parts.
std::int64_t NiceStep(std::int64_t range, int count) {
  const double raw = std::max(1.0, static_cast<double>(range) / count);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double normalised = raw / magnitude;
  const double factor = normalised <= 1.0 ? 1.0 : normalised <= 2.0 ? 2.0 : normalised <= 5.0 ? 5.0 : 10.0;
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::llround(factor * magnitude)));
}

}  // namespace

std::optional<double> NetworkReturnRate(const CurveBlock& block) {
  return Rate(block.networkReturns, block.playerPoints);
}

std::optional<double> PlayerReturnRate(const CurveBlock& block) {
  return Rate(block.playerReturns, block.networkPoints);
}

ReturnRates RatesBetween(const GameStatistics& start, const GameStatistics& end) {
  return {Rate(end.NetworkReturns - start.NetworkReturns, end.PlayerPoints - start.PlayerPoints),
          Rate(end.PlayerReturns - start.PlayerReturns, end.NetworkPoints - start.NetworkPoints)};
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
  return Rate(returned, passed);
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

// The chart's frame, in SVG user units; the plot is the rectangle the axes enclose.
constexpr double ChartWidth = 900;
constexpr double ChartHeight = 540;
constexpr double PlotLeft = 80;
constexpr double PlotRight = 870;
constexpr double PlotTop = 100;
constexpr double PlotBottom = 470;
constexpr char NetworkColour[] = "#c0208f";   // the network's bat is magenta in the window
constexpr char OpponentColour[] = "#1f6fb4";  // the player's cyan, darkened to read on white

struct Series {
  const char* colour;
  const char* dash;  // stroke-dasharray, or "" for a solid line
  std::optional<double> (*rate)(const CurveBlock&);
};

// One polyline per run of blocks that have a rate; a block without one breaks the line.
void AppendSeries(std::string& svg, const std::vector<CurveBlock>& blocks, const Series& series,
                  std::int64_t maxRally, bool markers) {
  const auto x = [maxRally](const CurveBlock& block) {
    const double lastRally = static_cast<double>(block.firstRally + block.rallies - 1);
    return PlotLeft + (PlotRight - PlotLeft) * lastRally / static_cast<double>(maxRally);
  };
  const auto y = [](double rate) { return PlotBottom - (PlotBottom - PlotTop) * rate; };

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
    AppendFixed(points, x(block), 1);
    points += ',';
    AppendFixed(points, y(*rate), 1);
    if (markers) {
      svg += "<circle r=\"2.5\" fill=\"";
      svg += series.colour;
      svg += "\" cx=\"";
      AppendFixed(svg, x(block), 1);
      svg += "\" cy=\"";
      AppendFixed(svg, y(*rate), 1);
      svg += "\"/>\n";
    }
  }
  flush();
}

void AppendText(std::string& svg, double x, double y, std::string_view attributes, std::string_view text) {
  svg += "<text x=\"";
  AppendFixed(svg, x, 1);
  svg += "\" y=\"";
  AppendFixed(svg, y, 1);
  svg += '"';
  if (!attributes.empty()) {
    svg += ' ';
    svg += attributes;
  }
  svg += '>';
  AppendEscaped(svg, text);
  svg += "</text>\n";
}

void AppendLine(std::string& svg, double x1, double y1, double x2, double y2, std::string_view stroke) {
  svg += "<line x1=\"" + Fixed(x1, 1) + "\" y1=\"" + Fixed(y1, 1) + "\" x2=\"" + Fixed(x2, 1) + "\" y2=\"" +
         Fixed(y2, 1) + "\" stroke=\"";
  svg += stroke;
  svg += "\"/>\n";
}

}  // namespace

std::string CurveSvg(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies, std::string_view subtitle) {
  const std::int64_t maxRally =
      blocks.empty() ? 1 : std::max<std::int64_t>(1, blocks.back().firstRally + blocks.back().rallies - 1);

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(ChartWidth, 0) + "\" height=\"" +
         Fixed(ChartHeight, 0) + "\" viewBox=\"0 0 " + Fixed(ChartWidth, 0) + " " + Fixed(ChartHeight, 0) +
         "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

  std::string title = "ZelkPing learning curve: return rate per block of ";
  AppendInteger(title, std::max<std::int64_t>(1, blockRallies));
  title += blockRallies == 1 ? " rally" : " rallies";
  AppendText(svg, ChartWidth / 2, 30, "text-anchor=\"middle\" font-size=\"17\" font-weight=\"bold\"", title);
  AppendText(svg, ChartWidth / 2, 52, "text-anchor=\"middle\" fill=\"#444\"", subtitle);

  // The rate axis: 0 to 100 %, a grid line every 10 %.
  for (int percent = 0; percent <= 100; percent += 10) {
    const double y = PlotBottom - (PlotBottom - PlotTop) * percent / 100.0;
    AppendLine(svg, PlotLeft, y, PlotRight, y, percent == 0 ? "black" : "#e0e0e0");
    AppendLine(svg, PlotLeft - 5, y, PlotLeft, y, "black");
    AppendText(svg, PlotLeft - 8, y + 4, "text-anchor=\"end\"", std::to_string(percent) + " %");
  }
  AppendLine(svg, PlotLeft, PlotTop, PlotLeft, PlotBottom, "black");
  svg += "<text transform=\"translate(24," + Fixed((PlotTop + PlotBottom) / 2, 1) +
         ") rotate(-90)\" text-anchor=\"middle\">balls returned / balls that reached the bat</text>\n";

  // The rallies axis, from 0 to the last rally of the last block.
  const std::int64_t step = NiceStep(maxRally, 8);
  for (std::int64_t rally = 0; rally <= maxRally; rally += step) {
    const double x = PlotLeft + (PlotRight - PlotLeft) * static_cast<double>(rally) / static_cast<double>(maxRally);
    AppendLine(svg, x, PlotBottom, x, PlotBottom + 5, "black");
    std::string label;
    AppendInteger(label, rally);
    AppendText(svg, x, PlotBottom + 19, "text-anchor=\"middle\"", label);
  }
  AppendText(svg, (PlotLeft + PlotRight) / 2, PlotBottom + 44, "text-anchor=\"middle\"",
             "rallies played (a rally ends at a point)");

  if (blocks.empty()) {
    AppendText(svg, (PlotLeft + PlotRight) / 2, (PlotTop + PlotBottom) / 2, "text-anchor=\"middle\" fill=\"#444\"",
               "No rally ended: the run was too short for a point.");
  } else {
    const bool markers = blocks.size() <= 60;
    AppendSeries(svg, blocks, {OpponentColour, "5,3", PlayerReturnRate}, maxRally, markers);
    AppendSeries(svg, blocks, {NetworkColour, "", NetworkReturnRate}, maxRally, markers);
  }

  // The legend, one line between the subtitle and the plot, where no curve can cover it.
  const double legendY = 78;
  const auto legendItem = [&svg, legendY](double x, const char* colour, const char* dash, std::string_view text) {
    svg += "<line x1=\"" + Fixed(x, 1) + "\" y1=\"" + Fixed(legendY - 4, 1) + "\" x2=\"" + Fixed(x + 28, 1) +
           "\" y2=\"" + Fixed(legendY - 4, 1) + "\" stroke=\"" + colour + "\" stroke-width=\"1.6\"";
    if (*dash != '\0') svg += std::string(" stroke-dasharray=\"") + dash + "\"";
    svg += "/>\n";
    AppendText(svg, x + 34, legendY, "", text);
  };
  legendItem(ChartWidth / 2 - 250, NetworkColour, "", "network (left bat), learning");
  legendItem(ChartWidth / 2 + 30, OpponentColour, "5,3", "automatic opponent (right bat)");

  svg += "</svg>\n";
  return svg;
}
