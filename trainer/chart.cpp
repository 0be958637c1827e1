// The trainer's SVG charts: their shared frame and the way they write numbers and text.
#include "trainer/chart.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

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

// A curve's line: its colour, its width and its dash ("" for solid), as attributes.
void AppendStroke(std::string& svg, std::string_view colour, std::string_view dash) {
  svg += " stroke=\"";
  svg += colour;
  svg += "\" stroke-width=\"1.6\"";
  if (!dash.empty()) {
    svg += " stroke-dasharray=\"";
    svg += dash;
    svg += '"';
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

// A character's width in DejaVu Sans, in ems: the widest of its kind, so that a text is never
// wider than its estimate. The bold face's are at most this much wider.
constexpr double BoldFactor = 1.12;
double CharacterWidth(char c) {
  static constexpr std::string_view Narrow = " !'(),-./:;IJ[\\]fijlrt|";  // DejaVu Sans: at most 0.42 em
  static constexpr std::string_view Widest = "mwMW%@#+<=>^~&";             // up to 1 em
  if (Narrow.find(c) != std::string_view::npos) return 0.45;
  if (Widest.find(c) != std::string_view::npos) return 1.0;
  if (c >= 'A' && c <= 'Z') return 0.79;  // up to 0.787 em
  return 0.64;                            // lower-case letters, digits and the rest: up to 0.636 em
}

}  // namespace

double TextWidth(std::string_view text, double fontSize, bool bold) {
  double ems = 0.0;
  while (!text.empty()) {
    const std::size_t length = std::max<std::size_t>(Utf8Length(text), 1);
    ems += length == 1 && static_cast<unsigned char>(text.front()) < 0x80 ? CharacterWidth(text.front()) : 1.0;
    text.remove_prefix(length);
  }
  return ems * fontSize * (bold ? BoldFactor : 1.0);
}

std::string FittedText(std::string_view text, double width, double fontSize) {
  if (TextWidth(text, fontSize) <= width) return std::string(text);
  const double room = width - TextWidth("…", fontSize);
  std::size_t end = 0;  // the characters that fit before the ellipsis
  while (end < text.size()) {
    const std::size_t next = end + std::max<std::size_t>(Utf8Length(text.substr(end)), 1);
    if (TextWidth(text.substr(0, next), fontSize) > room) break;
    end = next;
  }
  std::string_view kept = text.substr(0, end);
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  return std::string(kept) + "…";
}

std::vector<std::string> WrappedText(std::string_view text, double width, double fontSize) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    // The next part: up to and including the next ", " or "; ".
    std::size_t end = text.size();
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if ((text[i] == ',' || text[i] == ';') && text[i + 1] == ' ') {
        end = i + 2;
        break;
      }
    }
    const std::string_view part = text.substr(0, end);
    text.remove_prefix(end);
    std::string longer = line + std::string(part);
    while (!longer.empty() && longer.back() == ' ') longer.pop_back();
    if (line.empty() || TextWidth(longer, fontSize) <= width) {
      line += part;
      continue;
    }
    lines.push_back(line);
    line = std::string(part);
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  for (std::string& each : lines) {
    while (!each.empty() && each.back() == ' ') each.pop_back();
    each = FittedText(each, width, fontSize);
  }
  return lines;
}

// The title is bold: cut by the plain face's width, within a room as much narrower.
Heading::Heading(std::string_view title, std::string_view subtitle)
    : title(FittedText(title, TextRoom / BoldFactor, TitleSize)),
      subtitle(WrappedText(subtitle, TextRoom, FontSize)) {}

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
  svg += "<line x1=\"" + FixedText(x1, 1) + "\" y1=\"" + FixedText(y1, 1) + "\" x2=\"" + FixedText(x2, 1) + "\" y2=\"" +
         FixedText(y2, 1) + "\" stroke=\"";
  svg += stroke;
  svg += "\"/>\n";
}

