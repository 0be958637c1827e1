// What the learning view's charts share: a black widget that draws from the view, the small font
// of axis texts, and the round steps of an axis.
#pragma once

#include <QFont>
#include <QWidget>

class LearningView;

class Chart : public QWidget {
public:
  Chart(const LearningView& view, QWidget* parent);

protected:
  QFont AxisFont() const;  // the font of marks and axis names: the widget's, a little smaller

  const LearningView& view_;
};

// A step for about `marks` axis marks over 0 .. range: 1, 2 or 5 times a power of ten, at least 1.
double AxisStep(double range, int marks);
