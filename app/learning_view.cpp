// The learning view's window: its parts in columns, the refresh timer, and where it opens.
#include "app/learning_view.h"

#include <QCloseEvent>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <optional>

#include "app/view_columns.h"
#include "network/numbers.h"
#include "app/view_parts.h"

namespace {

const char* const GeometryKey = "learningView/geometry";

}  // namespace

std::unique_ptr<QSettings> WindowSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zelkping"),
                                     QStringLiteral("zelkping"));
}

namespace {

const char* const RateKey = "learning/rate";
const char* const MomentumKey = "learning/momentum";
const char* const GainKey = "learning/gain";
const char* const HiddenErrorKey = "learning/hiddenError";

}  // namespace

LearningSettings KeptLearning() {
  const std::unique_ptr<QSettings> settings = WindowSettings();
  LearningSettings kept;
  const auto read = [&settings](const char* key, LearningSetting setting, double& value) {
    const std::optional<double> number =
        ReadWholeFloat(settings->value(QString::fromLatin1(key)).toString().toStdString());
    if (number && LearningValueAllowed(setting, *number)) value = *number;
  };
  read(RateKey, LearningSetting::Rate, kept.rate);
  read(MomentumKey, LearningSetting::Momentum, kept.momentum);
  read(GainKey, LearningSetting::Gain, kept.gain);
  const std::optional<HiddenErrorRule> rule =
      ReadHiddenErrorRule(settings->value(QString::fromLatin1(HiddenErrorKey)).toString().toStdString());
  if (rule) kept.hiddenError = *rule;
  return kept;
}

void KeepLearning(const LearningSettings& learning) {
  const std::unique_ptr<QSettings> settings = WindowSettings();
  const auto write = [&settings](const char* key, double value) {
    settings->setValue(QString::fromLatin1(key), QString::fromStdString(FloatToExactText(value)));
  };
  write(RateKey, learning.rate);
  write(MomentumKey, learning.momentum);
  write(GainKey, learning.gain);
  settings->setValue(QString::fromLatin1(HiddenErrorKey), QString::fromLatin1(HiddenErrorRuleText(learning.hiddenError)));
}

LearningView::LearningView(const Game& game, const ZELK_NETWORK& network, const LearningProgress& progress,
                           QWidget* mainWindow, const QRect& controls)
    : QWidget(mainWindow, Qt::Window),
      game_(game),
      network_(network),
      progress_(progress),
      mainWindow_(mainWindow),
      controls_(controls) {
  setObjectName(QStringLiteral("LearningView"));
  setWindowTitle(tr("ZelkPing – průběh učení"));
  setMinimumSize(520, 480);

  timer_ = new QTimer(this);
  timer_->setInterval(1000 / RefreshesPerSecond);
  connect(timer_, &QTimer::timeout, this, &LearningView::Refresh);

  auto* columns = new PartColumns(this, 2, 0);
  parts_ = {BuildCurvePart(*this), BuildDecisionPart(*this), BuildNetworkPart(*this), BuildArchivePart(*this),
            BuildLearningPart(*this)};
  for (ViewPart* part : parts_) columns->addWidget(part);

  resize(960, 760);
  settings_ = WindowSettings();
  placed_ = restoreGeometry(settings_->value(QString::fromLatin1(GeometryKey)).toByteArray());
  Refresh();
}

void LearningView::Refresh() {
  ++refreshes_;
  for (ViewPart* part : parts_) part->Refresh();
}

void LearningView::NetworkReplaced() {
  for (ViewPart* part : parts_) part->NetworkReplaced();
}

void LearningView::ChooseLearning(const LearningSettings& chosen) { emit learningChosen(chosen); }

// ---- The window ----------------------------------------------------------------------------------

// Right of the main window, else left of it, shrunk to the room there down to the view's least
// size; where neither side has that room, at the side with more, over the main window as little
// as the screen allows.
void LearningView::PlaceBesideMainWindow() {
  if (mainWindow_ == nullptr) return;
  const QRect main = mainWindow_->frameGeometry();
  const QScreen* screen = mainWindow_->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QSize frame = frameGeometry().size() - size();  // the window manager's border, if known yet
  const int roomRight = available.right() - main.right() - frame.width();
  const int roomLeft = main.left() - available.left() - frame.width();
  const bool right = roomRight >= width() || roomRight >= roomLeft;
  const int room = right ? roomRight : roomLeft;
  const int width = std::clamp(room, minimumWidth(), this->width());
  const int height = std::min(this->height(), available.height() - frame.height());
  resize(width, std::max(height, minimumHeight()));
  int x = right ? main.right() + 1 : main.left() - width - frame.width();
  x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - width - frame.width()));
  // Over the main window, it leaves the controls above the playfield uncovered ("Průběh" among them).
  const bool over = x < main.right() + 1 && x + width + frame.width() > main.left();
  const int top = over ? mainWindow_->mapToGlobal(controls_.bottomLeft()).y() + 1 : main.top();
  if (over) resize(width, std::clamp(available.bottom() + 1 - top - frame.height(), minimumHeight(), this->height()));
  const int y = std::clamp(top, available.top(),
                           std::max(available.top(), available.bottom() + 1 - this->height() - frame.height()));
  move(x, y);
}

void LearningView::RememberGeometry() {
  if (!placed_) return;  // not yet where it will be shown
  settings_->setValue(QString::fromLatin1(GeometryKey), saveGeometry());
}

void LearningView::UpdateTimer() {
  if (isVisible() && !isMinimized()) {
    if (!timer_->isActive()) {
      Refresh();
      timer_->start();
    }
  } else {
    timer_->stop();
  }
}

void LearningView::closeEvent(QCloseEvent* event) {
  RememberGeometry();
  QWidget::closeEvent(event);
  emit closed();
}

void LearningView::showEvent(QShowEvent* event) {
  if (!placed_) {
    PlaceBesideMainWindow();
    placed_ = true;
  }
  QWidget::showEvent(event);
  UpdateTimer();
}

void LearningView::hideEvent(QHideEvent* event) {
  RememberGeometry();
  QWidget::hideEvent(event);
  UpdateTimer();
}

void LearningView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) UpdateTimer();
}

void LearningView::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  RememberGeometry();
}

void LearningView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RememberGeometry();
}
