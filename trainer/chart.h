// What the trainer's two SVG charts share: the learning curve of one run and the comparison of a
// sweep draw the same frame (title, subtitle, a rate axis from 0 to 100 %, an axis of rallies or
// ticks played) and write their numbers the same way. Internal to trainer/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "network/numbers.h"

namespace chart {

// The chart's size and the plot's edges, in SVG user units; the plot's top depends on the legend.
constexpr double Width = 900;
constexpr double Height = 540;
constexpr double PlotLeft = 80;
constexpr double PlotRight = 870;
constexpr double PlotBottom = 470;

// Where the plot lies and what its axes span: rates 0 .. 1 upwards, 0 .. maxX across.
struct Frame {
  double plotTop = 100;
  std::int64_t maxX = 1;  // at least 1
  std::string_view xLabel = "rallies played (a rally ends at a point)";

  double X(double value) const { return PlotLeft + (PlotRight - PlotLeft) * value / static_cast<double>(maxX); }
  double Y(double rate) const { return PlotBottom - (PlotBottom - plotTop) * rate; }
};

using ::AppendFixed;  // numbers.h: "." whatever the locale
using ::AppendInteger;
// XML text: markup characters escaped, bytes that are not UTF-8 and control characters as "?".
void AppendEscaped(std::string& text, std::string_view raw);
void AppendText(std::string& svg, double x, double y, std::string_view attributes, std::string_view text);
void AppendLine(std::string& svg, double x1, double y1, double x2, double y2, std::string_view stroke);

// The XML declaration, the <svg> element, a white background, the title and the subtitle, the
// rate axis with a grid line every 10 % and the horizontal axis with its ticks and labels. The
// caller draws the curves and the legend, then closes with "</svg>\n".
void AppendFrame(std::string& svg, const Frame& frame, std::string_view title, std::string_view subtitle);

// A curve through `points` ("x,y x,y ..."), in the series' colour and dash ("" for solid).
void AppendPolyline(std::string& svg, std::string_view points, std::string_view colour, std::string_view dash);

// One legend entry at (x, y): a short line in the series' colour and dash ("" for solid), then its name.
void AppendLegendItem(std::string& svg, double x, double y, std::string_view colour, std::string_view dash,
                      std::string_view text);

}  // namespace chart
