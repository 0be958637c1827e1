// What the learning view's charts share: a black widget that draws from the view, its height in
// proportion to its width, the small font of axis texts and marks, the axis steps, and a legend
// of line samples that takes rows of its own.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class LearningView;
class QPainter;

class Chart : public QWidget {
public:
  // `heightPerWidth`: the chart's height for its width where the view has the room; never below
  // the least size a chart sets from what it writes.
  Chart(const LearningView& view, double heightPerWidth, QWidget* parent);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

protected:
  QFont AxisFont() const;  // the font of marks, axis names and legends: the widget's, a little smaller
  // A chart's painting starts on the background, antialiased, in the axis font.
  void StartPainting(QPainter& painter) const;
  // The axes of shares against the game's ticks since the curve started: the grid and marks of 0
  // to 100 % at the left of `area`, the ticks' marks under it (as many as fit) and the axis's name
  // on a row under those.
  void DrawShareAndTickAxes(QPainter& painter, const QRect& area, std::int64_t ticks) const;
  static QString TickAxisName();

  const LearningView& view_;

private:
  double heightPerWidth_;
};

// A step for about `marks` axis marks over 0 .. range: 1, 2 or 5 times a power of ten, at least 1.
double AxisStep(double range, int marks);

// A mark's text for a count: "0", "500", "2k", "2.5k", "1.5M", with the locale's decimal separator
// ("2,5k" in Czech), as the view's other figures.
QString CountMark(double value);

// The step of the marks along an axis of `length` pixels over 0 .. range: the finest round step
// (AxisStep's) at which every mark's text, as CountMark writes it in this font, fits beside its
// neighbours with a gap of two average characters.
double FittingStep(double range, int length, const QFont& font);

// A legend: each entry a short line sample drawn with its pen and its words, entries side by side
// and on further rows where the width ends.
struct LegendEntry {
  QPen pen;
  QString words;
};
int LegendHeight(const std::vector<LegendEntry>& entries, int width, const QFont& font);
void DrawLegend(QPainter& painter, const std::vector<LegendEntry>& entries, const QRect& area, const QColor& text);
