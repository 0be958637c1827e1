// The learning view, headless (offscreen): opened and closed through "Průběh", its place and open
// state remembered in a throwaway settings location, the game bit for bit the same with it open,
// and its curve the trainer's on the same seed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest/QTest>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/decimal_field.h"
#include "app/layout_check.h"
#include "app/learning_view.h"
#include "app/view_chart.h"
#include "app/view_palette.h"
#include "trainer/trainer.h"

namespace {

class NoDialogs : public Dialogs {
public:
  QString file;  // what the file dialogs answer; empty: cancelled
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return file; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return file; }
  void ShowError(QWidget*, const QString& message) override { ADD_FAILURE() << message.toStdString(); }
  SaveAnswer AskSaveLearned(QWidget*) override { return SaveAnswer::Discard; }
};

class NoKeys : public KeySource {
public:
  bool UpPressed() override { return false; }
  bool DownPressed() override { return false; }
};

// Each test starts without remembered settings.
class View : public ::testing::Test {
protected:
  View() {
    WindowSettings()->clear();
    Network.SetLearning(LearningSettings{});  // the one network outlives each test's window
  }
  ~View() override { FixRandomWeightSeed(std::nullopt); }

  // A window whose game starts from the seed as the trainer's does, with the automatic opponent,
  // the coach and learning on (and serves from both sides when asked); its timer is stopped so
  // that the test ticks it.
  static std::unique_ptr<TFormBase> SeededWindow(NoDialogs& dialogs, NoKeys& keys, std::uint32_t seed,
                                                 bool pingpong = false) {
    auto form = std::make_unique<TFormBase>(dialogs, keys);
    form->Timer->stop();
    form->game.State = GameState{};  // as a game that has not played yet
    form->game.Statistics = GameStatistics{};
    FixRandomWeightSeed(seed);
    GameStart start;
    start.seed = seed;
    start.pingpong = pingpong;
    start.opponent = start.coach = start.learning = true;
    form->StartGame(start);
    return form;
  }

  NoDialogs dialogs;
  NoKeys keys;
};

void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

TEST_F(View, OpensAndClosesWithTheCheckBoxBesideTheWindow) {
  TFormBase form(dialogs, keys);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCheckBox* box = form.findChild<QCheckBox*>(QStringLiteral("CheckBoxPrubeh"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->geometry(), QRect(736, 26, 85, 17));
  EXPECT_EQ(box->text().toStdString(), "Průběh");
  EXPECT_EQ(box->toolTip().toStdString(), "Okno s průběhem učení: úspěšnost obou pálek, síť a její rozhodování");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(form.CheckBoxTrener->nextInFocusChain(), box);
  EXPECT_EQ(form.View, nullptr);  // nothing made until asked for

  Tick(box);
  ASSERT_NE(form.View, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.View));
  EXPECT_TRUE(form.View->isWindow());
  EXPECT_FALSE(form.View->isModal());
  EXPECT_EQ(form.View->windowTitle().toStdString(), "ZelkPing – průběh učení");
  EXPECT_TRUE(form.View->RefreshTimer()->isActive());
  EXPECT_EQ(form.View->RefreshTimer()->interval(), 1000 / LearningView::RefreshesPerSecond);
  // Beside the main window, not over it, where the screen has room.
  const QRect available = form.screen()->availableGeometry();
  if (available.width() >= form.frameGeometry().width() + form.View->frameGeometry().width()) {
    EXPECT_FALSE(form.View->frameGeometry().intersects(form.frameGeometry()));
  }
  EXPECT_TRUE(WindowSettings()->value("learningView/open").toBool());

  // Closing the view clears the box; clearing the box closes the view; hidden, it does nothing.
  form.View->close();
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(form.View->isVisible());
  EXPECT_FALSE(form.View->RefreshTimer()->isActive());
  EXPECT_FALSE(WindowSettings()->value("learningView/open").toBool());
  Tick(box);
  EXPECT_TRUE(form.View->isVisible());
  box->setChecked(false);
  EXPECT_FALSE(form.View->isVisible());
  const int refreshes = form.View->Refreshes();
  form.ButtonNaucitClick();
  EXPECT_EQ(form.View->Refreshes(), refreshes);

  // A click on the decision picture holds its situation while the game goes on; another releases it.
  QWidget* decisions = form.View->findChild<QWidget*>(QStringLiteral("DecisionChart"));
  QLabel* decisionWords = form.View->findChild<QLabel*>(QStringLiteral("DecisionWords"));
  ASSERT_TRUE(decisions && decisionWords);
  const auto ballXShown = [&] { return decisionWords->text().section(QStringLiteral(","), 0, 0); };  // "… x = 144"
  QTest::mouseClick(decisions, Qt::LeftButton);
  const QString heldX = ballXShown();
  EXPECT_TRUE(heldX.endsWith(QStringLiteral("x = %1").arg(form.game.State.BallX, 0, 'f', 0))) << heldX.toStdString();
  EXPECT_TRUE(decisionWords->text().contains(QStringLiteral("Podrženo")));
  const double ballX = form.game.State.BallX;
  while (std::abs(form.game.State.BallX - ballX) < 2.0) form.TimerTimer();
  form.View->Refresh();
  EXPECT_EQ(ballXShown(), heldX);
  QTest::mouseClick(decisions, Qt::LeftButton);
  EXPECT_FALSE(decisionWords->text().contains(QStringLiteral("Podrženo")));
  EXPECT_TRUE(ballXShown().endsWith(QStringLiteral("x = %1").arg(form.game.State.BallX, 0, 'f', 0)));

  // Minimised, it stops refreshing too.
  box->setChecked(true);
  form.View->showMinimized();
  EXPECT_FALSE(form.View->RefreshTimer()->isActive());
  form.View->showNormal();
  EXPECT_TRUE(form.View->RefreshTimer()->isActive());
}

