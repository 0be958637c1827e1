// Reading the trainer's SVG charts back in tests: their texts, numbers and polylines, and whether
// the texts stay inside the picture.
#pragma once

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "trainer/chart.h"

// The chart's texts, each <text> element's, joined by spaces: a subtitle wrapped into lines reads
// as one text again.
inline std::string SvgTexts(const std::string& svg) {
  std::string texts;
  for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    const std::size_t start = svg.find('>', at) + 1;
    if (!texts.empty()) texts += ' ';
    texts += svg.substr(start, svg.find("</text>", start) - start);
  }
  return texts;
}

// A number as the chart writes it, with "." whatever the locale (std::stod would take the Czech ",").
inline double PlainNumber(const std::string& text) {
  double value = NAN;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The polylines' points, each polyline's as (x, y) pairs, in the chart's order.
inline std::vector<std::vector<std::pair<double, double>>> PolylinePoints(const std::string& svg) {
  std::vector<std::vector<std::pair<double, double>>> lines;
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
    const std::size_t first = svg.find("points=\"", at) + 8;
    std::istringstream pairs(svg.substr(first, svg.find('"', first) - first));
    lines.emplace_back();
    std::string pair;
    while (pairs >> pair) {
      const std::size_t comma = pair.find(',');
      lines.back().emplace_back(PlainNumber(pair.substr(0, comma)), PlainNumber(pair.substr(comma + 1)));
    }
  }
  return lines;
}

// The value of the attribute `name` in the tag that starts at `tag`; "" when it has none.
inline std::string Attribute(const std::string& svg, std::size_t tag, const std::string& name) {
  const std::size_t end = svg.find('>', tag);
  const std::size_t at = svg.find(" " + name + "=\"", tag);
  if (at == std::string::npos || at > end) return "";
  const std::size_t first = at + name.size() + 3;
  return svg.substr(first, svg.find('"', first) - first);
}

// Every text of the chart lies inside the picture, by the width the chart itself counts on (which
// ChartText's test holds to the font). The rotated label of the rate axis has no x and is left out.
inline void ExpectTextsInside(const std::string& svg) {
  int texts = 0;
  for (std::size_t at = svg.find("<text x="); at != std::string::npos; at = svg.find("<text x=", at + 1)) {
    const std::size_t start = svg.find('>', at) + 1;
    std::string text = svg.substr(start, svg.find("</text>", start) - start);
    for (const auto& [entity, character] : {std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                            std::pair{"&quot;", "\""}, std::pair{"&apos;", "'"}}) {
      for (std::size_t e = text.find(entity); e != std::string::npos; e = text.find(entity, e)) {
        text.replace(e, std::string_view(entity).size(), character);
      }
    }
    SCOPED_TRACE(text);
    const double x = PlainNumber(Attribute(svg, at, "x"));
    const std::string size = Attribute(svg, at, "font-size");
    const bool bold = !Attribute(svg, at, "font-weight").empty();
    const double width = chart::TextWidth(text, size.empty() ? chart::FontSize : PlainNumber(size), bold);
    const std::string anchor = Attribute(svg, at, "text-anchor");
    const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    EXPECT_GE(left, 0.0);
    EXPECT_LE(left + width, chart::Width);
    ++texts;
  }
  EXPECT_GT(texts, 15);  // the axes' labels and more
}
