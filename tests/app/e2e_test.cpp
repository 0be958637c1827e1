// The real program on a virtual X display, driven as a person would: found by its title, the
// Down key held, a shape typed and "Vytvořit síť" clicked, and screenshots whose pixels are read
// back. Every step waits for what it needs to see, however busy the machine, up to a deadline
// that only a broken program reaches.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

// Window coordinates of the playfield and of what the test looks at.
const QRect PlayfieldArea(8, 104, 809, 537);
const QRect SynapseArea(472, 8, 50, 13);
const QPoint ShapeField(200, 34);
const QPoint BuildButton(572, 34);
const QPoint ProgressBox(744, 34);  // "Průběh"
const QPoint LearningBox(186, 64);  // "Učení"
const QPoint PingPongBox(258, 64);  // "PingPong"
const QPoint CoachBox(642, 34);     // "Trenér"

// How long a step may take before the test gives up on it.
constexpr int PatienceMs = 60000;

struct Box {
  QRect bounds;
  int pixels = 0;
};

// The bounding box of the pixels of one colour inside the playfield.
Box Find(const QImage& shot, QRgb colour) {
  Box box;
  for (int y = PlayfieldArea.top(); y <= PlayfieldArea.bottom(); ++y) {
    for (int x = PlayfieldArea.left(); x <= PlayfieldArea.right(); ++x) {
      if ((shot.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) continue;
      box.bounds |= QRect(x, y, 1, 1);
      ++box.pixels;
    }
  }
  return box;
}

// Runs once per language of the window: Czech, its own, and English, which every other gets.
class Desktop : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (QStandardPaths::findExecutable(tool).isEmpty()) {
        GTEST_SKIP() << tool
                     << " is not installed (packages xvfb, xdotool, imagemagick); the end-to-end test "
                        "needs a virtual display";
      }
    }
    // Xvfb takes a display number that no other X server holds and writes it once it accepts
    // connections.
    if (!WindowManager().isEmpty() && QStandardPaths::findExecutable(WindowManager()).isEmpty()) {
      GTEST_SKIP() << WindowManager().toStdString() << " is not installed; this test needs a window manager";
    }
    xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", Screen(), "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb_.waitForStarted()) << "Xvfb did not start";
    const QDeadlineTimer deadline(PatienceMs);
    QByteArray number;
    while (!number.endsWith('\n') && xvfb_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      number += xvfb_.readAllStandardOutput();
    }
    ASSERT_TRUE(number.endsWith('\n')) << "Xvfb gave no display: " << xvfb_.readAllStandardError().toStdString();
    const QString display = ":" + QString::fromLatin1(number.trimmed());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("LANGUAGE");
    environment.insert("LC_ALL", GetParam());
    environment.insert("XDG_CONFIG_HOME", settings_.path());     // the program's settings are the test's
    environment.insert("ZELK_LAYOUT_REPORT", LayoutReport());    // the learning view's own report of its layout
    environment.insert("ZELK_ARCHIVE_REPORT", ArchiveReport());  // and of what the network is given to learn
    environment_ = environment;
    if (!WindowManager().isEmpty()) {
      ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    }
    ASSERT_NO_FATAL_FAILURE(PrepareSettings());
    program_.setProcessEnvironment(environment);
    program_.start(ZELKPING_PATH, {});
    ASSERT_TRUE(program_.waitForStarted());
  }

  // The window manager runs a command once it manages the screen: the file it makes says so.
  void StartWindowManager() {
    const QString ready = settings_.filePath(QStringLiteral("window-manager-ready"));
    windowManager_.setProcessEnvironment(environment_);
    windowManager_.start(WindowManager(), {"--startup", "touch " + ready});
    ASSERT_TRUE(windowManager_.waitForStarted()) << "the window manager did not start";
    const QDeadlineTimer deadline(PatienceMs);
    while (!QFile::exists(ready) && !deadline.hasExpired()) windowManager_.waitForFinished(50);
    ASSERT_TRUE(QFile::exists(ready)) << "the window manager never said it was ready";
  }

  virtual QString Screen() const { return QStringLiteral("1280x1024x24"); }
  virtual QString WindowManager() const { return {}; }  // none: windows without frames
  QString LayoutReport() const { return settings_.filePath(QStringLiteral("layout.txt")); }
  QString ArchiveReport() const { return settings_.filePath(QStringLiteral("archive.txt")); }
  // The program's settings as a person left them at the last start; none: a first start.
  virtual void PrepareSettings() {}

  void TearDown() override {
    for (QProcess* process : {&program_, &windowManager_, &xvfb_}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->terminate();
      if (!process->waitForFinished(3000)) process->kill();
      process->waitForFinished(1000);
    }
  }

  // Runs a tool on the virtual display; its standard output, or nothing when it failed.
  std::optional<QByteArray> Run(const QString& tool, const QStringList& arguments, int timeout = PatienceMs) {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(tool, arguments);
    if (!process.waitForFinished(timeout) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
      process.kill();
      return std::nullopt;
    }
    return process.readAllStandardOutput();
  }

  // Finds the main window by its title, focuses it and ticks "Průběh": the learning view that opens,
  // titled "ZelkPing – průběh učení", or "ZelkPing – learning progress" in English.
  void OpenLearningView(QString& window, QString& view) {
    const auto found = Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^ZelkPing$"}, 20000);
    ASSERT_TRUE(found) << "no window titled ZelkPing appeared";
    window = QString::fromLatin1(*found).split('\n').first().trimmed();
    ASSERT_TRUE(Run("xdotool", {"windowfocus", "--sync", window}));
    ASSERT_TRUE(Run("xdotool", {"mousemove", "--window", window, QString::number(ProgressBox.x()),
                                QString::number(ProgressBox.y()), "click", "1"}));
    const auto viewFound = Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^ZelkPing .+"});
    ASSERT_TRUE(viewFound) << "no learning view appeared";
    view = QString::fromLatin1(*viewFound).split('\n').first().trimmed();
    ASSERT_NE(view, window);
  }

  // A window's place and size, as X has them (there is no window manager to add a frame).
  QRect Geometry(const QString& window) {
    const auto shell = Run("xdotool", {"getwindowgeometry", "--shell", window});
    QRect geometry;
    for (const QByteArray& line : shell.value_or(QByteArray()).split('\n')) {
      const QList<QByteArray> pair = line.split('=');
      if (pair.size() != 2) continue;
      const int value = pair[1].toInt();
      if (pair[0] == "X") geometry.moveLeft(value);
      if (pair[0] == "Y") geometry.moveTop(value);
      if (pair[0] == "WIDTH") geometry.setWidth(value);
      if (pair[0] == "HEIGHT") geometry.setHeight(value);
    }
    return geometry;
  }

  QImage Screenshot(const QString& window) {
    const auto png = Run("import", {"-window", window, "png:-"});
    return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
  }

  // Takes screenshots until one shows what `seen` looks for; the last one taken.
  QImage WaitForScreenshot(const QString& window, const std::function<bool(const QImage&)>& seen) {
    const QDeadlineTimer deadline(PatienceMs);
    QImage shot = Screenshot(window);
    while ((shot.isNull() || !seen(shot)) && !deadline.hasExpired()) shot = Screenshot(window);
    return shot;
  }

  QTemporaryDir settings_;
  QProcess xvfb_, windowManager_, program_;
  QProcessEnvironment environment_;
};