TEST_F(View, RemembersItsPlaceSizeAndWhetherItWasOpen) {
  const QRect chosen(40, 60, 700, 560);
  {
    TFormBase form(dialogs, keys);
    form.show();
    form.CheckBoxPrubeh->setChecked(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.View));
    form.View->setGeometry(chosen);
    // The user closes the main window with the view open; the program then quits, which closes
    // every window left.
    ASSERT_TRUE(form.close());
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
  }
  {
    TFormBase form(dialogs, keys);
    EXPECT_FALSE(form.CheckBoxPrubeh->isChecked());  // cleared as the layout has it, until shown
    form.show();
    ASSERT_TRUE(form.CheckBoxPrubeh->isChecked());
    ASSERT_NE(form.View, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.View));
    EXPECT_EQ(form.View->geometry(), chosen);
    form.View->close();
  }
  TFormBase form(dialogs, keys);
  form.show();
  EXPECT_FALSE(form.CheckBoxPrubeh->isChecked());
  EXPECT_EQ(form.View, nullptr);
}

// Field by field: the struct has padding, which holds anything.
bool SameState(const GameState& a, const GameState& b) {
  const auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return same(a.BallX, b.BallX) && same(a.BallY, b.BallY) && same(a.BallVX, b.BallVX) && same(a.BallVY, b.BallVY) &&
         same(a.Speed, b.Speed) && same(a.BatNetY, b.BatNetY) && same(a.BatPlayerY, b.BatPlayerY) &&
         a.ServeSide == b.ServeSide && same(a.FollowOffset, b.FollowOffset) && a.RecordIdle == b.RecordIdle;
}

// Everything the ticks leave behind, bit for bit.
struct Outcome {
  GameStatistics statistics;
  GameState state;
  std::vector<double> network;     // every weight, delta weight, bias, delta and output
  std::vector<std::string> texts;  // the labels and the archive

  explicit Outcome(const TFormBase& form) : Outcome(form.game, Network) {}
  Outcome(const Game& game, const ZELK_NETWORK& played) : statistics(game.Statistics), state(game.State) {
    for (const ZELK_LAYER& layer : played.Layers) {
      for (const ZELK_NEURON& neuron : layer.Neurons) {
        network.insert(network.end(), neuron.Weights.begin(), neuron.Weights.end());
        network.insert(network.end(), neuron.DeltaWeights.begin(), neuron.DeltaWeights.end());
        network.insert(network.end(), {neuron.BiasWeight, neuron.BiasDeltaWeight, neuron.Delta, neuron.Output});
      }
    }
    texts = {game.LabelPlay.Caption, game.LabelManual.Caption, game.LabelCelkem.Caption,
             game.LabelY.Caption,    game.LabelVelx.Caption,   game.LabelVely.Caption};
    for (int i = 0; i < game.ListBoxInputArchiv.Count(); ++i) {
      texts.push_back(game.ListBoxInputArchiv.Entry(i) + " " + game.ListBoxOutputArchiv.Entry(i));
    }
  }
  bool operator==(const Outcome& other) const {
    return std::memcmp(&statistics, &other.statistics, sizeof statistics) == 0 && SameState(state, other.state) &&
           network.size() == other.network.size() &&
           std::memcmp(network.data(), other.network.data(), network.size() * sizeof(double)) == 0 &&
           texts == other.texts;
  }
};

TEST_F(View, LeavesTheGameBitForBitAsItIsWithoutIt) {
  const auto play = [this](bool withView) {
    std::unique_ptr<TFormBase> form = SeededWindow(dialogs, keys, 5);
    form->show();
    form->AnswerInterval = 0;  // the event loop, and the view's timer, run at every step of the burst
    if (withView) {
      form->CheckBoxPrubeh->setChecked(true);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(form->View));
    }
    for (int burst = 0; burst < 6; ++burst) {
      form->ButtonNaucitClick();
      for (int tick = 0; tick < 50; ++tick) {
        form->TimerTimer();
        if (withView) form->View->Refresh();
      }
      if (withView) {
        form->View->grab();  // every part painted
        QTest::mouseClick(form->View->findChild<QWidget*>(QStringLiteral("DecisionChart")), Qt::LeftButton);
      }
    }
    const Outcome outcome(*form);
    if (withView) {
      EXPECT_GT(form->View->Refreshes(), 300);
    }
    form->close();
    return outcome;
  };
  const Outcome closed = play(false);
  const Outcome open = play(true);
  EXPECT_GT(closed.statistics.LearningPasses, 0);
  EXPECT_TRUE(closed == open);
}

