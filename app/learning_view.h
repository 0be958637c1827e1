// The learning view: a second window beside the game that shows the learning curve, the network
// with its weights, the network's decisions over ball and bat heights beside the coach's rule, what
// the network learns from, and how it learns. It reads the game and the network and never changes
// them: a learning setting the user chooses goes to the window as learningChosen, a way to learn
// as wayChosen. It draws on its
// own timer, at most RefreshesPerSecond times a second, and does nothing while hidden or minimised.
// The figures come from game/learning_view.h; each part of the window is a ViewPart (view_parts.h).
#pragma once

#include <QRect>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "game/learning_view.h"

class PartColumns;
class QScrollArea;
class ViewPart;

// Where the window keeps its own settings (the view's place, size and whether it was open): the
// desktop's usual place for them, which tests move with QSettings::setPath.
std::unique_ptr<QSettings> WindowSettings();

// The settings of a table (network/setting.h) that the user last chose in the view, kept in the
// window's settings under each row's kept key (numbers with "."), for the next starts: `settings`
// where none was kept, and for each value that is missing or not one this version takes.
template <typename Row, typename Settings>
Settings Kept(std::span<const Row> table, Settings settings) {
  const std::unique_ptr<QSettings> kept = WindowSettings();
  for (const Row& row : table) {
    ReadSetting(row, kept->value(QString::fromLatin1(row.keptKey)).toString().toStdString(), settings);
  }
  return settings;
}
template <typename Row, typename Settings>
void Keep(std::span<const Row> table, const Settings& settings) {
  const std::unique_ptr<QSettings> kept = WindowSettings();
  for (const Row& row : table)
    kept->setValue(QString::fromLatin1(row.keptKey), QString::fromStdString(SettingText(row, settings)));
}

// The learning settings, for the networks built at the next starts.
LearningSettings KeptLearning();
void KeepLearning(const LearningSettings& settings);
// The teacher's manner (it belongs to the teacher, not to a network).
TeacherSettings KeptTeacher();
void KeepTeacher(const TeacherSettings& settings);
// The way the network learns, with the ways' settings: imitation and the defaults where none was kept.
LearningWay KeptWay();
WaySettings KeptWaySettings();
void KeepWay(LearningWay way, const WaySettings& settings);
// The coach's kind: whether the person takes the network's bat over (the rule's labels where none was kept).
bool KeptCoachTakesOver();
void KeepCoachTakesOver(bool takesOver);
// A setting's allowed values in the user's words: "větší než 0 a nejvýše 10", "system nebo textbook".
QString AllowedValuesText(const SettingWords& info);

class LearningView : public QWidget {
  Q_OBJECT
public:
  static constexpr int RefreshesPerSecond = 10;

  // The view of this game, network and curve, which must outlive it. `mainWindow` is the window it
  // is placed beside and belongs to (it closes with it); `controls` is the part of the main window,
  // in its own coordinates, that the view never covers when it opens: the controls above the
  // playfield.
  LearningView(const Game& game, const ZELK_NETWORK& network, const LearningProgress& progress, QWidget* mainWindow,
               const QRect& controls);

  // Reads the game and the network now and repaints; the timer calls it while the view shows.
  void Refresh();
  int Refreshes() const { return refreshes_; }  // how many times it has read them
  QTimer* RefreshTimer() const { return timer_; }

  // The window put another network's learning settings in place (a load): the view shows them.
  void NetworkReplaced();

  // What the parts read.
  const Game& ShownGame() const { return game_; }
  const ZELK_NETWORK& ShownNetwork() const { return network_; }
  const LearningProgress& Progress() const { return progress_; }

  // A part's request to learn with these settings; passed on to the window as learningChosen.
  void ChooseLearning(const LearningSettings& chosen);
  // A part's request for a teacher of this manner; passed on to the window as teacherChosen.
  void ChooseTeacher(const TeacherSettings& chosen);
  // A part's request for learning steps between ticks; passed on as archiveLearningChosen.
  void ChooseArchiveLearning(const ArchiveSettings& chosen);
  // A part's request for the coach's kind; passed on as coachKindChosen.
  void ChooseCoachKind(bool takesOver);
  // A part's request to learn this way with these settings of the ways; passed on as wayChosen.
  void ChooseWay(LearningWay way, const WaySettings& settings);

signals:
  void closed();  // the user closed the view
  // The user chose these learning settings; the window applies them to the network, which keeps
  // its own where it refuses them. The view shows the network's settings afterwards.
  void learningChosen(const LearningSettings& settings);
  void teacherChosen(const TeacherSettings& settings);
  void archiveLearningChosen(const ArchiveSettings& settings);
  // The coach ("Trenér") labels by the rule, or the person takes the network's bat over.
  void coachKindChosen(bool takesOver);
  // The user chose how the network learns: the way, from the ball's next approach to the network's
  // bat, and the ways' settings, which the window gives the game.
  void wayChosen(LearningWay way, const WaySettings& settings);

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  int PartsWidth(int windowWidth) const;
  QSize LeastSize() const;
  QSize PreferredSize() const;
  void PlaceBesideMainWindow();
  bool RestorePlace();  // false where none was kept
  QMargins FrameMargins() const;
  void RememberGeometry();
  void UpdateTimer();
  void ReportLayout();
  void ReportArchive();

  const Game& game_;
  const ZELK_NETWORK& network_;
  const LearningProgress& progress_;
  QWidget* mainWindow_;
  QRect controls_;

  std::unique_ptr<QSettings> settings_;
  QTimer* timer_;
  QScrollArea* scroll_;
  PartColumns* columns_;
  std::vector<ViewPart*> parts_;
  int refreshes_ = 0;
  bool placed_ = false;
  QString layoutReport_;     // the file ZELK_LAYOUT_REPORT names, if any
  QString reported_;         // what was written there last
  QString archiveReport_;    // the file ZELK_ARCHIVE_REPORT names, if any
  QString archiveReported_;  // what was written there last
};
