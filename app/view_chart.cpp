// The charts' shared look, their marks and their legends.
#include "app/view_chart.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/decimal_field.h"
#include "app/view_palette.h"

Chart::Chart(const LearningView& view, double heightPerWidth, QWidget* parent)
    : QWidget(parent), view_(view), heightPerWidth_(heightPerWidth) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // Qt need not clear the background before painting, because StartPainting fills the whole rect
  // with the background colour first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int Chart::heightForWidth(int width) const {
  // The height follows the width unless the chart's minimum height is larger: a width of 400 with
  // a heightPerWidth of 0.5 gives 200.
  return std::max(minimumHeight(), static_cast<int>(std::lround(width * heightPerWidth_)));
}

QSize Chart::sizeHint() const {
  // The preferred width is 400 pixels, or the minimum width where that is larger.
  const int width = std::max(minimumWidth(), 400);
  return QSize(width, heightForWidth(width));
}

QFont Chart::AxisFont() const {
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  return small;
}

void Chart::StartPainting(QPainter& painter) const {
  painter.fillRect(rect(), ViewColours::Background);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(AxisFont());
}

QString Chart::TickAxisName() { return QCoreApplication::translate("LearningView", "tahy hry od začátku učení"); }

void Chart::DrawShareAndTickAxes(QPainter& painter, const QRect& area, std::int64_t ticks) const {
  const QFontMetrics metrics = painter.fontMetrics();
  // The range is at least 1, so the positions below never divide by zero; with no ticks yet the
  // axis still gets its "0" mark.
  const double range = static_cast<double>(std::max<std::int64_t>(1, ticks));
  for (int percent = 0; percent <= 100; percent += 25) {
    // The percentages are measured up from the bottom: 25 % on an area 200 high with its bottom at
    // 300 lands at y 250.
    const double y = area.bottom() - area.height() * (percent / 100.0);
    painter.setPen(ViewColours::Grid);
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(ViewColours::AxisText);
    // Each percentage label is right-aligned in the strip left of the area, ending 4 pixels before
    // it.
    painter.drawText(QRectF(0, y - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(percent) + QStringLiteral(" %"));
  }
  const double step = FittingStep(range, area.width(), painter.font());
  const int marksTop = area.bottom() + 2;
  for (double tick = 0; tick <= range; tick += step) {
    const QString mark = CountMark(tick);
    const int markWidth = metrics.horizontalAdvance(mark);
    const double x = area.left() + area.width() * tick / range;
    // Each mark is centred on its tick but clamped into the widget, so the first and last marks
    // are never cut off at the edges.
    const int left = std::clamp(static_cast<int>(std::lround(x)) - markWidth / 2, 0, width() - markWidth);
    painter.drawText(QRect(left, marksTop, markWidth, metrics.height()), Qt::AlignCenter, mark);
  }
  painter.drawText(QRect(area.left(), marksTop + metrics.height(), area.width(), metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(TickAxisName(), Qt::ElideRight, area.width()));
}

double AxisStep(double range, int marks) {
  // The rough step is never below 1, so a count axis never gets fractional steps. For range 730
  // and 5 marks, rough is 146 and the power is 100; 100 is too small, so the step is 200.
  const double rough = std::max(range / marks, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  // This is reached when rough lies above five times its power: a rough of 7 gives 10.
  return 10.0 * power;
}

QString CountMark(double value) {
  const auto scaled = [value](double unit, const char* suffix) {
    // At most one decimal, none where it is 0: "2k", "2,5k" (the locale's separator).
    const double tenths = std::round(value / unit * 10.0) / 10.0;
    return FixedText(tenths, tenths == std::round(tenths) ? 0 : 1) + QLatin1String(suffix);
  };
  // A value of 1 500 000 gives "1,5M" in Czech, and 2 000 gives "2k".
  if (std::abs(value) >= 1e6) return scaled(1e6, "M");
  if (std::abs(value) >= 1e3) return scaled(1e3, "k");
  return QString::number(std::llround(value));
}

double FittingStep(double range, int length, const QFont& font) {
  const QFontMetrics metrics(font);
  const int gap = 2 * metrics.averageCharWidth();
  // No finer than marks of one digit each would allow: at most a hundred or so texts to measure.
  double step = AxisStep(range, std::max(1, length / (metrics.horizontalAdvance(QLatin1Char('0')) + gap)));
  // The loop stops after 60 tries, returning the last step even if the marks still crowd.
  for (int tries = 0; tries < 60; ++tries) {
    int widest = 0;
    for (double value = 0.0; value <= range; value += step) {
      widest = std::max(widest, metrics.horizontalAdvance(CountMark(value)));
    }
    // Spacing is the pixels between neighbouring marks. With length 400, range 1000 and step 100
    // it is 40; if "1000" is 30 wide and the gap is 12, 40 < 42, so the step grows.
    const double spacing = length * step / std::max(range, 1.0);
    if (spacing >= widest + gap || step >= range) return step;
    // The step goes 100 → 200 → 500 → 1000, since AxisStep rounds 1.5 times the step up.
    step = AxisStep(step * 1.5, 1);  // the next round step: 1, 2, 5, 10, 20 ...
  }
  return step;
}

namespace {

constexpr int SampleLength = 24;  // a legend's line sample, in pixels

struct LegendPlace {
  QPoint at;  // the sample's left end, on the text's middle line
  // This is the index into the entries passed to PlaceLegend.
  int entry;
};

// Where each entry goes: left to right, and on a further row where the width ends.
std::vector<LegendPlace> PlaceLegend(const std::vector<LegendEntry>& entries, int width, const QFontMetrics& metrics,
                                     int* height) {
  std::vector<LegendPlace> places;
  const int gap = 2 * metrics.averageCharWidth();
  int x = 0, row = 0;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const int entryWidth = SampleLength + metrics.averageCharWidth() + metrics.horizontalAdvance(entries[i].words);
    // An entry wider than the whole width still starts its own row rather than leaving an empty
    // one.
    if (x > 0 && x + entryWidth > width) {
      x = 0;
      ++row;
    }
    places.push_back({QPoint(x, row * metrics.height() + metrics.height() / 2), i});
    x += entryWidth + gap;
  }
  *height = entries.empty() ? 0 : (row + 1) * metrics.height();
  return places;
}

}  // namespace

int LegendHeight(const std::vector<LegendEntry>& entries, int width, const QFont& font) {
  int height = 0;
  // This runs the same placement as DrawLegend, so the height matches what is drawn when the same
  // font and width are used.
  PlaceLegend(entries, width, QFontMetrics(font), &height);
  return height;
}

void DrawLegend(QPainter& painter, const std::vector<LegendEntry>& entries, const QRect& area, const QColor& text) {
  const QFontMetrics metrics = painter.fontMetrics();
  int height = 0;
  for (const LegendPlace& place : PlaceLegend(entries, area.width(), metrics, &height)) {
    const QPoint at = area.topLeft() + place.at;
    const LegendEntry& entry = entries[static_cast<std::size_t>(place.entry)];
    painter.setPen(entry.pen);
    painter.drawLine(at, at + QPoint(SampleLength, 0));
    painter.setPen(text);
    // The words start one average character after the sample and may run to the area's right edge.
    const QRect words(at.x() + SampleLength + metrics.averageCharWidth(), at.y() - metrics.height() / 2,
                      area.right() - at.x(), metrics.height());
    painter.drawText(words, Qt::AlignLeft | Qt::AlignVCenter, entry.words);
  }
}