TEST_F(View, CurveIsTheTrainersOnTheSameSeed) {
  constexpr std::uint32_t seed = 9;
  constexpr std::int64_t ticks = 30000;
  std::vector<CurveBlock> trained;
  {
    TrainingOptions options;
    options.seed = seed;
    options.game.coach = true;
    options.ticks = ticks;
    options.block = 10;
    options.outputFile.clear();
    Trainer trainer(options);
    trainer.Run(nullptr);
    trained = trainer.Curve().Blocks();
    trained.resize(FullBlocks(trained, 10));
  }
  std::unique_ptr<TFormBase> form = SeededWindow(dialogs, keys, seed);
  for (std::int64_t burst = 0; burst < ticks / 1000; ++burst) form->ButtonNaucitClick();
  const std::vector<CurveBlock>& shown = form->Progress.Curve(10).Blocks();
  ASSERT_GE(trained.size(), 3u);
  ASSERT_EQ(shown.size(), trained.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].endTick, trained[i].endTick);
    EXPECT_EQ(shown[i].networkReturns, trained[i].networkReturns);
    EXPECT_EQ(shown[i].playerPoints, trained[i].playerPoints);
    EXPECT_EQ(shown[i].playerReturns, trained[i].playerReturns);
    EXPECT_EQ(shown[i].networkPoints, trained[i].networkPoints);
  }

  // The view words the same figures; a score reset keeps the curve, a new learning starts it again.
  form->CheckBoxPrubeh->setChecked(true);
  form->View->findChild<QComboBox*>(QStringLiteral("BlockSize"))->setCurrentIndex(0);
  const QString words = form->View->findChild<QLabel*>(QStringLiteral("CurveWords"))->text();
  EXPECT_TRUE(words.contains(QStringLiteral("Tahů: %1").arg(ticks))) << words.toStdString();
  // In the user's language: the test runs where a decimal comma is usual.
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  const QString rate = QString::number(*NetworkReturnRate(shown.back()) * 100, 'f', 1).replace('.', ',');
  EXPECT_TRUE(words.contains(rate + QStringLiteral(" %"))) << words.toStdString();
  EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("\\d\\.\\d")))) << words.toStdString();
  // The playfield's scores said beside the rates they follow from.
  EXPECT_TRUE(words.contains(QStringLiteral("Skóre na hřišti %1 : %2 plyne z obou podílů")
                                 .arg(QString::fromStdString(form->game.LabelPlay.Caption),
                                      QString::fromStdString(form->game.LabelManual.Caption))))
      << words.toStdString();
  form->LabelPlayClick();
  EXPECT_EQ(form->Progress.Curve(10).Blocks().size(), shown.size());
  form->CheckBoxStart->setChecked(true);
  EXPECT_TRUE(form->Progress.Curve(10).Blocks().empty());
  EXPECT_EQ(form->Progress.Start().Ticks, ticks);

  // So do Build and Load.
  const auto playUntilABlock = [&form] {
    while (form->Progress.Curve(10).Blocks().empty()) form->ButtonNaucitClick();
  };
  playUntilABlock();
  form->ButtonBuildClick();
  EXPECT_TRUE(form->Progress.Curve(10).Blocks().empty());
  EXPECT_EQ(form->Progress.Start().Ticks, form->game.Statistics.Ticks);
  QTemporaryDir directory;
  dialogs.file = directory.filePath(QStringLiteral("view.ini"));
  form->BitBtnSaveClick();
  playUntilABlock();
  form->BitBtnLoadClick();
  EXPECT_TRUE(form->Progress.Curve(10).Blocks().empty());
  EXPECT_EQ(form->Progress.Start().Ticks, form->game.Statistics.Ticks);
}

// The window and the trainer start a game in one place: the same seed and settings give the same
// start, and the same ticks then the same game, network and archive. (One after the other: the
// weights' random source is the thread's, and the first learning step draws from it.)
TEST_F(View, WindowAndTrainerStartTheSameGame) {
  constexpr std::uint32_t seed = 4;
  TrainingOptions options;
  options.seed = seed;
  options.game.coach = true;
  options.game.pingpong = true;
  options.ticks = 4000;
  options.outputFile.clear();
  Trainer trainer(options);
  const Game& game = trainer.PlayedGame();
  const Outcome trainerStart(game, trainer.Network());
  std::vector<bool> switches;
  for (const CheckBox* box : {&game.CheckBoxSledovat, &game.CheckBoxTrener, &game.CheckBoxUceni, &game.CheckBoxPing,
                              &game.CheckBoxStart, &game.CheckBoxGravity, &game.CheckBoxSlow}) {
    switches.push_back(box->Checked());
  }
  trainer.Run(nullptr);
  EXPECT_GT(game.Statistics.LearningPasses, 0);

  const std::unique_ptr<TFormBase> form = SeededWindow(dialogs, keys, seed, true);
  EXPECT_TRUE(Outcome(*form) == trainerStart);
  const Game& shown = form->game;
  EXPECT_EQ(switches, (std::vector<bool>{shown.CheckBoxSledovat.Checked(), shown.CheckBoxTrener.Checked(),
                                         shown.CheckBoxUceni.Checked(), shown.CheckBoxPing.Checked(),
                                         shown.CheckBoxStart.Checked(), shown.CheckBoxGravity.Checked(),
                                         shown.CheckBoxSlow.Checked()}));
  form->game.DecimalSeparator = game.DecimalSeparator;  // the labels in the trainer's "." too
  for (int burst = 0; burst < 4; ++burst) form->ButtonNaucitClick();
  EXPECT_TRUE(Outcome(*form) == Outcome(game, trainer.Network()));
}

// With learning steps between ticks, the window's bursts learn exactly what the trainer learns from
// the same seed; the window's own ticks do the steps in the time they leave, and without that
// time they do none and the view says so, the game going on.
TEST_F(View, LearnsBetweenTicksAsTheTrainerDoesAndOnlyInTheTimeLeft) {
  constexpr std::uint32_t seed = 6;
  TrainingOptions options;
  options.seed = seed;
  options.game.coach = true;
  options.game.archive.stepsPerTick = 8;
  options.ticks = 3000;
  options.outputFile.clear();
  Trainer trainer(options);
  trainer.Run(nullptr);
  const Game& trained = trainer.PlayedGame();
  EXPECT_EQ(trained.Statistics.StepsBetweenTicks, trained.Statistics.StepsBetweenTicksAsked);
  EXPECT_GT(trained.Statistics.StepsBetweenTicks, 0);

  auto form = std::make_unique<TFormBase>(dialogs, keys);
  form->Timer->stop();
  form->game.State = GameState{};
  form->game.Statistics = GameStatistics{};
  FixRandomWeightSeed(seed);
  GameStart start;
  start.seed = seed;
  start.opponent = start.coach = start.learning = true;
  start.archive.stepsPerTick = 8;
  form->StartGame(start);
  form->game.DecimalSeparator = trained.DecimalSeparator;
  for (int burst = 0; burst < 3; ++burst) form->ButtonNaucitClick();
  EXPECT_TRUE(Outcome(*form) == Outcome(trained, trainer.Network()));

  form->StepsBetweenTicksTime = std::chrono::nanoseconds(0);
  form->CheckBoxPrubeh->setChecked(true);
  const GameStatistics before = form->game.Statistics;
  for (int tick = 0; tick < 40; ++tick) form->TimerTimer();
  EXPECT_EQ(form->game.Statistics.Ticks - before.Ticks, 40);
  EXPECT_EQ(form->game.Statistics.StepsBetweenTicks, before.StepsBetweenTicks);
  EXPECT_EQ(form->game.Statistics.StepsBetweenTicksAsked - before.StepsBetweenTicksAsked, 40 * 8);
  form->View->Refresh();
  QLabel* done = form->View->findChild<QLabel*>(QStringLiteral("StepsBetweenTicksDone"));
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->isVisibleTo(form->View));
  EXPECT_TRUE(done->text().contains(QStringLiteral("jen 0 vzorů za tah z 8"))) << done->text().toStdString();
}

