// The charts' shared look and the axis steps.
#include "app/view_chart.h"

#include <algorithm>
#include <cmath>

Chart::Chart(const LearningView& view, QWidget* parent) : QWidget(parent), view_(view) {
  setMinimumSize(200, 150);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QFont Chart::AxisFont() const {
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  return small;
}

double AxisStep(double range, int marks) {
  const double rough = std::max(range / marks, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10.0 * power;
}