TEST_P(Desktop, TheWindowPlaysAndAnswersKeysAndClicks) {
  const auto found = Run("xdotool", {"search", "--sync", "--name", "^ZelkPing$"}, 20000);
  ASSERT_TRUE(found) << "no window titled ZelkPing appeared";
  const QString window = QString::fromLatin1(*found).split('\n').first().trimmed();

  const auto geometry = Run("xdotool", {"getwindowgeometry", "--shell", window});
  ASSERT_TRUE(geometry);
  EXPECT_TRUE(geometry->contains("WIDTH=824\n")) << geometry->toStdString();
  EXPECT_TRUE(geometry->contains("HEIGHT=648\n")) << geometry->toStdString();
  ASSERT_TRUE(Run("xdotool", {"windowfocus", "--sync", window}));  // no window manager gives it the focus

  // The first picture that shows both bats.
  const QImage before = WaitForScreenshot(window, [](const QImage& shot) {
    return shot.size() == QSize(824, 648) && Find(shot, qRgb(255, 0, 255)).pixels > 0 &&
           Find(shot, qRgb(0, 255, 255)).pixels > 0;
  });
  ASSERT_EQ(before.size(), QSize(824, 648));
  // The playfield is black apart from the two bats and the ball.
  const Box black = Find(before, qRgb(0, 0, 0));
  const Box networkBat = Find(before, qRgb(255, 0, 255));
  const Box playerBat = Find(before, qRgb(0, 255, 255));
  const Box ball = Find(before, qRgb(255, 255, 255));
  EXPECT_GT(black.pixels, PlayfieldArea.width() * PlayfieldArea.height() * 9 / 10);
  EXPECT_EQ(networkBat.bounds.left(), PlayfieldArea.left() + 8);
  EXPECT_EQ(networkBat.bounds.width(), 16);
  EXPECT_EQ(networkBat.bounds.height(), 74);
  EXPECT_EQ(playerBat.bounds, QRect(PlayfieldArea.left() + 784, PlayfieldArea.top() + 8, 16, 74));
  // The ball is 8 x 8, or cut by the playfield's edge when it is past a wall or a bat.
  EXPECT_GT(ball.pixels, 0);
  EXPECT_LE(ball.bounds.width(), 8);
  EXPECT_LE(ball.bounds.height(), 8);
  EXPECT_TRUE(ball.bounds.size() == QSize(8, 8) || ball.bounds.top() == PlayfieldArea.top() ||
              ball.bounds.bottom() == PlayfieldArea.bottom() || ball.bounds.right() == PlayfieldArea.right() ||
              ball.bounds.left() == PlayfieldArea.left())
      << "ball at " << ball.bounds.x() << "," << ball.bounds.y();

  // Holding Down moves the player's bat down, 8 pixels a tick, whole.
  ASSERT_TRUE(Run("xdotool", {"keydown", "Down"}));
  const QImage held = WaitForScreenshot(window, [&](const QImage& shot) {
    return Find(shot, qRgb(0, 255, 255)).bounds.top() - playerBat.bounds.top() >= 80;
  });
  ASSERT_TRUE(Run("xdotool", {"keyup", "Down"}));
  const Box moved = Find(held, qRgb(0, 255, 255));
  EXPECT_GE(moved.bounds.top() - playerBat.bounds.top(), 80) << "the player's bat did not follow the Down key";
  EXPECT_EQ(moved.bounds.height(), 74);

  // A shape typed into the field and a click on "Vytvořit síť" build it: the synapse count changes
  // (69 for the first 5-3-10-1, 29 for 5-4-1), so a click that was lost shows.
  const auto textPixels = [](const QImage& label) {  // the label shows text, not nothing
    int dark = 0;
    for (int y = 0; y < label.height(); ++y)
      for (int x = 0; x < label.width(); ++x) dark += qGray(label.pixel(x, y)) < 100;
    return dark;
  };
  const QImage synapsesBefore = before.copy(SynapseArea);
  EXPECT_GT(textPixels(synapsesBefore), 20);
  ASSERT_TRUE(Run("xdotool", {"mousemove", "--window", window, QString::number(ShapeField.x()),
                              QString::number(ShapeField.y()), "click", "1"}));
  ASSERT_TRUE(Run("xdotool", {"key", "ctrl+a"}));
  ASSERT_TRUE(Run("xdotool", {"type", "5-4-1"}));
  ASSERT_TRUE(Run("xdotool", {"mousemove", "--window", window, QString::number(BuildButton.x()),
                              QString::number(BuildButton.y()), "click", "1"}));
  const QImage after =
      WaitForScreenshot(window, [&](const QImage& shot) { return shot.copy(SynapseArea) != synapsesBefore; });
  EXPECT_TRUE(after.copy(SynapseArea) != synapsesBefore) << "the click on \"Vytvořit síť\" built nothing";
  EXPECT_GT(textPixels(after.copy(SynapseArea)), 20);
  if (const char* keep = std::getenv("ZELK_SCREENSHOT")) after.save(keep);
}