// Types into a field as a person does: its whole text replaced, then Enter.
void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

// The steps between ticks are chosen in the view: from the next tick, kept for the next start, a
// value out of range refused with its range; greyed where the way does not backpropagate.
TEST_F(View, ChoosesTheStepsBetweenTicksForThisGameAndTheNextStart) {
  {
    std::unique_ptr<TFormBase> form = SeededWindow(dialogs, keys, 2);
    form->CheckBoxPrubeh->setChecked(true);
    auto* steps = form->View->findChild<DecimalField*>(QStringLiteral("StepsPerTick"));
    auto* message = form->View->findChild<QLabel*>(QStringLiteral("LearningMessage"));
    auto* way = form->View->findChild<QComboBox*>(QStringLiteral("LearningWay"));
    ASSERT_TRUE(steps && message && way);
    EXPECT_EQ(steps->text(), QStringLiteral("0"));
    Type(steps, QStringLiteral("10"));
    EXPECT_EQ(form->game.ArchiveLearning.stepsPerTick, 10);
    Type(steps, QStringLiteral("2,5"));
    EXPECT_EQ(form->game.ArchiveLearning.stepsPerTick, 10);
    EXPECT_EQ(steps->text(), QStringLiteral("10"));
    EXPECT_TRUE(message->text().contains(QStringLiteral("Kroky mezi tahy musí být celé číslo od 0 do 1000, ne 2,5.")))
        << message->text().toStdString();
    way->setCurrentIndex(static_cast<int>(LearningWay::Evolution));
    form->View->Refresh();
    EXPECT_FALSE(steps->isEnabled());
    // The recommended settings are the way's: imitation learns between ticks, the others not.
    auto* recommended = form->View->findChild<QPushButton*>(QStringLiteral("RecommendedLearning"));
    recommended->click();
    EXPECT_EQ(form->game.ArchiveLearning.stepsPerTick, 0);
    way->setCurrentIndex(static_cast<int>(LearningWay::Imitation));
    form->View->Refresh();
    recommended->click();
    EXPECT_EQ(form->game.ArchiveLearning.stepsPerTick, 100);
    EXPECT_EQ(steps->text(), QStringLiteral("100"));
    Type(steps, QStringLiteral("10"));
  }
  TFormBase next(dialogs, keys);
  EXPECT_EQ(next.game.ArchiveLearning.stepsPerTick, 10);
}

