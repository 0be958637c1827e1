// Reading the trainer's SVG charts back in tests: their texts, numbers and polylines, and whether
// the texts stay inside the picture and clear of each other.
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

// A text element's content with the markup characters' entities read back.
inline std::string DecodedText(const std::string& svg, std::size_t tag) {
  const std::size_t start = svg.find('>', tag) + 1;
  std::string text = svg.substr(start, svg.find("</text>", start) - start);
  for (const auto& [entity, character] : {std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                          std::pair{"&quot;", "\""}, std::pair{"&apos;", "'"}}) {
    for (std::size_t e = text.find(entity); e != std::string::npos; e = text.find(entity, e)) {
      text.replace(e, std::string_view(entity).size(), character);
    }
  }
  return text;
}

// The room a text takes, as the chart's own widths estimate it (chart::TextWidth, held to the font
// by ChartText's test): from the ascent of capitals and digits above the baseline to the
// descenders below; the rate axis's name, turned upright, as tall as it is wide.
struct TextBox {
  std::string text;
  double left, right, top, bottom;
};

inline std::vector<TextBox> TextBoxes(const std::string& svg) {
  std::vector<TextBox> boxes;
  for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    const std::string text = DecodedText(svg, at);
    const std::string size = Attribute(svg, at, "font-size");
    const double fontSize = size.empty() ? chart::FontSize : PlainNumber(size);
    const double width = chart::TextWidth(text, fontSize, !Attribute(svg, at, "font-weight").empty());
    const std::string anchor = Attribute(svg, at, "text-anchor");
    const double before = anchor == "middle" ? width / 2 : anchor == "end" ? width : 0.0;
    const double ascent = 0.8 * fontSize, descent = 0.25 * fontSize;
    const std::string transform = Attribute(svg, at, "transform");
    if (transform.starts_with("translate(")) {  // "translate(x,y) rotate(-90)": reads upwards
      const std::size_t comma = transform.find(',');
      const double x = PlainNumber(transform.substr(10, comma - 10));
      const double y = PlainNumber(transform.substr(comma + 1, transform.find(')') - comma - 1));
      boxes.push_back({text, x - ascent, x + descent, y - (width - before), y + before});
    } else {
      const double x = PlainNumber(Attribute(svg, at, "x"));
      const double y = PlainNumber(Attribute(svg, at, "y"));
      boxes.push_back({text, x - before, x - before + width, y - ascent, y + descent});
    }
  }
  return boxes;
}

// No two texts of the chart overlap.
inline void ExpectNoTextsOverlap(const std::string& svg) {
  const std::vector<TextBox> boxes = TextBoxes(svg);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox& a = boxes[i];
      const TextBox& b = boxes[j];
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << "\"" << a.text << "\" overlaps \"" << b.text << "\"";
    }
  }
}

// Every text of the chart lies inside the picture, by the width the chart itself counts on (which
// ChartText's test holds to the font). The rotated label of the rate axis has no x and is left out.
inline void ExpectTextsInside(const std::string& svg) {
  int texts = 0;
  for (std::size_t at = svg.find("<text x="); at != std::string::npos; at = svg.find("<text x=", at + 1)) {
    const std::string text = DecodedText(svg, at);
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