// "Průběh" opens the learning view, a window of its own that draws its charts; ticking it again
// closes it.
TEST_P(Desktop, ProgressOpensTheLearningViewThatDraws) {
  QString window, view;
  ASSERT_NO_FATAL_FAILURE(OpenLearningView(window, view));

  // Drawn: the charts' black backgrounds, the weights' orange and blue lines, the decision picture.
  const auto counts = [](const QImage& shot) {
    int black = 0, orange = 0, blue = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        black += (p & 0xFFFFFF) == 0;
        orange += qRed(p) > 150 && qGreen(p) < 140 && qBlue(p) < 110;
        blue += qBlue(p) > 180 && qRed(p) < 120;
      }
    }
    return std::array<int, 3>{black, orange, blue};
  };
  const QImage shot = WaitForScreenshot(view, [&](const QImage& image) {
    const std::array<int, 3> c = counts(image);
    return image.width() >= 400 && c[0] > image.width() * image.height() / 10 && c[1] > 50 && c[2] > 50;
  });
  const std::array<int, 3> drawn = counts(shot);
  EXPECT_GE(shot.width(), 400);
  EXPECT_GT(drawn[0], shot.width() * shot.height() / 10) << "no chart backgrounds";
  EXPECT_GT(drawn[1], 50) << "no positive weights or downward decisions drawn";
  EXPECT_GT(drawn[2], 50) << "no negative weights or upward decisions drawn";
  if (const char* keep = std::getenv("ZELK_VIEW_SCREENSHOT")) shot.save(keep);

  // Clearing the box closes the view.
  ASSERT_TRUE(Run("xdotool", {"mousemove", "--window", window, QString::number(ProgressBox.x()),
                              QString::number(ProgressBox.y()), "click", "1"}));
  const QDeadlineTimer deadline(PatienceMs);
  while (Run("xdotool", {"search", "--onlyvisible", "--name", "^ZelkPing .+"}) && !deadline.hasExpired()) {
  }
  EXPECT_FALSE(Run("xdotool", {"search", "--onlyvisible", "--name", "^ZelkPing .+"})) << "the view stayed open";
}