// The coach's kind is chosen in the view: the person taking the network's bat over from the next
// tick, and at the next start; the drift part then draws and words the share taken over.
TEST_F(View, ChoosesThePersonTakingOverForThisGameAndTheNextStart) {
  {
    std::unique_ptr<TFormBase> form = SeededWindow(dialogs, keys, 2);
    form->CheckBoxPrubeh->setChecked(true);
    auto* kind = form->View->findChild<QComboBox*>(QStringLiteral("CoachKind"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->currentIndex(), 0);
    kind->setCurrentIndex(1);
    EXPECT_TRUE(form->game.CoachTakesOver);
    while (form->Progress.Curve(10).Blocks().empty()) form->ButtonNaucitClick();
    form->View->Refresh();
    const QString words = form->View->findChild<QLabel*>(QStringLiteral("DriftWords"))->text();
    EXPECT_TRUE(words.contains(QStringLiteral("převzal člověk"))) << words.toStdString();
    EXPECT_GT(form->game.Statistics.TakenOverTicks, 0);
  }
  TFormBase next(dialogs, keys);
  EXPECT_TRUE(next.game.CoachTakesOver);
}

TEST_F(View, ChangesHowTheNetworkLearnsAndBuildNewLearningSaveAndLoadKeepIt) {
  TFormBase form(dialogs, keys);
  form.Timer->stop();
  form.CheckBoxPrubeh->setChecked(true);
  auto* rate = form.View->findChild<DecimalField*>(QStringLiteral("LearningRate"));
  auto* momentum = form.View->findChild<DecimalField*>(QStringLiteral("Momentum"));
  auto* gain = form.View->findChild<DecimalField*>(QStringLiteral("Gain"));
  auto* rule = form.View->findChild<QComboBox*>(QStringLiteral("HiddenError"));
  ASSERT_TRUE(rate && momentum && gain && rule);
  // The network's defaults, in the user's language: a decimal comma under a Czech locale.
  EXPECT_EQ(rate->text(), QStringLiteral("0,1"));
  EXPECT_EQ(momentum->text(), QStringLiteral("0,5"));
  EXPECT_EQ(gain->text(), QStringLiteral("1"));
  EXPECT_EQ(rule->currentIndex(), 0);
  QTemporaryDir directory;
  dialogs.file = directory.filePath(QStringLiteral("defaults.ini"));
  form.BitBtnSaveClick();  // a file without settings: they are the defaults

  // Each change applies at once, the other settings staying as they were.
  Type(rate, QStringLiteral("0,02"));
  EXPECT_EQ(Network.Learning().rate, 0.02);
  EXPECT_EQ(Network.Learning().momentum, 0.5);
  Type(momentum, QStringLiteral("0.25"));
  Type(gain, QStringLiteral("2,5"));
  rule->setCurrentIndex(1);
  LearningSettings chosen;
  chosen.rate = 0.02;
  chosen.momentum = 0.25;
  chosen.gain = 2.5;
  chosen.hiddenError = HiddenErrorRule::Textbook;
  EXPECT_TRUE(Network.Learning() == chosen);
  EXPECT_EQ(momentum->text(), QStringLiteral("0,25"));  // shown as the locale writes it

  // A new network, and a new learning, learn with the chosen settings.
  form.ButtonBuildClick();
  EXPECT_TRUE(Network.Learning() == chosen);
  form.CheckBoxStart->setChecked(false);
  form.CheckBoxStart->setChecked(true);
  EXPECT_TRUE(Network.Learning() == chosen);

  // Saved with the network, and restored by loading it; the view shows what was loaded.
  dialogs.file = directory.filePath(QStringLiteral("settings.ini"));
  form.BitBtnSaveClick();
  Type(rate, QStringLiteral("0,1"));
  Type(momentum, QStringLiteral("0,5"));
  Type(gain, QStringLiteral("1"));
  rule->setCurrentIndex(0);
  EXPECT_TRUE(Network.Learning() == LearningSettings{});
  form.BitBtnLoadClick();
  EXPECT_TRUE(Network.Learning() == chosen);
  EXPECT_EQ(rate->text(), QStringLiteral("0,02"));
  EXPECT_EQ(momentum->text(), QStringLiteral("0,25"));
  EXPECT_EQ(gain->text(), QStringLiteral("2,5"));
  EXPECT_EQ(rule->currentIndex(), 1);
  // A file that holds no settings gives the defaults.
  dialogs.file = directory.filePath(QStringLiteral("defaults.ini"));
  form.BitBtnLoadClick();
  EXPECT_TRUE(Network.Learning() == LearningSettings{});
  EXPECT_EQ(rate->text(), QStringLiteral("0,1"));
  EXPECT_EQ(rule->currentIndex(), 0);
}

// What is typed into a settings field under a Czech locale: the number the user means, with a
// decimal comma or a point; a value out of its range or no number at all changes nothing and the
// part says why, with the range, under the fields.
TEST_F(View, TakesTheNumberTheUserMeansAndSaysWhyItRefusesOne) {
  TFormBase form(dialogs, keys);
  form.Timer->stop();
  form.CheckBoxPrubeh->setChecked(true);
  QLabel* message = form.View->findChild<QLabel*>(QStringLiteral("LearningMessage"));
  ASSERT_NE(message, nullptr);
  const struct {
    const char* name;
    const char* field;
    const char* typed;
    double rate, momentum;  // the network's afterwards
    const char* shown;      // the field's text afterwards
    const char* said;       // in the message; "" for none
  } cases[] = {
      {"comma", "LearningRate", "0,01", 0.01, 0.5, "0,01", ""},
      {"point", "LearningRate", "0.02", 0.02, 0.5, "0,02", ""},
      {"blanks and exponent", "LearningRate", " 3e-3 ", 0.003, 0.5, "0,003", ""},
      {"zero rate", "LearningRate", "0", 0.003, 0.5, "0,003",
       "Rychlost učení musí být větší než 0 a nejvýše 10, ne 0. Rychlost učení zůstává 0,003."},
      {"too large", "LearningRate", "10,5", 0.003, 0.5, "0,003", "větší než 0 a nejvýše 10, ne 10,5."},
      {"momentum of 1", "Momentum", "1", 0.003, 0.5, "0,5",
       "Setrvačnost musí být aspoň 0 a menší než 1, ne 1. Setrvačnost zůstává 0,5."},
      {"no number", "Momentum", "0,5,1", 0.003, 0.5, "0,5", "„0,5,1“ není číslo. Setrvačnost zůstává 0,5."},
      {"a good one clears the message", "Momentum", "0", 0.003, 0.0, "0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* field = form.View->findChild<DecimalField*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    Type(field, QString::fromUtf8(c.typed));
    EXPECT_EQ(Network.Learning().rate, c.rate);
    EXPECT_EQ(Network.Learning().momentum, c.momentum);
    EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
    const QString said = QString::fromUtf8(c.said);
    EXPECT_EQ(message->isVisibleTo(form.View), !said.isEmpty());
    if (!said.isEmpty()) {
      EXPECT_TRUE(message->text().contains(said)) << message->text().toStdString();
    }
  }
}

// The teacher's manner is chosen in the view: it applies to the game from the next tick, a value
// out of its range is refused with the range, and the next start's game begins with it. A file
// does not carry it.
TEST_F(View, ChoosesALateAndUnsteadyTeacherForThisGameAndTheNextStart) {
  {
    TFormBase form(dialogs, keys);
    form.Timer->stop();
    form.CheckBoxPrubeh->setChecked(true);
    auto* delay = form.View->findChild<DecimalField*>(QStringLiteral("TeacherDelay"));
    auto* noise = form.View->findChild<DecimalField*>(QStringLiteral("TeacherNoise"));
    auto* message = form.View->findChild<QLabel*>(QStringLiteral("LearningMessage"));
    ASSERT_TRUE(delay && noise && message);
    EXPECT_EQ(form.game.Teaching, TeacherSettings{});
    EXPECT_EQ(delay->text(), QStringLiteral("0"));
    Type(delay, QStringLiteral("8"));
    Type(noise, QStringLiteral("0,1"));  // the user's decimal comma
    EXPECT_EQ(form.game.Teaching, (TeacherSettings{8, 0.1}));
    EXPECT_EQ(noise->text(), QStringLiteral("0,1"));
    Type(delay, QStringLiteral("41"));
    EXPECT_EQ(form.game.Teaching.delay, 8);
    EXPECT_TRUE(message->isVisibleTo(form.View));
    EXPECT_TRUE(message->text().contains(QStringLiteral("od 0 do 40"))) << message->text().toStdString();
    Type(noise, QStringLiteral("0,75"));
    EXPECT_EQ(form.game.Teaching.noise, 0.1);
    // What the network learned against how it plays, drawn and said, from the first block on.
    QWidget* drift = form.View->findChild<QWidget*>(QStringLiteral("DriftChart"));
    ASSERT_NE(drift, nullptr);
    const auto playAgreementPixels = [drift] {
      const QImage image = drift->grab().toImage();
      int count = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == ViewColours::Network.rgb();
      }
      return count;
    };
    const int legendOnly = playAgreementPixels();
    form.CheckBoxSledovat->setChecked(true);
    form.CheckBoxUceni->setChecked(true);
    while (form.Progress.Curve(10).Blocks().empty()) form.ButtonNaucitClick();
    ASSERT_EQ(form.Progress.Curve(10).Blocks().size(), 1u);
    form.View->Refresh();
    EXPECT_GT(playAgreementPixels(), legendOnly) << "the one block's point";
    EXPECT_TRUE(form.View->findChild<QLabel*>(QStringLiteral("DriftWords"))->text().contains(QStringLiteral("%")));
  }
  TFormBase form(dialogs, keys);
  EXPECT_EQ(form.game.Teaching, (TeacherSettings{8, 0.1}));
  EXPECT_EQ(WindowSettings()->value(QStringLiteral("teacher/noise")).toString(), QStringLiteral("0.1"));
  // A kept value out of range gives way to the perfect rule's.
  WindowSettings()->setValue(QStringLiteral("teacher/delay"), 99);
  EXPECT_EQ(KeptTeacher(), (TeacherSettings{0, 0.1}));
}

// The settings chosen in the view are the next start's, for its new networks; a loaded file's own
// still win for its network. The button sets the recommended ones.
TEST_F(View, KeepsTheChosenSettingsForTheNextStartAndSetsTheRecommendedOnes) {
  QTemporaryDir directory;
  dialogs.file = directory.filePath(QStringLiteral("defaults.ini"));
  LearningSettings expected = RecommendedLearning();
  expected.gain = 2.5;
  {
    TFormBase form(dialogs, keys);
    form.Timer->stop();
    form.BitBtnSaveClick();  // a network with the defaults, for later
    form.CheckBoxPrubeh->setChecked(true);
    auto* recommended = form.View->findChild<QPushButton*>(QStringLiteral("RecommendedLearning"));
    ASSERT_NE(recommended, nullptr);
    EXPECT_EQ(recommended->text(), QStringLiteral("Doporučené nastavení"));
    QTest::mouseClick(recommended, Qt::LeftButton);
    EXPECT_TRUE(Network.Learning() == RecommendedLearning());
    EXPECT_EQ(form.View->findChild<DecimalField*>(QStringLiteral("LearningRate"))->text(), QStringLiteral("0,01"));
    EXPECT_EQ(form.View->findChild<QComboBox*>(QStringLiteral("HiddenError"))->currentIndex(), 1);
    Type(form.View->findChild<DecimalField*>(QStringLiteral("Gain")), QStringLiteral("2,5"));
    EXPECT_TRUE(Network.Learning() == expected);
    EXPECT_EQ(WindowSettings()->value(QStringLiteral("learning/rate")).toString(), QStringLiteral("0.01"));
    EXPECT_EQ(WindowSettings()->value(QStringLiteral("learning/gain")).toString(), QStringLiteral("2.5"));
  }
  Network.SetLearning(LearningSettings{});  // a new start's network
  TFormBase form(dialogs, keys);
  EXPECT_TRUE(Network.Learning() == expected);
  form.BitBtnLoadClick();
  EXPECT_TRUE(Network.Learning() == LearningSettings{});
  EXPECT_TRUE(KeptLearning() == expected);

  // Kept values the network does not allow give way to the defaults, each on its own.
  WindowSettings()->setValue(QStringLiteral("learning/rate"), QStringLiteral("12"));
  WindowSettings()->setValue(QStringLiteral("learning/momentum"), QStringLiteral("0,7"));
  WindowSettings()->setValue(QStringLiteral("learning/hidden-error"), QStringLiteral("other"));
  LearningSettings partly;
  partly.gain = 2.5;
  partly.initialWeights = InitialWeights::Scaled;  // the recommended ones, kept
  EXPECT_TRUE(KeptLearning() == partly);
}

// The curve's tick marks: round numbers with k and M, as many as fit beside each other; after
// 30,000 ticks in a narrow chart they used to run together ("10000200003000040000").
TEST(CurveMarks, AreRoundNumbersThatFitBesideEachOther) {
  const struct {
    double value;
    const char* text;
  } marks[] = {{0, "0"}, {500, "500"}, {2000, "2k"}, {2500, "2,5k"}, {40000, "40k"}, {1500000, "1,5M"}, {2e7, "20M"}};
  // With the Czech locale the tests run in: a decimal comma.
  for (const auto& c : marks) EXPECT_EQ(CountMark(c.value), QString::fromLatin1(c.text)) << c.value;

  const QFont font = QApplication::font();
  const QFontMetrics metrics(font);
  const struct {
    double ticks;
    int length;
  } axes[] = {{30000, 200}, {45000, 300}, {1e6, 250}, {1.2e7, 400}, {10, 500}, {1, 100}};
  for (const auto& axis : axes) {
    SCOPED_TRACE(QStringLiteral("%1 ticks in %2 pixels").arg(axis.ticks).arg(axis.length).toStdString());
    const double step = FittingStep(axis.ticks, axis.length, font);
    EXPECT_EQ(step, AxisStep(step, 1)) << "not a round step";
    EXPECT_GE(axis.ticks / step + 1, axis.ticks >= 10 ? 2 : 1);  // more than the 0 where there is room
    for (double tick = step; tick <= axis.ticks; tick += step) {
      const double spacing = axis.length * step / axis.ticks;
      const int halves =
          (metrics.horizontalAdvance(CountMark(tick - step)) + metrics.horizontalAdvance(CountMark(tick))) / 2;
      EXPECT_GE(spacing, halves + metrics.averageCharWidth()) << CountMark(tick).toStdString();
    }
  }
}

TEST(DecimalText, ReadsACommaOrAPointAndShowsTheLocalesFewestDecimals) {
  const QLocale czech(QLocale::Czech, QLocale::Czechia), english(QLocale::English, QLocale::UnitedStates);
  const struct {
    const char* text;
    std::optional<double> read;
  } typed[] = {{"0,01", 0.01},
               {"0.01", 0.01},
               {" -1,5 ", -1.5},
               {"1e-3", 0.001},
               {"10", 10.0},
               {"", std::nullopt},
               {"abc", std::nullopt},
               {"1,000.5", std::nullopt},
               {"0,5,1", std::nullopt},
               {"1 000", std::nullopt}};
  for (const auto& c : typed) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadDecimal(QString::fromUtf8(c.text), czech), c.read);
    EXPECT_EQ(ReadDecimal(QString::fromUtf8(c.text), english), c.read);
  }
  EXPECT_EQ(DecimalText(0.01, czech), QStringLiteral("0,01"));
  EXPECT_EQ(DecimalText(0.01, english), QStringLiteral("0.01"));
  EXPECT_EQ(DecimalText(0.1 + 0.2, czech), QStringLiteral("0,30000000000000004"));  // exact, not rounded
  EXPECT_EQ(DecimalText(10.0, czech), QStringLiteral("10"));
}

