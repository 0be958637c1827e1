// The learning view's window: its parts in columns, the refresh timer, and where it opens.
#include "app/learning_view.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/layout_check.h"
#include "app/decimal_field.h"
#include "app/view_columns.h"
#include "network/numbers.h"
#include "app/view_parts.h"

namespace {

// Where the view was, kept as its own area without the window manager's frame: a place with the
// frame in it, as Qt's saveGeometry keeps it, comes back lower by the title bar's height whenever
// it was kept before the frame was known (right after the view opened).
const char* const PlaceKey = "learningView/place";
const char* const GeometryKey = "learningView/geometry";  // where earlier versions kept it
constexpr int MostColumns = 3;
constexpr int ReadableColumnWidth = 62;  // in average characters: a column of words reads well at this width

}  // namespace

std::unique_ptr<QSettings> WindowSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zelkping"),
                                     QStringLiteral("zelkping"));
}

LearningSettings KeptLearning() { return Kept(LearningSettingTable(), LearningSettings{}); }

void KeepLearning(const LearningSettings& learning) { Keep(LearningSettingTable(), learning); }

TeacherSettings KeptTeacher() { return Kept(TeacherSettingTable(), TeacherSettings{}); }

void KeepTeacher(const TeacherSettings& teacher) { Keep(TeacherSettingTable(), teacher); }

namespace {
const QString WayKey = QStringLiteral("learning/way");
const QString TakeoverKey = QStringLiteral("teacher/coach-takes-over");
}  // namespace

bool KeptCoachTakesOver() { return WindowSettings()->value(TakeoverKey, false).toBool(); }

void KeepCoachTakesOver(bool takesOver) { WindowSettings()->setValue(TakeoverKey, takesOver); }

LearningWay KeptWay() {
  return ReadLearningWay(WindowSettings()->value(WayKey).toString().toStdString()).value_or(LearningWay::Imitation);
}

WaySettings KeptWaySettings() { return Kept(WaySettingTable(), WaySettings{}); }

void KeepWay(LearningWay way, const WaySettings& settings) {
  WindowSettings()->setValue(WayKey, QString::fromLatin1(LearningWayText(way)));
  Keep(WaySettingTable(), settings);
}

QString AllowedValuesText(const SettingWords& info) {
  if (!info.IsNumber()) {
    QStringList names;
    for (const char* choice : info.choices) names << QString::fromLatin1(choice);
    const QString last = names.takeLast();
    return LearningView::tr("%1 nebo %2").arg(names.join(QStringLiteral(", ")), last);
  }
  const SettingRange& range = info.range;
  const QString least = DecimalText(range.least), most = DecimalText(range.most);
  if (range.leastAllowed && range.mostAllowed) {
    const QString span = LearningView::tr("od %1 do %2").arg(least, most);
    return range.whole ? LearningView::tr("celé číslo %1").arg(span) : span;
  }
  return LearningView::tr("%1 a %2").arg(
      range.leastAllowed ? LearningView::tr("aspoň %1").arg(least) : LearningView::tr("větší než %1").arg(least),
      range.mostAllowed ? LearningView::tr("nejvýše %1").arg(most) : LearningView::tr("menší než %1").arg(most));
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
  layoutReport_ = qEnvironmentVariable("ZELK_LAYOUT_REPORT");
  archiveReport_ = qEnvironmentVariable("ZELK_ARCHIVE_REPORT");
  setWindowTitle(tr("ZelkPing – průběh učení"));

  timer_ = new QTimer(this);
  timer_->setInterval(1000 / RefreshesPerSecond);
  connect(timer_, &QTimer::timeout, this, &LearningView::Refresh);

  // The parts in columns, as many as the width reads well with, in a scroll area: each part always
  // has the room its content needs, and what the window's height leaves out is scrolled to.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("LearningViewScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("LearningViewParts"));
  columns_ = new PartColumns(content, MostColumns, ReadableColumnWidth * fontMetrics().averageCharWidth());
  parts_ = {BuildCurvePart(*this),   BuildDriftPart(*this), BuildDecisionPart(*this), BuildNetworkPart(*this),
            BuildArchivePart(*this), BuildWayPart(*this),   BuildLearningPart(*this)};
  for (ViewPart* part : parts_) columns_->addWidget(part);
  scroll_->setWidget(content);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);

  Refresh();  // the parts' words, which their heights depend on
  setMinimumSize(LeastSize());
  resize(PreferredSize());
  settings_ = WindowSettings();
  placed_ = RestorePlace();
}