// A laptop's screen of 1366 x 768, where the main window leaves no room beside it for the view.
class Laptop : public Desktop {
protected:
  QString Screen() const override { return QStringLiteral("1366x768x24"); }
};

// The view opens beside the main window, which moves to the screen's edge to make the room, so that
// the game and its learning show together; every control in it has the room its content needs and
// no text is cut, as the view itself reports (Qt's size hints against the sizes it has).
TEST_P(Laptop, TheLearningViewOpensReadableBesideThePlayfield) {
  QString window, view;
  ASSERT_NO_FATAL_FAILURE(OpenLearningView(window, view));

  // The report of the view's size as X has it, once nothing in it is cramped (or the last one).
  const QRect screen(0, 0, 1366, 768);
  QRect placed;
  QStringList report;
  const QDeadlineTimer deadline(PatienceMs);
  do {
    placed = Geometry(view);
    QFile file(LayoutReport());
    report = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                            : QStringList();
    if (report.size() == 1 && report[0] == QStringLiteral("size %1x%2").arg(placed.width()).arg(placed.height())) {
      break;
    }
    QThread::msleep(50);
  } while (!deadline.hasExpired());
  ASSERT_FALSE(report.isEmpty()) << "the view wrote no report of its layout";
  EXPECT_EQ(report[0], QStringLiteral("size %1x%2").arg(placed.width()).arg(placed.height()));
  EXPECT_EQ(report.mid(1).join('\n').toStdString(), "") << "controls smaller than their content";

  EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                       << placed.height();
  const QRect mainNow = Geometry(window);
  EXPECT_TRUE(screen.contains(mainNow)) << "the main window left the screen";
  EXPECT_FALSE(placed.intersects(mainNow)) << "the view covers the main window at " << placed.x() << "," << placed.y()
                                           << " " << placed.width() << "x" << placed.height();
}

// With a window manager that frames the windows: the view comes back after a restart exactly where
// it was, not lower by the title bar, as a place kept with the frame in it would.
class Framed : public Desktop {
protected:
  QString Screen() const override { return QStringLiteral("1920x1080x24"); }
  QString WindowManager() const override { return QStringLiteral("openbox"); }

  // A window's own area (without the frame) on the screen, as X has it.
  QRect OnScreen(const QString& window) {
    QRect area;
    for (const QByteArray& line : Run("xwininfo", {"-id", window}).value_or(QByteArray()).split('\n')) {
      const QList<QByteArray> pair = line.trimmed().split(':');
      if (pair.size() != 2) continue;
      const int value = pair[1].trimmed().toInt();
      if (pair[0] == "Absolute upper-left X") area.moveLeft(value);
      if (pair[0] == "Absolute upper-left Y") area.moveTop(value);
      if (pair[0] == "Width") area.setWidth(value);
      if (pair[0] == "Height") area.setHeight(value);
    }
    return area;
  }