// At every size the view allows, from its least to a wide screen's, in both languages: every
// control has the room its content needs and no text is cut, the rest scrolled to.
TEST_F(View, GivesEveryControlTheRoomItsContentNeedsAtEverySize) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Czech");
    const std::unique_ptr<QTranslator> translator =
        english ? WindowTranslator(QLocale(QLocale::English, QLocale::UnitedStates)) : nullptr;
    if (translator != nullptr) QCoreApplication::installTranslator(translator.get());
    {
      TFormBase form(dialogs, keys);
      form.Timer->stop();
      form.show();
      form.ButtonNaucitClick();  // some of everything to show
      form.CheckBoxPrubeh->setChecked(true);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(form.View));
      const QSize least = form.View->minimumSize();
      const QSize sizes[] = {least,      {1, 1},       {480, 520},  {548, 1050},  {520, 604},  {least.width(), 1000},
                             {960, 760}, {1200, 1000}, {1366, 604}, {1900, 1000}, {2600, 1400}};
      for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        form.View->resize(size);
        form.View->Refresh();
        // The layouts' and the scroll area's events, and those they post in turn.
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
        EXPECT_GE(form.View->width(), least.width());
        EXPECT_GE(form.View->height(), least.height());
        EXPECT_EQ(CrampedWidgets(*form.View).join(QStringLiteral("\n")).toStdString(), "");
      }
      // A screen of 1366 x 768 has room for the least size below the main window's controls.
      EXPECT_LE(least.width(), 1366);
      EXPECT_LE(least.height(), 768 - 60 - form.Panel->y());
    }
    if (translator != nullptr) QCoreApplication::removeTranslator(translator.get());
  }
}

