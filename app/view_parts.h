// The learning view's parts: each a titled box that reads what it shows from the view (the game,
// the network, the curve) and knows nothing of the other parts. One file and one builder per part;
// the view lists the builders in the order the parts are laid out.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

class LearningView;

class ViewPart : public QGroupBox {
public:
  ViewPart(const QString& title, LearningView& view);

  // Reads the game and the network again and repaints; the view calls it while it shows.
  virtual void Refresh() = 0;
  // The window put other learning settings in place (a loaded network's): a part that shows them
  // shows them again.
  virtual void NetworkReplaced() {}

  // The part's height at this width with its chart, if it has one, at the chart's least height
  // (heightForWidth gives it with the chart as high as it reads well).
  int LeastHeightForWidth(int width) const;

protected:
  QVBoxLayout* Column() const;  // the part's contents, top to bottom
  // A chart that takes the part's spare height, named for tests and style sheets.
  void AddChart(QWidget* chart, const char* name);
  // Words under what is there: word-wrapped rich text, named when `name` is given.
  QLabel* AddWords(const char* name = nullptr);

  LearningView& view_;

private:
  QWidget* chart_ = nullptr;
};

// The parts, in the view's order. Each takes the view it reads from; the view parents and lays out
// the part.
ViewPart* BuildCurvePart(LearningView& view);     // each bat's share of returned balls per block of rallies
ViewPart* BuildDriftPart(LearningView& view);     // what the network learned against how it plays
ViewPart* BuildDecisionPart(LearningView& view);  // the network's output over ball and bat heights
ViewPart* BuildNetworkPart(LearningView& view);   // the layers, their outputs and weights
ViewPart* BuildArchivePart(LearningView& view);   // what the network learns from
ViewPart* BuildWayPart(LearningView& view);       // the way it learns: a teacher, its own successes, evolution, none
ViewPart* BuildLearningPart(LearningView& view);  // how it learns: the settings the user may change