  // Ends the program as a person does (the window manager's Alt+F4 on the main window) and starts
  // it again; the view, open when it ended, opens by itself.
  void Restart(const QString& window, QString& view) {
    ASSERT_TRUE(Run("xdotool", {"windowactivate", "--sync", window}));
    ASSERT_TRUE(Run("xdotool", {"key", "alt+F4"}));
    ASSERT_TRUE(program_.waitForFinished(PatienceMs)) << "the program did not end when its window closed";
    QFile::remove(LayoutReport());
    program_.start(ZELKPING_PATH, {});
    ASSERT_TRUE(program_.waitForStarted());
    view = ShownView();
    ASSERT_FALSE(view.isEmpty()) << "the view did not come back";
  }

  // The learning view's window once it shows and has reported its layout.
  QString ShownView() {
    const auto found = Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^ZelkPing .+"});
    if (!found) return {};
    const QDeadlineTimer deadline(PatienceMs);
    while (!QFile::exists(LayoutReport()) && !deadline.hasExpired()) program_.waitForFinished(50);
    return QString::fromLatin1(*found).split('\n').first().trimmed();
  }
};

TEST_P(Framed, TheLearningViewOpensOnTheScreenAndComesBackWhereItWas) {
  const QRect screen(0, 0, 1920, 1080);
  const auto where = [](const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
  };
  QString window, view;
  ASSERT_NO_FATAL_FAILURE(OpenLearningView(window, view));
  view = ShownView();
  ASSERT_FALSE(view.isEmpty());
  const QRect opened = OnScreen(view);
  // Its title bar above it on the screen too, and its bottom not below the screen's.
  EXPECT_GT(opened.top(), screen.top()) << where(opened);
  EXPECT_TRUE(screen.contains(opened)) << where(opened);

  QString main =
      QString::fromLatin1(Run("xdotool", {"search", "--onlyvisible", "--name", "^ZelkPing$"}).value_or(QByteArray()))
          .split('\n')
          .first()
          .trimmed();
  ASSERT_NO_FATAL_FAILURE(Restart(main, view));
  QRect back = OnScreen(view);
  const QDeadlineTimer deadline(PatienceMs);
  while (back != opened && !deadline.hasExpired()) back = OnScreen(view);  // until the window manager has placed it
  EXPECT_EQ(back, opened) << "came back at " << where(back) << ", was at " << where(opened);

  // Moved by the user so that its bottom runs below the screen, it comes back whole on it.
  ASSERT_TRUE(Run("xdotool", {"windowmove", view, "1000", "400"}));
  const QDeadlineTimer moved(PatienceMs);
  while (OnScreen(view).top() != 400 && !moved.hasExpired()) {
  }
  main = QString::fromLatin1(Run("xdotool", {"search", "--onlyvisible", "--name", "^ZelkPing$"}).value_or(QByteArray()))
             .split('\n')
             .first()
             .trimmed();
  ASSERT_NO_FATAL_FAILURE(Restart(main, view));
  back = OnScreen(view);
  const QDeadlineTimer placed(PatienceMs);
  while (!screen.contains(back) && !placed.hasExpired()) back = OnScreen(view);
  EXPECT_TRUE(screen.contains(back)) << where(back);
  EXPECT_EQ(back.left(), 1000) << where(back);
}