// The way to learn and its settings: the list chooses the way, which the game takes from the
// ball's next approach, and shows only the chosen way's settings; a value out of its range changes
// nothing and the part says why.
TEST_F(View, ChoosesTheWayToLearnAndItsSettings) {
  std::unique_ptr<TFormBase> form = SeededWindow(dialogs, keys, 5);
  form->CheckBoxPrubeh->setChecked(true);
  auto* way = form->View->findChild<QComboBox*>(QStringLiteral("LearningWay"));
  auto* exploration = form->View->findChild<DecimalField*>(QStringLiteral("exploration"));
  auto* approaches = form->View->findChild<DecimalField*>(QStringLiteral("candidate_approaches"));
  QLabel* message = form->View->findChild<QLabel*>(QStringLiteral("WayMessage"));
  QLabel* state = form->View->findChild<QLabel*>(QStringLiteral("WayState"));
  ASSERT_TRUE(way && exploration && approaches && message && state);
  const Game& game = form->game;
  EXPECT_EQ(way->currentIndex(), 0);
  EXPECT_FALSE(exploration->isVisibleTo(form->View));

  way->setCurrentIndex(1);
  EXPECT_EQ(game.ChosenLearningWay(), LearningWay::Successes);
  EXPECT_TRUE(exploration->isVisibleTo(form->View));
  EXPECT_FALSE(approaches->isVisibleTo(form->View));
  Type(exploration, QStringLiteral("0,25"));
  EXPECT_EQ(game.Ways.exploration, 0.25);
  Type(exploration, QStringLiteral("1,5"));
  EXPECT_EQ(game.Ways.exploration, 0.25);
  EXPECT_EQ(exploration->text(), QStringLiteral("0,25"));
  EXPECT_TRUE(message->isVisibleTo(form->View));
  EXPECT_TRUE(message->text().contains(QStringLiteral("Průzkum musí být od 0 do 1, ne 1,5. Průzkum zůstává 0,25.")))
      << message->text().toStdString();

  way->setCurrentIndex(2);
  EXPECT_FALSE(message->isVisibleTo(form->View));
  EXPECT_TRUE(approaches->isVisibleTo(form->View));
  Type(approaches, QStringLiteral("2,5"));
  EXPECT_TRUE(message->text().contains(QStringLiteral("musí být celé číslo od 1 do 1000, ne 2,5.")))
      << message->text().toStdString();
  Type(approaches, QStringLiteral("12"));
  EXPECT_EQ(game.Ways.approaches, 12);
  EXPECT_EQ(game.Ways.exploration, 0.25);  // each field changes its own setting only

  // Taken between two approaches, then the part says what the evolution does: before its first
  // candidate, the first step size chosen.
  for (int tick = 0; tick < 2000 && game.ActiveLearningWay() != LearningWay::Evolution; ++tick) form->game.TimerTimer();
  ASSERT_EQ(game.ActiveLearningWay(), LearningWay::Evolution);
  form->View->Refresh();
  EXPECT_TRUE(state->text().startsWith(QStringLiteral("Kandidátů: 0, převzatých: 0, krok teď 0,5;")))
      << state->text().toStdString();
  while (game.Statistics.Candidates == 0 && game.Statistics.Ticks < 100000) form->game.TimerTimer();
  form->View->Refresh();
  EXPECT_TRUE(state->text().startsWith(QStringLiteral("Kandidátů: 1,"))) << state->text().toStdString();
}