void AppendFrame(std::string& svg, const Frame& frame, const Heading& heading) {
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + FixedText(Width, 0) + "\" height=\"" +
         FixedText(Height, 0) + "\" viewBox=\"0 0 " + FixedText(Width, 0) + " " + FixedText(Height, 0) +
         "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  AppendText(svg, Width / 2, 30, "text-anchor=\"middle\" font-size=\"17\" font-weight=\"bold\"", heading.title);
  for (std::size_t i = 0; i < heading.subtitle.size(); ++i) {
    AppendText(svg, Width / 2, 52 + LineHeight * static_cast<double>(i), "text-anchor=\"middle\" fill=\"#444\"",
               heading.subtitle[i]);
  }

  // The rate axis: 0 to 100 %, a grid line every 10 %.
  for (int percent = 0; percent <= 100; percent += 10) {
    const double y = frame.Y(percent / 100.0);
    AppendLine(svg, PlotLeft, y, PlotRight, y, percent == 0 ? "black" : "#e0e0e0");
    AppendLine(svg, PlotLeft - 5, y, PlotLeft, y, "black");
    AppendText(svg, PlotLeft - 8, y + 4, "text-anchor=\"end\"", std::to_string(percent) + " %");
  }
  AppendLine(svg, PlotLeft, frame.plotTop, PlotLeft, PlotBottom, "black");
  svg += "<text transform=\"translate(24," + FixedText((frame.plotTop + PlotBottom) / 2, 1) +
         ") rotate(-90)\" text-anchor=\"middle\">balls returned / balls that reached the bat</text>\n";

  // The horizontal axis, from 0 to maxX.
  const std::int64_t step = NiceStep(frame.maxX, 8);
  for (std::int64_t value = 0; value <= frame.maxX; value += step) {
    const double x = frame.X(static_cast<double>(value));
    AppendLine(svg, x, PlotBottom, x, PlotBottom + 5, "black");
    std::string label;
    AppendInteger(label, value);
    // Centred under its tick, but the last of a long run's labels would stand out of the picture.
    const double half = TextWidth(label, FontSize) / 2;
    AppendText(svg, std::min(x, Width - 2 - half), PlotBottom + 19, "text-anchor=\"middle\"", label);
  }
  AppendText(svg, (PlotLeft + PlotRight) / 2, PlotBottom + 44, "text-anchor=\"middle\"", frame.xLabel);
}

void AppendPolyline(std::string& svg, std::string_view points, std::string_view colour, std::string_view dash) {
  svg += "<polyline fill=\"none\"";
  AppendStroke(svg, colour, dash);
  svg += " points=\"";
  svg += points;
  svg += "\"/>\n";
}

void AppendMarker(std::string& svg, double x, double y, std::string_view colour, Marker marker) {
  svg += marker == Marker::Hollow  ? "<circle r=\"3.5\" fill=\"white\" stroke-width=\"1.4\" stroke=\""
         : marker == Marker::Faint ? "<circle r=\"2\" fill-opacity=\"0.35\" fill=\""
         : marker == Marker::Large ? "<circle r=\"4.5\" fill=\""
                                   : "<circle r=\"2.5\" fill=\"";
  svg += colour;
  svg += "\" cx=\"";
  AppendFixed(svg, x, 1);
  svg += "\" cy=\"";
  AppendFixed(svg, y, 1);
  svg += "\"/>\n";
}

double LegendItemWidth(std::string_view text) { return 34 + TextWidth(text, FontSize); }

void AppendLegendItem(std::string& svg, double x, double y, std::string_view colour, std::string_view dash,
                      std::string_view text) {
  svg += "<line x1=\"" + FixedText(x, 1) + "\" y1=\"" + FixedText(y - 4, 1) + "\" x2=\"" + FixedText(x + 28, 1) + "\" y2=\"" +
         FixedText(y - 4, 1) + "\"";
  AppendStroke(svg, colour, dash);
  svg += "/>\n";
  AppendText(svg, x + 34, y, "", text);
}

}  // namespace chart
