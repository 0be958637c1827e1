// How a chart's colour is written in words on the window.
#include "app/view_palette.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// WCAG's relative luminance of an sRGB colour, 0 for black to 1 for white.
double Luminance(const QColor& colour) {
  const auto channel = [](float value) {
    return value <= 0.03928f ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

QColor ReadableColour(const QColor& colour, const QColor& background) {
  constexpr double Enough = 3.0;
  const bool lightBackground = Luminance(background) > 0.5;
  QColor shown = colour;
  // Twenty steps of 5 % towards black or white; the last is black or white itself.
  for (int step = 1; step <= 20 && Contrast(shown, background) < Enough; ++step) {
    const float keep = 1.0f - 0.05f * static_cast<float>(step);
    const float towards = lightBackground ? 0.0f : 1.0f;
    shown = QColor::fromRgbF(colour.redF() * keep + towards * (1.0f - keep),
                             colour.greenF() * keep + towards * (1.0f - keep),
                             colour.blueF() * keep + towards * (1.0f - keep));
  }
  return shown;
}

QString ColouredWords(const QColor& colour, const QString& words) {
  const QColor background = QGuiApplication::palette().color(QPalette::Window);
  return QStringLiteral("<span style='color:%1'>%2</span>")
      .arg(ReadableColour(colour, background).name(QColor::HexRgb), words.toHtmlEscaped());
}

QString LegendWords(const QColor& colour, const QString& words) {
  return QStringLiteral("<span style='color:%1'>■</span>&nbsp;").arg(colour.name(QColor::HexRgb)) +
         ColouredWords(colour, words);
}