// The way chosen in the view, and its settings, are the next start's, as the learning settings are.
TEST_F(View, KeepsTheChosenWayAndItsSettingsForTheNextStart) {
  {
    std::unique_ptr<TFormBase> form = SeededWindow(dialogs, keys, 5);
    form->CheckBoxPrubeh->setChecked(true);
    auto* way = form->View->findChild<QComboBox*>(QStringLiteral("LearningWay"));
    auto* approaches = form->View->findChild<DecimalField*>(QStringLiteral("candidate_approaches"));
    ASSERT_TRUE(way && approaches);
    way->setCurrentIndex(static_cast<int>(LearningWay::Evolution));
    Type(approaches, QStringLiteral("12"));
    ASSERT_EQ(form->game.Ways.approaches, 12);
  }
  TFormBase next(dialogs, keys);
  EXPECT_EQ(next.game.ChosenLearningWay(), LearningWay::Evolution);
  EXPECT_EQ(next.game.Ways.approaches, 12);
  EXPECT_EQ(WindowSettings()->value(QStringLiteral("learning/way")).toString(), QStringLiteral("evolution"));
  // A kept value this version does not take gives way to the default.
  WindowSettings()->setValue(QStringLiteral("learning/way"), QStringLiteral("dreaming"));
  WindowSettings()->setValue(QStringLiteral("ways/candidate-approaches"), QStringLiteral("2.5"));
  EXPECT_EQ(KeptWay(), LearningWay::Imitation);
  EXPECT_EQ(KeptWaySettings().approaches, WaySettings{}.approaches);
}

// Each way says what it does; the settings of the learning step are greyed, with the reason, where
// the way does not use it; the recommended settings are the chosen way's.
TEST_F(View, SaysWhatEachWayDoesAndWhichSettingsItUses) {
  std::unique_ptr<TFormBase> form = SeededWindow(dialogs, keys, 5);
  form->CheckBoxPrubeh->setChecked(true);
  auto* way = form->View->findChild<QComboBox*>(QStringLiteral("LearningWay"));
  auto* words = form->View->findChild<QLabel*>(QStringLiteral("WayWords"));
  auto* unused = form->View->findChild<QLabel*>(QStringLiteral("LearningUnused"));
  auto* rate = form->View->findChild<DecimalField*>(QStringLiteral("LearningRate"));
  auto* rule = form->View->findChild<QComboBox*>(QStringLiteral("HiddenError"));
  auto* activation = form->View->findChild<QComboBox*>(QStringLiteral("Activation"));
  auto* recommended = form->View->findChild<QPushButton*>(QStringLiteral("RecommendedLearning"));
  ASSERT_TRUE(way && words && unused && rate && rule && activation && recommended);
  const struct {
    const char* name;
    LearningWay way;
    bool stepSettings;  // rate, momentum, gain and the rule in use
    LearningSettings recommended;
  } cases[] = {
      {"imitation", LearningWay::Imitation, true, RecommendedLearning()},
      {"own successes", LearningWay::Successes, true, {.rate = 0.05, .hiddenError = HiddenErrorRule::Textbook}},
      {"evolution", LearningWay::Evolution, false, LearningSettings{}},
      {"none", LearningWay::None, false, RecommendedLearning()},
  };
  QStringList explanations;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    way->setCurrentIndex(static_cast<int>(c.way));
    form->View->Refresh();
    EXPECT_FALSE(explanations.contains(words->text())) << "the same words as another way's";
    explanations << words->text();
    EXPECT_EQ(rate->isEnabled(), c.stepSettings);
    EXPECT_EQ(rule->isEnabled(), c.stepSettings);
    EXPECT_TRUE(activation->isEnabled());
    EXPECT_EQ(unused->isVisibleTo(form->View), !c.stepSettings);
    recommended->click();
    EXPECT_TRUE(Network.Learning() == c.recommended);
  }
}

TEST_F(View, ScoresAndVelocitiesSayWhatTheyAre) {
  TFormBase form(dialogs, keys);
  EXPECT_EQ(form.LabelPlay->toolTip().toStdString(), "Body neuronové sítě");
  EXPECT_EQ(form.LabelManual->toolTip().toStdString(), "Body hráče");
  const std::pair<QLabel*, const char*> velocities[] = {
      {form.LabelY, "dYbat: "}, {form.LabelVelx, "vXball: "}, {form.LabelVely, "vYball: "}};
  for (const auto& [label, name] : velocities) {
    EXPECT_TRUE(label->toolTip().startsWith(QString::fromUtf8(name))) << label->toolTip().toStdString();
    EXPECT_TRUE(label->toolTip().contains(QStringLiteral("pixel"))) << label->toolTip().toStdString();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LC_ALL", "cs_CZ.UTF-8");  // the view's figures take the decimal comma a Czech reader expects
  QApplication application(argc, argv);
  QTemporaryDir settings;  // the user's own settings stay untouched
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