// The place kept last, within the screen it is on: a view whose bottom the screen would cut comes
// back higher, one taller than the screen as tall as it allows.
bool LearningView::RestorePlace() {
  const QVariant kept = settings_->value(QString::fromLatin1(PlaceKey));
  if (!kept.isValid()) return restoreGeometry(settings_->value(QString::fromLatin1(GeometryKey)).toByteArray());
  QRect place = kept.toRect();
  if (!place.isValid()) return false;
  const QScreen* screen = QGuiApplication::screenAt(place.center());
  if (screen == nullptr && mainWindow_ != nullptr) screen = mainWindow_->screen();
  if (screen != nullptr) {
    const QMargins frame = FrameMargins();
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    place.setSize(place.size().boundedTo(room.size()).expandedTo(minimumSize()));
    place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() + 1 - place.width())));
    place.moveTop(std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() + 1 - place.height())));
  }
  setGeometry(place);
  return true;
}

// The window manager's frame around the view: as it is once known, and before that as it is
// around the main window; none where there is no window manager.
QMargins LearningView::FrameMargins() const {
  const QWidget* framed = frameGeometry() != geometry() || mainWindow_ == nullptr ? this : mainWindow_;
  const QRect outer = framed->frameGeometry(), inner = framed->geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

// The scroll area's room for the parts at a window width: less its vertical scroll bar.
int LearningView::PartsWidth(int windowWidth) const {
  return windowWidth - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
}

// One column, as narrow as the widest part allows, and as high as the tallest part is there: each
// part can be read whole, the others scrolled to.
QSize LearningView::LeastSize() const {
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  const QMargins margins = columns_->contentsMargins();
  const int width = columns_->minimumSize().width();
  int height = 0;
  for (const ViewPart* part : parts_) {
    height = std::max(height, part->heightForWidth(width - margins.left() - margins.right()));
  }
  return QSize(width + scrollBar, height + margins.top() + margins.bottom());
}

// Two columns, each as wide as reads well, as high as they need.
QSize LearningView::PreferredSize() const {
  const QSize parts = columns_->SizeFor(2);
  return QSize(parts.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_), parts.height());
}

void LearningView::Refresh() {
  ++refreshes_;
  for (ViewPart* part : parts_) part->Refresh();
  if (!layoutReport_.isEmpty() && isVisible()) ReportLayout();
  if (!archiveReport_.isEmpty()) ReportArchive();
}