// A person who chose, at the last start, the coach that lets them take over the network's bat, and
// left the learning view open.
class Takeover : public Desktop {
protected:
  QString Screen() const override { return QStringLiteral("1920x1080x24"); }  // room for the view beside the game
  void PrepareSettings() override {
    ASSERT_TRUE(QDir(settings_.path()).mkpath(QStringLiteral("zelkping")));
    QFile file(settings_.filePath(QStringLiteral("zelkping/zelkping.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("[learningView]\nopen=true\n[teacher]\ncoach-takes-over=true\n");
  }

  // The pattern pairs waiting for the next pass that the coach's lessons, the person's here, hold.
  int CoachWaiting() {
    QFile file(ArchiveReport());
    if (!file.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (line.startsWith("coach waiting ")) return line.mid(14).toInt();
    }
    return -1;
  }
};

// With the coach taking over, the arrow keys steer the network's bat while the ball flies to it:
// the bat follows Down and then Up (which no network's own output does by chance, both within one
// approach), and the person's lessons wait for the archive.
TEST_P(Takeover, TheArrowKeysSteerTheNetworksBatWhileTheBallFliesToIt) {
  const auto found = Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^ZelkPing$"}, 20000);
  ASSERT_TRUE(found) << "no window titled ZelkPing appeared";
  const QString window = QString::fromLatin1(*found).split('\n').first().trimmed();
  ASSERT_TRUE(Run("xdotool", {"windowfocus", "--sync", window}));
  for (const QPoint box : {LearningBox, PingPongBox, CoachBox}) {  // "Učení", "PingPong", "Trenér"
    ASSERT_TRUE(Run("xdotool", {"mousemove", "--window", window, QString::number(box.x()), QString::number(box.y()),
                                "click", "1"}));
  }
  const QDeadlineTimer shown(PatienceMs);  // the view writes its report at its first refresh
  while (CoachWaiting() < 0 && !shown.hasExpired()) QThread::msleep(50);
  EXPECT_EQ(CoachWaiting(), 0);

  // The ball's centre and the network bat's top in a screenshot; none where either is not seen.
  const auto look = [&](const QImage& shot) -> std::optional<std::pair<QPoint, int>> {
    const Box ball = Find(shot, qRgb(255, 255, 255));
    const Box bat = Find(shot, qRgb(255, 0, 255));
    if (ball.pixels == 0 || bat.pixels == 0) return std::nullopt;
    return std::pair(ball.bounds.center(), bat.bounds.top());
  };
  // Holds `key` until the network's bat has moved 48 pixels its way, or the ball turned away from
  // it; whether it moved so.
  const auto steer = [&](const char* key, int direction) {
    QImage shot = Screenshot(window);
    const auto start = look(shot);
    if (!start) return false;
    EXPECT_TRUE(Run("xdotool", {"keydown", key}));
    int lastX = start->first.x();
    bool moved = false;
    const QDeadlineTimer deadline(PatienceMs);
    while (!moved && !deadline.hasExpired()) {
      const auto now = look(Screenshot(window));
      if (!now) continue;
      if (now->first.x() > lastX) break;  // the ball goes back: the approach is over
      lastX = now->first.x();
      moved = (now->second - start->second) * direction >= 48;
    }
    EXPECT_TRUE(Run("xdotool", {"keyup", key}));
    return moved;
  };

  // Approach after approach until one shows the bat following both keys.
  bool followed = false;
  const QDeadlineTimer deadline(4 * PatienceMs);
  while (!followed && !deadline.hasExpired()) {
    // An approach that has begun: the ball far from the network's bat and coming closer.
    const auto first = look(Screenshot(window));
    const auto second = look(Screenshot(window));
    if (!first || !second || second->first.x() >= first->first.x() || second->first.x() < 400) continue;
    const bool low = second->second > PlayfieldArea.top() + PlayfieldArea.height() / 2;  // room above, not below
    followed = low ? steer("Up", -1) && steer("Down", 1) : steer("Down", 1) && steer("Up", -1);
  }
  EXPECT_TRUE(followed) << "the network's bat did not follow the arrow keys in any approach";
  const QDeadlineTimer reported(PatienceMs);
  while (CoachWaiting() <= 0 && !reported.hasExpired()) QThread::msleep(50);
  EXPECT_GT(CoachWaiting(), 0) << "the person's lessons did not wait for the archive";
}

INSTANTIATE_TEST_SUITE_P(Languages, Desktop, ::testing::Values("cs_CZ.UTF-8", "en_US.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 2);
                         });
INSTANTIATE_TEST_SUITE_P(Languages, Laptop, ::testing::Values("cs_CZ.UTF-8", "en_US.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 2);
                         });
INSTANTIATE_TEST_SUITE_P(Languages, Takeover, ::testing::Values("cs_CZ.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 2);
                         });
INSTANTIATE_TEST_SUITE_P(Languages, Framed, ::testing::Values("cs_CZ.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 2);
                         });

}  // namespace
