// What the trainer's two SVG charts share: the learning curve of one run and the comparison of a
// sweep draw the same frame (title, subtitle, a rate axis from 0 to 100 %, an axis of the ticks
// played, as the window's chart has) and write their numbers the same way. Internal to trainer/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "network/numbers.h"

namespace chart {

// The chart's size and the plot's edges, in SVG user units; the plot's top depends on the legend.
// A chart with a second panel (the drift under the return rates) is PanelHeight taller.
constexpr double Width = 900;
constexpr double Height = 540;
constexpr double PlotLeft = 80;
constexpr double PlotRight = 870;
constexpr double PlotBottom = 470;
constexpr double PanelHeight = 320;

// The font sizes of the texts, in SVG user units, and the distance between the baselines of two lines.
constexpr double FontSize = 12;
constexpr double TitleSize = 17;  // bold
constexpr double LineHeight = 16;
// The widest line of text: the chart less a margin on either side.
constexpr double TextRoom = Width - 20;

// How wide `text` is at this size: at least as wide as DejaVu Sans (the font the charts ask for)
// draws it, and for ordinary text some 10 to 15 % wider. Each character counts as the widest of
// its kind (narrow letters and punctuation, other lower-case letters and digits, capitals, the
// widest ones), every character outside ASCII as the widest.
double TextWidth(std::string_view text, double fontSize, bool bold = false);
// The text as it is, or cut at a character and ended with "…" so that it is at most `width` wide.
std::string FittedText(std::string_view text, double width, double fontSize);
// The text in lines at most `width` wide, broken after ", " or "; ", a part wider than a line cut
// as FittedText cuts it.
std::vector<std::string> WrappedText(std::string_view text, double width, double fontSize);

// The chart's title (one line, cut to fit) and subtitle (as many lines as it needs) at the top.
struct Heading {
  Heading(std::string_view title, std::string_view subtitle);
  std::string title;
  std::vector<std::string> subtitle;
  // The baseline of the first line below them, where the legend starts.
  double LegendTop() const { return 78 + LineHeight * static_cast<double>(subtitle.size() - 1); }
};

// Where the plot lies and what its axes span: rates 0 .. 1 upwards, 0 .. maxX across.
struct Frame {
  double plotTop = 100;
  double plotBottom = PlotBottom;
  std::int64_t maxX = 1;  // at least 1
  std::string_view xLabel = "game ticks played (each point where its block of rallies ended)";
  std::string_view yLabel = "balls returned / balls that reached the bat";

  double X(double value) const { return PlotLeft + (PlotRight - PlotLeft) * value / static_cast<double>(maxX); }
  double Y(double rate) const { return plotBottom - (plotBottom - plotTop) * rate; }
  // The panel under this plot, over the same span across, its own rate axis from 0 to 1.
  Frame PanelBelow(std::string_view panelYLabel) const;
};

using ::AppendFixed;  // numbers.h: "." whatever the locale
using ::AppendInteger;
// XML text: markup characters escaped, bytes that are not UTF-8 and control characters as "?".
void AppendEscaped(std::string& text, std::string_view raw);
void AppendText(std::string& svg, double x, double y, std::string_view attributes, std::string_view text);
void AppendLine(std::string& svg, double x1, double y1, double x2, double y2, std::string_view stroke);

// The XML declaration, the <svg> element (`height` high), a white background, the heading, the
// rate axis with a grid line every 10 % and the horizontal axis with its ticks and labels. The
// caller draws the curves and the legend, then closes with "</svg>\n".
void AppendFrame(std::string& svg, const Frame& frame, const Heading& heading, double height = Height);
// The axes alone: for a panel under the first plot.
void AppendAxes(std::string& svg, const Frame& frame);
// A second axis at the plot's right: from 0 to `top` in five steps (the legend names it).
void AppendRightAxis(std::string& svg, const Frame& frame, double top);

// A curve through `points` ("x,y x,y ..."), in the series' colour and dash ("" for solid).
void AppendPolyline(std::string& svg, std::string_view points, std::string_view colour, std::string_view dash);

// A dot at (x, y) in the series' colour: filled; hollow (white inside), for a point unlike the
// others; faint, for points a line sums up; or large, for a curve of a single point.
enum class Marker { Filled, Hollow, Faint, Large };
void AppendMarker(std::string& svg, double x, double y, std::string_view colour, Marker marker);

// One legend entry at (x, y): a short line in the series' colour and dash ("" for solid), then its name.
void AppendLegendItem(std::string& svg, double x, double y, std::string_view colour, std::string_view dash,
                      std::string_view text);
// How wide that entry is: the line, the gap and the name.
double LegendItemWidth(std::string_view text);

}  // namespace chart