// Where the environment names a file in ZELK_ARCHIVE_REPORT, the view writes there, whenever they
// change, the counts its archive part shows: how a test of the real program sees what the network
// is given to learn.
void LearningView::ReportArchive() {
  const QString report = QStringLiteral("archived %1\nplayer waiting %2\ncoach waiting %3\n")
                             .arg(game_.ListBoxInputArchiv.Count())
                             .arg(game_.ListBoxInput.Count())
                             .arg(game_.ListBoxInputTrener.Count());
  if (report == archiveReported_) return;
  QSaveFile file(archiveReport_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  file.write(report.toUtf8());
  if (file.commit()) archiveReported_ = report;
}

// Where the environment names a file in ZELK_LAYOUT_REPORT, the view writes there, whenever it
// changes, its size and the controls its layout leaves smaller than their content (none when it
// reads as it should): how a test of the real program on a real display sees the layout.
void LearningView::ReportLayout() {
  QStringList lines{QStringLiteral("size %1x%2").arg(width()).arg(height())};
  lines << CrampedWidgets(*this);
  const QString report = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
  if (report == reported_) return;
  QSaveFile file(layoutReport_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  file.write(report.toUtf8());
  if (file.commit()) reported_ = report;
}

void LearningView::NetworkReplaced() {
  for (ViewPart* part : parts_) part->NetworkReplaced();
}

void LearningView::ChooseLearning(const LearningSettings& chosen) { emit learningChosen(chosen); }

void LearningView::ChooseTeacher(const TeacherSettings& chosen) { emit teacherChosen(chosen); }

void LearningView::ChooseArchiveLearning(const ArchiveSettings& chosen) { emit archiveLearningChosen(chosen); }

void LearningView::ChooseCoachKind(bool takesOver) { emit coachKindChosen(takesOver); }
void LearningView::ChooseWay(LearningWay way, const WaySettings& settings) { emit wayChosen(way, settings); }

// ---- The window ----------------------------------------------------------------------------------

// Beside the main window, at the side with more room, as wide as two columns read well where
// there is that room and else as wide as the room (one column); as high as the parts need there,
// up to the screen's height. Where neither side has the room for even one column but the screen
// would beside a main window at its edge (a laptop's, with the main window in the middle), the
// main window moves to that edge first, so that the game and its learning show side by side.
// Where even that leaves no room, over the main window, as wide as two columns where the screen
// allows, but below the main window's controls, down to the bottom of the screen.
void LearningView::PlaceBesideMainWindow() {
  if (mainWindow_ == nullptr) return;
  QRect main = mainWindow_->frameGeometry();
  const QScreen* screen = mainWindow_->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QMargins margins = FrameMargins();  // the window manager's border, the main window's until the view's is known
  const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
  const QSize preferred = PreferredSize();
  int roomRight = available.right() - main.right() - frame.width();
  int roomLeft = main.left() - available.left() - frame.width();
  const bool right = roomRight >= preferred.width() || roomRight >= roomLeft;
  if (std::max(roomRight, roomLeft) < minimumWidth() && roomRight + roomLeft >= minimumWidth()) {
    mainWindow_->move(right ? available.left() : available.right() + 1 - main.width(), main.top());
    main = mainWindow_->frameGeometry();
    roomRight = available.right() - main.right() - frame.width();
    roomLeft = main.left() - available.left() - frame.width();
  }
  const int room = right ? roomRight : roomLeft;
  const int tallest = available.height() - frame.height();
  const auto heightFor = [&](int width) {
    return std::clamp(columns_->PreferredHeightFor(PartsWidth(width)), minimumHeight(),
                      std::max(minimumHeight(), tallest));
  };
  if (room >= minimumWidth()) {
    const int width = std::min(room, preferred.width());
    resize(width, heightFor(width));
    const int x = right ? main.right() + 1 : main.left() - width - frame.width();
    const int y = std::clamp(main.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - height() - frame.height()));
    move(x, y);
    return;
  }
  const int width =
      std::clamp(preferred.width(), minimumWidth(), std::max(minimumWidth(), available.width() - frame.width()));
  const int top = std::max(available.top(), mainWindow_->mapToGlobal(controls_.bottomLeft()).y() + 1);
  const int height =
      std::max(minimumHeight(), std::min(heightFor(width), available.bottom() + 1 - top - frame.height()));
  resize(width, height);
  const int x = right ? std::max(available.left(), available.right() + 1 - width - frame.width()) : available.left();
  // Where the screen is too low for the view's least height below the controls, it covers as
  // little of them as it must.
  move(x, std::max(available.top(), std::min(top, available.bottom() + 1 - height - frame.height())));
}

void LearningView::RememberGeometry() {
  if (!placed_ || isMinimized() || isMaximized()) return;  // not yet where it will be shown, or not its own place
  settings_->setValue(QString::fromLatin1(PlaceKey), geometry());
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
