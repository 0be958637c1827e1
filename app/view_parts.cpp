// What every part of the learning view has: a title, its contents top to bottom, charts that take
// the spare height and word-wrapped words.
#include "app/view_parts.h"

ViewPart::ViewPart(const QString& title, LearningView& view) : QGroupBox(title), view_(view) {
  new QVBoxLayout(this);
}

QVBoxLayout* ViewPart::Column() const { return static_cast<QVBoxLayout*>(layout()); }

void ViewPart::AddChart(QWidget* chart, const char* name) {
  chart->setObjectName(QString::fromLatin1(name));
  Column()->addWidget(chart, 1);
  chart_ = chart;
  // A part with a chart stretches with the view; one of words alone keeps the height they need.
  QSizePolicy policy = sizePolicy();
  policy.setVerticalStretch(1);
  setSizePolicy(policy);
}

QLabel* ViewPart::AddWords(const char* name) {
  auto* label = new QLabel(this);
  if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::RichText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Column()->addWidget(label);
  return label;
}

int ViewPart::LeastHeightForWidth(int width) const {
  const int preferred = heightForWidth(width);
  if (chart_ == nullptr) return preferred;
  const QMargins margins = contentsMargins() + layout()->contentsMargins();
  const int chartWidth = width - margins.left() - margins.right();
  return preferred - (chart_->heightForWidth(chartWidth) - chart_->minimumHeight());
}
