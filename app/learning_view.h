// The learning view: a second window beside the game that shows the learning curve, the network
// with its weights, the network's decisions over ball and bat heights beside the coach's rule, and
// what the network learns from. It reads the game and the network and never changes them; it draws
// on its own timer, at most RefreshesPerSecond times a second, and does nothing while hidden or
// minimised. The figures come from game/learning_view.h.
#pragma once

#include <QLabel>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "game/learning_view.h"

class QComboBox;
class QDoubleSpinBox;

// Where the window keeps its own settings (the view's place, size and whether it was open): the
// desktop's usual place for them, which tests move with QSettings::setPath.
std::unique_ptr<QSettings> WindowSettings();

class LearningView : public QWidget {
  Q_OBJECT
public:
  static constexpr int RefreshesPerSecond = 10;

  // The view of this game, network and curve, which must outlive it; `mainWindow` is the window
  // it is placed beside and belongs to (it closes with it).
  LearningView(const Game& game, const ZELK_NETWORK& network, const LearningProgress& progress, QWidget* mainWindow);

  // Reads the game and the network now and repaints; the timer calls it while the view shows.
  void Refresh();
  int Refreshes() const { return refreshes_; }  // how many times it has read them
  QTimer* RefreshTimer() const { return timer_; }

  // The decision picture's situation: the game's, or one the user holds with a click.
  bool Holding() const { return held_.has_value(); }
  void Hold(bool hold);

  // The learning settings the user chose in the view: the window applies them to the network and
  // says whether it took them. The view itself never changes the network.
  std::function<bool(const LearningSettings&)> OnLearningChosen;

  // What the view shows, for the widgets that draw it.
  const LearningCurve& Curve() const;
  const Game& ShownGame() const { return game_; }
  const ZELK_NETWORK& ShownNetwork() const { return network_; }
  const LearningProgress& Progress() const { return progress_; }
  const DecisionPicture& Picture() const { return picture_; }
  // The ball's and the bat's heights the decision picture marks.
  double MarkedBallY() const { return markedBallY_; }
  double MarkedBatY() const { return markedBatY_; }

signals:
  void closed();  // the user closed the view

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void PlaceBesideMainWindow();
  void RememberGeometry();
  void UpdateTimer();
  void ShowLearning();   // the network's settings into the controls, when they changed
  void ChooseLearning(const LearningSettings& chosen);  // to the window, which applies them
  QString CurveWords() const;
  QString ArchiveWords() const;

  const Game& game_;
  const ZELK_NETWORK& network_;
  const LearningProgress& progress_;
  QWidget* mainWindow_;

  std::unique_ptr<QSettings> settings_;
  QTimer* timer_;
  QComboBox* blockSize_;
  QWidget* curveChart_;
  QLabel* curveWords_;
  QWidget* networkChart_;
  QLabel* networkWords_;
  QWidget* decisionChart_;
  QLabel* decisionWords_;
  QLabel* archiveWords_;
  QDoubleSpinBox* rate_;
  QDoubleSpinBox* momentum_;
  QDoubleSpinBox* gain_;
  QComboBox* hiddenError_;
  QLabel* learningWords_;
  LearningSettings shownLearning_;  // what the controls show

  DecisionPicture picture_;
  std::optional<GameState> held_;  // the situation held by a click
  double markedBallY_ = 0.0;
  double markedBatY_ = 0.0;
  int refreshes_ = 0;
  bool placed_ = false;
};
