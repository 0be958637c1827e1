// The main window, headless (offscreen): start-up, the layout, and every command with scripted
// answers from the file dialogs and scripted arrow keys.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QFile>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QTest>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/learning_view.h"
#include "netfile/netfile.h"
#include "network/numbers.h"
#include "tests/support/cases.h"
#include "tests/support/same_network.h"
#include "tests/support/scripted_keys.h"

namespace {

// Answers the window's dialog calls from queues the test fills beforehand and records what the
// window asked and showed, so no real dialog opens during a test; each scripted answer is used
// once, front first.
class ScriptedDialogs : public Dialogs {
public:
  // OpenFileName and SaveFileName both take from this one queue, so a test that saves and then
  // loads scripts the two answers in that call order; when the queue runs empty every later
  // request gets a null string, as a cancel.
  std::deque<QString> answers;         // the files the user picks, in order; "" cancels
  // ShowError appends here in the order the window reports; tests clear it before each case that
  // counts the messages.
  QStringList errors;                  // the messages shown
  // Overwritten by every open or save request, so they hold only what the last dialog was opened
  // with, e.g. the proposed file of the second save in SaveWritesTheNetworkWithTheGameSettings.
  QString directory, proposed;         // what the last dialog was opened with
  std::deque<SaveAnswer> saveAnswers;  // the answers to "Uložit naučenou síť?"; none: "Neukládat"
  // Counts every AskSaveLearned call, also those answered by the default; tests set it back to 0
  // right before the close they check.
  int saveQuestions = 0;

  // With nothing scripted this returns Discard without consuming anything, so a close that no test
  // scripted still closes.
  SaveAnswer AskSaveLearned(QWidget*) override {
    ++saveQuestions;
    if (saveAnswers.empty()) return SaveAnswer::Discard;
    const SaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }
  // Opening and saving go through the same Answer, so they share the answer queue and both update
  // directory and proposed.
  QString OpenFileName(QWidget*, const QString& dir, const QString& fileName) override { return Answer(dir, fileName); }
  QString SaveFileName(QWidget*, const QString& dir, const QString& fileName) override { return Answer(dir, fileName); }
  void ShowError(QWidget*, const QString& message) override { errors << message; }

private:
  // Records the arguments before looking at the queue, so even a cancelled dialog shows where it
  // started and which file it proposed.
  QString Answer(const QString& dir, const QString& fileName) {
    directory = dir;
    proposed = fileName;
    if (answers.empty()) return QString();
    QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Reads the whole file in binary mode so the text is compared byte for byte, with line ends as
// written; a file that cannot be opened yields no text, and the later find checks then fail.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a fresh window built on scripted dialogs and keys, with the stored settings
// wiped and a temporary directory for its files. Members are built in declaration order, which the
// fixture relies on: settings are cleared and the scripted objects exist before the window's
// constructor reads or keeps them.
class Window : public ::testing::Test {
protected:
  // Stopping the game timer means no tick arrives while a test clicks or runs the event loop, so
  // tick counts such as Statistics.Ticks are exactly those the test asked for.
  Window() { form.Timer->stop(); }  // the tests tick the game themselves

  // Calls the timer's slot directly, once per count, without waiting for the 25 ms interval.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) form.TimerTimer();
  }
  // Puts one entry into each of the six pattern lists, so PatternCount goes from 0 to 6 and tests
  // can see whether a command cleared them.
  void FillPatterns() {
    form.game.ListBoxInput.Append("0.1-0.2-0.3-0.4-0.5");
    form.game.ListBoxOutput.Append("1.0");
    form.game.ListBoxInputArchiv.Append("0.1-0.2-0.3-0.4-0.5");
    form.game.ListBoxOutputArchiv.Append("0.0");
    form.game.ListBoxInputTrener.Append("0.1-0.2-0.3-0.4-0.5");
    form.game.ListBoxOutputTrener.Append("0.5");
  }
  // The sum over all six lists; 0 means every list was cleared, 6 after one FillPatterns that
  // nothing cleared.
  int PatternCount() {
    return form.game.ListBoxInput.Count() + form.game.ListBoxOutput.Count() + form.game.ListBoxInputArchiv.Count() +
           form.game.ListBoxOutputArchiv.Count() + form.game.ListBoxInputTrener.Count() +
           form.game.ListBoxOutputTrener.Count();
  }
  // Writes the scores on the game's side and then lets ShowGame copy them into the widgets, which
  // is where the tests read them back.
  void SetScores(const char* play, const char* manual) {
    form.game.LabelPlay.Caption = play;
    form.game.LabelManual.Caption = manual;
    form.ShowGame();
  }

  // Returns true only so that it can initialise a member and so run before the window is made.
  static bool ForgetSettings() {
    WindowSettings()->clear();
    return true;
  }

  // Declared before form so the settings are wiped before TFormBase reads them, e.g. the folder of
  // the last file, which would otherwise leak in from an earlier test.
  bool forgotten = ForgetSettings();  // each test's window starts as on a first run
  // dialogs and keys must come before form, which takes them in its initialiser and keeps using
  // them for the whole test.
  ScriptedDialogs dialogs;
  ScriptedKeys keys;
  TFormBase form{dialogs, keys};
  // Removed with its files when the test ends; tests save and load only inside it.
  QTemporaryDir directory;
};

TEST_F(Window, StartsInItsFirstPlayableState) {
  EXPECT_EQ(form.windowTitle(), "ZelkPing");
  EXPECT_EQ(form.size(), QSize(824, 648));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());  // not resizable
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(form.EditNet->text(), "5-3-10-1");
  // 5-3-10-1 has 5·3 + 3·10 + 10·1 = 15 + 30 + 10 = 55 connections between layers, which is what
  // the caption counts.
  EXPECT_EQ(form.LabelSynapse->text(), "Synapse 55");
  EXPECT_EQ(form.LabelCelkem->text(), "0");
  EXPECT_EQ(form.LabelPlay->text(), "0");
  EXPECT_EQ(form.LabelManual->text(), "0");
  EXPECT_TRUE(form.CheckBoxStart->isChecked());
  for (QCheckBox* box : {form.CheckBoxUceni, form.CheckBoxPing, form.CheckBoxSledovat, form.CheckBoxRychle,
                         form.CheckBoxGravity, form.CheckBoxSlow, form.CheckBoxTrener}) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }
  EXPECT_EQ(Network.LayerCount, 4);
  // The first serve, from the network's bat.
  EXPECT_EQ(form.game.State.BallX, 24.0);
  EXPECT_EQ(form.game.State.BallY, 45.0);
  EXPECT_EQ(form.game.State.BallVX, 8.0);
  // The point is drawn as an 8×8 square centred on the ball: 24 − 4 = 20 and 45 − 4 = 41.
  EXPECT_EQ(form.PanelPoint->geometry(), QRect(20, 41, 8, 8));
  for (QWidget* panel : {form.PanelPlay, form.PanelManual, form.PanelPoint})
    EXPECT_TRUE(panel->isVisibleTo(form.Panel));
  // The burst button stays hidden; checked against the form because it is hidden there, not only
  // inside the panel.
  EXPECT_FALSE(form.ButtonNaucit->isVisibleTo(&form));
  EXPECT_FALSE(form.TimerR->isActive());
  EXPECT_EQ(form.Timer->interval(), 25);
  EXPECT_EQ(form.TimerR->interval(), 1000);
  // The program's directory, where both file dialogs start.
  EXPECT_EQ(AppDir, QCoreApplication::applicationDirPath().toStdString());
  // Both dialogs start in the program's own directory when no last file is remembered, which the
  // fixture ensures by wiping the settings.
  EXPECT_EQ(form.OpenDialogDirectory.toStdString(), AppDir);
  EXPECT_EQ(form.SaveDialogDirectory.toStdString(), AppDir);
  // A short wake-up delay shows hints almost at once when the pointer rests on a control.
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 20);
}

TEST_F(Window, LaysOutEveryControlWithItsCaptionAndHint) {
  struct Control {
    const char* name;
    QRect geometry;
    const char* caption;  // nullptr: not checked (pictures, panels, the edit field)
    const char* hint;
  } controls[] = {
      {"Label1",
       {8, 8, 460, 13},
       "Tvar neuronové sítě (např.: 5-3-10-1, 5 vstupy Xball, Yball, vXball, vYball, Ybat a 1 výstup dYbat)",
       ""},
      {"ImageIkona", {8, 56, 33, 33}, nullptr, "Zelk"},
      {"LabelY",
       {352, 52, 28, 13},
       "dYbat",
       "dYbat: pohyb pálky neuronové sítě v ose Y v posledním tahu, v pixelech (záporný nahoru)"},
      {"Label3", {48, 80, 120, 13}, "Celkem naučených vzorů", ""},
      {"LabelVelx", {352, 72, 29, 13}, "vXball", "vXball: rychlost míče v ose X, v pixelech za tah (kladná k hráči)"},
      {"LabelVely", {352, 88, 29, 13}, "vYball", "vYball: rychlost míče v ose Y, v pixelech za tah (kladná dolů)"},
      {"EditNet", {8, 24, 513, 21}, nullptr, ""},
      {"ButtonBuild", {528, 24, 89, 21}, "Vytvořit síť", "Vytvoří novou neuronovou síť"},
      {"BitBtnSave", {576, 56, 41, 21}, "", "Uložit"},
      {"Panel", {8, 104, 809, 537}, nullptr, ""},
      {"CheckBoxStart", {48, 56, 113, 17}, "Start nového učení", "Začít nové učení - rozhodit váhy"},
      {"BitBtnLoad", {528, 56, 41, 21}, "", "Načíst"},
      {"CheckBoxUceni", {176, 56, 57, 17}, "Učení", "Zapnutý proces učení"},
      {"CheckBoxPing", {248, 56, 73, 17}, "PingPong", "Oboustranné podání"},
      {"CheckBoxSledovat", {736, 80, 85, 17}, "Sledovat míč", "Automatická pálka - uměný protivník"},
      {"ButtonNaucit", {728, 24, 83, 21}, "1000 cyklů", ""},
      {"CheckBoxRychle", {736, 56, 89, 17}, "Rychlocyklus", "Zapnout rychlý režim"},
      {"CheckBoxGravity", {632, 56, 73, 17}, "Gravitace", "Zapnout gravitaci"},
      {"CheckBoxSlow", {632, 80, 97, 17}, "Zpomalení míče", "Zapnout zpomalování míče"},
      {"CheckBoxTrener", {632, 26, 85, 17}, "Trenér", "Automatický soupeř radí síti i v situacích její vlastní pálky"},
      {"CheckBoxPrubeh",
       {736, 26, 85, 17},
       "Průběh",
       "Okno s průběhem učení: úspěšnost obou pálek, síť a její rozhodování"},
      {"LabelPlay", {112, 8, 20, 37}, "0", "Body neuronové sítě"},
      {"LabelManual", {656, 8, 20, 37}, "0", "Body hráče"},
      {"PanelPlay", {8, 8, 16, 74}, nullptr, "Pálka neuronové sítě"},
      {"PanelManual", {784, 8, 16, 74}, nullptr, "Pálka hráče"},
  };
  // SCOPED_TRACE names the control in any failure; ASSERT_NE ends the test at the first control
  // the form lacks, since the checks after it would dereference a null widget.
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    auto* widget = form.findChild<QWidget*>(control.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), control.geometry);
    EXPECT_EQ(widget->toolTip().toStdString(), control.hint);
    // Pictures, panels and the edit field are only checked for geometry and hint.
    if (control.caption == nullptr) continue;
    // Only labels and buttons have a caption to compare; qobject_cast picks which text to read.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(label->text().toStdString(), control.caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      EXPECT_EQ(button->text().toStdString(), control.caption);
    }
  }
  // The right-aligned synapse label keeps its right edge at 522 as its caption grows.
  EXPECT_EQ(form.LabelSynapse->geometry().right() + 1, 472 + 50);
  EXPECT_TRUE(form.EditNet->font().bold());
  EXPECT_EQ(form.LabelPlay->font().pixelSize(), 32);
  EXPECT_TRUE(form.LabelPlay->font().bold());
  EXPECT_EQ(form.LabelPlay->palette().color(QPalette::WindowText), QColor(128, 128, 128));
  EXPECT_EQ(form.Panel->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(form.PanelPlay->palette().color(QPalette::Window), QColor(Qt::magenta));
  EXPECT_EQ(form.PanelManual->palette().color(QPalette::Window), QColor(Qt::cyan));
  EXPECT_EQ(form.PanelPoint->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(form.ImageIkona->pixmap().size(), QSize(32, 32));
  EXPECT_EQ(form.BitBtnSave->iconSize(), QSize(14, 14));
  EXPECT_EQ(form.BitBtnLoad->iconSize(), QSize(16, 16));
}

TEST_F(Window, TabOrderFollowsTheLayout) {
  const char* order[] = {"EditNet",          "ButtonBuild",    "BitBtnSave",      "BitBtnLoad",   "CheckBoxStart",
                         "CheckBoxUceni",    "CheckBoxPing",   "CheckBoxGravity", "CheckBoxSlow", "CheckBoxRychle",
                         "CheckBoxSledovat", "CheckBoxTrener", "CheckBoxPrubeh"};
  // Each pair of neighbours in the list is checked: from the previous control, the next one that
  // can take the focus must be the next name.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QWidget* widget = form.findChild<QWidget*>(order[i - 1]);
    QWidget* next = widget->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus || !next->isVisibleTo(&form)) next = next->nextInFocusChain();
    EXPECT_EQ(next->objectName().toStdString(), order[i]);
  }
}

TEST_F(Window, BuildResetsTheScoresOnlyWhenStartingANewLearning) {
  struct Case {
    const char* name;
    bool startTicked;
    const char* scoresAfter;
  } cases[] = {{"already ticked keeps the scores", true, "3"}, {"cleared resets them", false, "0"}};
  // Both cases run on the same window one after the other; every field they check is set again at
  // the top of each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set on the game's side, where the build reads it; the widget is checked afterwards to show
    // that the build left it ticked.
    form.game.CheckBoxStart.SetChecked(c.startTicked);
    FillPatterns();
    SetScores("3", "3");
    form.game.LabelCelkem.Caption = "17 (archív vzorů 2)";
    form.EditNet->setText("2-4-1");
    QTest::mouseClick(form.ButtonBuild, Qt::LeftButton);
    EXPECT_EQ(form.LabelPlay->text().toStdString(), c.scoresAfter);
    EXPECT_EQ(form.LabelManual->text().toStdString(), c.scoresAfter);
    // 2-4-1 has 2·4 + 4·1 = 12 connections.
    EXPECT_EQ(form.LabelSynapse->text(), "Synapse 12");
    EXPECT_EQ(form.LabelCelkem->text(), "0");
    // Either way a build clears the counter and all six pattern lists.
    EXPECT_EQ(PatternCount(), 0);
    EXPECT_TRUE(form.CheckBoxStart->isChecked());
    EXPECT_EQ(form.EditNet->text(), "2-4-1");
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(Window, BuildRefusesAShapeThatGivesNoNetworkToLearnSaysWhyAndKeepsEverything) {
  const struct {
    const char* shape;
    // Parts the message must contain; the quoted shape and the closing sentence are checked for
    // every case.
    QStringList says;  // besides the quoted shape
  } cases[] = {
      {"5-x-1", {"nelze použít: počet neuronů vrstvy 2, „x“, není celé číslo"}},
      {"abc", {"nelze použít: počet neuronů vrstvy 1, „abc“, není celé číslo"}},
      {"5,10,1", {"nelze použít: počet neuronů vrstvy 1, „5,10,1“, není celé číslo"}},
      {"-5-10-1", {"nelze použít: vrstvě 1 chybí počet neuronů"}},
      {"5-0-1", {"nelze použít: vrstva 2 nemá žádný neuron"}},
      {"", {"nelze použít: neudává žádnou vrstvu"}},
      {"5", {"nelze použít: má jen jednu vrstvu"}},
      // 2097152 synapses, as "Synapse" would show, but 2102272 weights with the bias and input weights
      {"2048-1024",
       {"je příliš velká", "2102272 vah", "povoleno je nejvýše 2097152", "vrstvami (2097152)", "na neuron (3072)",
        "vstupní neuron (2048)"}},
      {"70000", {"je příliš velká", "70000 neuronů", "povoleno je nejvýše 65536"}},
      {"100000-100000-100000", {"je příliš velká", "300000 neuronů"}},
  };
  // A network that has learned, with a counter, an archive, scores and no new learning asked for.
  FillPatterns();
  // Learning from the archive makes the network differ from a freshly built one, so any rebuild
  // would show in the recorded weight.
  form.game.LearnFromArchive();
  form.game.CheckBoxStart.SetChecked(false);
  // Filled again after learning so that every list has content the refused build must leave alone.
  FillPatterns();
  SetScores("3", "4");
  form.game.LabelCelkem.Caption = "17 (archív vzorů 2)";
  form.ShowGame();
  // One weight stands for the whole network: any rebuild draws new weights and this value changes.
  const double weight = Network.Layers[1].Neurons[0].Weights[0];
  const int patterns = PatternCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    dialogs.errors.clear();
    form.EditNet->setText(c.shape);
    // Return in the field builds, as the button does; the last part of the test uses
    // ButtonBuildClick for the same command.
    QTest::keyClick(form.EditNet, Qt::Key_Return);  // Enter in the shape field builds
    ASSERT_EQ(dialogs.errors.size(), 1);
    const QString& message = dialogs.errors[0];
    // The shape is quoted with „ and “ in the message.
    EXPECT_TRUE(message.contains(QStringLiteral("„%1“").arg(c.shape))) << message.toStdString();
    for (const QString& part : c.says) EXPECT_TRUE(message.contains(part)) << part.toStdString();
    EXPECT_TRUE(message.endsWith("Síť zůstává beze změny.")) << message.toStdString();
    // Nothing changed: the network, the shape field, "Synapse", the counter, the patterns, the scores.
    EXPECT_EQ(Network.LayerCount, 4);
    EXPECT_EQ(Network.Layers[1].Neurons[0].Weights[0], weight);
    EXPECT_EQ(form.EditNet->text(), "5-3-10-1");
    EXPECT_EQ(form.LabelSynapse->text(), "Synapse 55");
    EXPECT_EQ(form.LabelCelkem->text(), "17 (archív vzorů 2)");
    EXPECT_EQ(PatternCount(), patterns);
    EXPECT_EQ(form.LabelPlay->text(), "3");
    EXPECT_FALSE(form.CheckBoxStart->isChecked());
  }
  // A long shape is quoted only so far.
  dialogs.errors.clear();
  // "70000" plus 500 times "-1" is 1005 characters; only its first 60 are quoted, followed by "…",
  // and the whole message stays under 200 characters.
  const QString longShape = "70000" + QString("-1").repeated(500);
  form.EditNet->setText(longShape);
  form.ButtonBuildClick();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].contains("„" + longShape.left(60) + "…“ je příliš velká"))
      << dialogs.errors[0].toStdString();
  EXPECT_LT(dialogs.errors[0].size(), 200);
  // A shape with blanks around its numbers or a "-" at its end builds, and is shown as typed.
  form.EditNet->setText(" 5 - 4 - 1-");
  form.ButtonBuildClick();
  EXPECT_EQ(form.LabelSynapse->text(), "Synapse 24");
  EXPECT_EQ(form.EditNet->text(), " 5 - 4 - 1-");
  EXPECT_EQ(Network.LayerCount, 3);
}

TEST_F(Window, EnterInTheShapeFieldBuildsAsTheButtonDoes) {
  form.EditNet->setText("2-4-1");
  // Key_Enter is the keypad's key; the refusal test uses Key_Return, and both build.
  QTest::keyClick(form.EditNet, Qt::Key_Enter);
  EXPECT_EQ(form.LabelSynapse->text(), "Synapse 12");
  EXPECT_EQ(Network.LayerCount, 3);
}

TEST_F(Window, SaveWritesTheNetworkWithTheGameSettings) {
  form.game.CheckBoxGravity.SetChecked(true);
  // Chosen as net.txt, saved as net.ini: the window gives the file the .ini extension.
  const QString chosen = directory.filePath("net.txt");
  dialogs.answers = {chosen};
  SetScores("2", "5");
  QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
  const QString saved = directory.filePath("net.ini");
  EXPECT_TRUE(dialogs.errors.isEmpty());
  const std::string text = ReadFile(saved);
  // The two numbers after the environment's name are gravity and slowdown: gravity on, slowdown
  // off gives ";1;0"; the load test's file with slowdown only gives ";0;1".
  EXPECT_NE(text.find("Name=ZelkPing - test environment PingPong;1;0\n"), std::string::npos);
  EXPECT_NE(text.find("Type=\nNetwork=5-3-10-1\n"), std::string::npos);
  // After a save both dialogs propose that file, so the next load or save starts from it.
  EXPECT_EQ(form.SaveDialogFileName, saved);
  EXPECT_EQ(form.OpenDialogFileName, saved);
  EXPECT_EQ(dialogs.directory.toStdString(), AppDir);
  EXPECT_EQ(form.LabelPlay->text(), "2");  // nothing else changes

  // The next save proposes the file just saved.
  dialogs.answers = {QString()};
  form.BitBtnSaveClick();
  EXPECT_EQ(dialogs.proposed, saved);
}

TEST_F(Window, CancellingEitherDialogChangesNothing) {
  SetScores("4", "1");
  FillPatterns();
  form.game.CheckBoxUceni.SetChecked(true);
  form.ShowGame();
  // The first null cancels the save dialog, the second the load dialog, in that call order.
  dialogs.answers = {QString(), QString()};
  form.BitBtnSaveClick();
  form.BitBtnLoadClick();
  EXPECT_EQ(form.LabelPlay->text(), "4");
  EXPECT_EQ(form.LabelManual->text(), "1");
  EXPECT_EQ(PatternCount(), 6);
  EXPECT_TRUE(form.CheckBoxUceni->isChecked());
  EXPECT_TRUE(form.SaveDialogFileName.isEmpty());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(Window, AFailedSaveShowsTheReasonAndTheGameGoesOn) {
  // A regular file named "file" makes file/net.ini impossible to create, whatever the user's
  // rights.
  QFile blocker(directory.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString target = directory.filePath("file/net.ini");  // a directory that is a file
  dialogs.answers = {target};
  // Goes through the real click, so the error reaches the dialog from inside the button's handler
  // and must not escape it.
  QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);  // the error leaves the command
  ASSERT_EQ(dialogs.errors.size(), 1);
  // The message is exactly "Unable to write to " followed by the chosen path.
  EXPECT_EQ(dialogs.errors[0], "Unable to write to " + target);
  // The chosen name is remembered for the next save even though writing failed, while the load
  // dialog keeps no name.
  EXPECT_EQ(form.SaveDialogFileName, target);
  EXPECT_TRUE(form.OpenDialogFileName.isEmpty());
  // The game timer is stopped in the fixture, so these three calls are the only ticks and the
  // count shows the game was left working.
  Tick(3);
  EXPECT_EQ(form.game.Statistics.Ticks, 3);
}

TEST_F(Window, ClosingAsksToSaveANetworkThatLearnedSinceItWasBuiltLoadedOrSaved) {
  using Answer = Dialogs::SaveAnswer;
  QApplication::setQuitOnLastWindowClosed(false);  // the tests' application goes on
  const QString saved = directory.filePath("learned.ini");
  // Same trick as in the failed-save test: the folder part of this path is a regular file, so
  // saving there always fails.
  const QString blocked = directory.filePath("blocker/net.ini");  // a folder that is a file
  QFile blocker(directory.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const struct {
    const char* name;
    Answer answer;
    QString file;  // the save dialog's answer; "" cancels it
    bool closes;
    int errors;
  } cases[] = {
      {"Neukládat closes", Answer::Discard, {}, true, 0},
      {"Zrušit keeps the window", Answer::Cancel, {}, false, 0},
      {"Uložit saves and closes", Answer::Save, saved, true, 0},
      {"Uložit with the save dialog cancelled keeps the window", Answer::Save, QString(), false, 0},
      {"Uložit failing keeps the window and says why", Answer::Save, blocked, false, 1},
  };
  // Nothing learned, nothing asked.
  form.show();
  // A window whose network learned nothing closes without the question.
  EXPECT_TRUE(form.close());
  EXPECT_EQ(dialogs.saveQuestions, 0);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before every case, so the exists check below sees only what this case wrote.
    QFile::remove(saved);
    form.show();
    FillPatterns();
    // Learning makes the next close ask; each case learns again because a save or a rebuild in the
    // case before may have cleared that.
    form.game.LearnFromArchive();  // the network learns
    dialogs.saveQuestions = 0;
    dialogs.saveAnswers = {c.answer};
    dialogs.answers = {c.file};
    dialogs.errors.clear();
    // close() returns whether the window accepted the close; Cancel, a cancelled save dialog and a
    // failed save all keep it open.
    EXPECT_EQ(form.close(), c.closes);
    EXPECT_EQ(form.isVisible(), !c.closes);
    EXPECT_EQ(dialogs.saveQuestions, 1);
    // Only the case that answers Save with the writable path leaves the file behind.
    EXPECT_EQ(QFile::exists(saved), c.file == saved);
    EXPECT_EQ(dialogs.errors.size(), c.errors);
  }

  // Nothing is asked about a network built, saved or loaded since it learned.
  dialogs.errors.clear();
  // Each of these clears the "learned since" state; they run in array order, so the load reads the
  // file that the save just before it wrote.
  const std::function<void()> keeps[] = {
      [this] { form.ButtonBuildClick(); },
      [this, &saved] {
        dialogs.answers = {saved};
        form.BitBtnSaveClick();
      },
      [this, &saved] {
        dialogs.answers = {saved};
        form.BitBtnLoadClick();
      },
  };
  for (const auto& keep : keeps) {
    form.show();
    FillPatterns();
    form.game.LearnFromArchive();
    keep();
    dialogs.saveQuestions = 0;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(dialogs.saveQuestions, 0);
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
  QApplication::setQuitOnLastWindowClosed(true);
}

// Every way of learning that changed the network makes closing ask, evolution with a candidate
// taken over as much as a learning step; "none" changes nothing and closing asks nothing.
TEST_F(Window, ClosingAsksAfterEveryWayOfLearningThatChangedTheNetwork) {
  QApplication::setQuitOnLastWindowClosed(false);  // the tests' application goes on
  const struct {
    const char* name;
    LearningWay way;
    bool asks;
  } cases[] = {
      {"imitation", LearningWay::Imitation, true},
      {"own successes", LearningWay::Successes, true},
      {"evolution", LearningWay::Evolution, true},
      {"none", LearningWay::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh network per case, so closing only asks if this case's ticks changed it.
    form.ButtonBuildClick();  // a new network: nothing to ask about
    // With the automatic bat and learning on, the game runs by itself while the loop ticks.
    form.CheckBoxSledovat->setChecked(true);
    form.CheckBoxUceni->setChecked(true);
    form.game.ChooseLearningWay(c.way);
    const GameStatistics before = form.game.Statistics;
    // Evolution changes the network only when it takes over a better candidate, counted in
    // Improvements; the other ways count each learning step.
    const auto changed = [&] {
      const GameStatistics& now = form.game.Statistics;
      return c.way == LearningWay::Evolution ? now.Improvements > before.Improvements
                                             : now.LearningSteps > before.LearningSteps;
    };
    // Stops at the first change, or after 20000 ticks; with no learning way nothing changes and
    // all 20000 run.
    for (int tick = 0; tick < 20000 && !changed(); ++tick) form.game.TimerTimer();
    EXPECT_EQ(changed(), c.asks);
    form.show();
    dialogs.saveQuestions = 0;
    // No answer is scripted, so a question, if asked, is answered "Neukládat" and the window
    // closes either way.
    EXPECT_TRUE(form.close());  // no answer scripted: "Neukládat"
    EXPECT_EQ(dialogs.saveQuestions, c.asks ? 1 : 0);
  }
  QApplication::setQuitOnLastWindowClosed(true);
}

// A long tooltip (the recommended settings', the hidden-neuron rule's) wraps at a readable width
// instead of running off a laptop's screen on one line; the widget keeps its plain text.
TEST_F(Window, LongToolTipsWrapAtAReadableWidth) {
  // Sends the widget a tooltip help event as a resting mouse would, then finds the visible
  // top-level window of class QTipLabel, the widget Qt shows tooltips in; null if none appeared.
  const auto shownTip = [](QWidget& widget) -> QLabel* {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&widget, &help);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->inherits("QTipLabel") && top->isVisible()) return static_cast<QLabel*>(top);
    }
    return nullptr;
  };
  QLabel label(QStringLiteral("?"));
  label.setFont(form.font());
  // Six copies of a 62-character sentence, far wider than 90 average characters on one line.
  const QString words = QStringLiteral("Učebnicová chyba skrytých neuronů a škálované počáteční váhy. ").repeated(6);
  label.setToolTip(words);
  label.show();
  QLabel* tip = shownTip(label);
  ASSERT_NE(tip, nullptr);
  const QFontMetrics metrics(tip->font());
  // Wrapping keeps the tip within 90 average character widths; the message shows how wide one
  // unwrapped line would have been.
  EXPECT_LE(tip->width(), 90 * metrics.averageCharWidth()) << "one line of " << metrics.horizontalAdvance(words);
  // At least three lines tall, which a single unwrapped line would not be.
  EXPECT_GE(tip->height(), 3 * metrics.lineSpacing());
  EXPECT_EQ(label.toolTip(), words);
  // Hidden so that no tooltip is left showing for the next test.
  QToolTip::hideText();
}

TEST_F(Window, ALargeSynapseCountShortensTheCaptionBeforeItAndKeepsItsRightEdge) {
  const QString caption = form.Label1->text();
  const int right = form.LabelSynapse->geometry().right();
  const QFontMetrics metrics(form.font());
  // The caption is left-aligned, so its text ends at its x plus the width of its text.
  const auto captionEnd = [&] { return form.Label1->x() + metrics.horizontalAdvance(form.Label1->text()); };
  // The synapse label is right-aligned, so its text starts at the fixed right edge plus one minus
  // the text's width.
  const auto countStart = [&] { return right + 1 - metrics.horizontalAdvance(form.LabelSynapse->text()); };
  EXPECT_LT(captionEnd(), countStart());

  // 5·1000 + 1000·1000 + 1000·1 = 5000 + 1000000 + 1000 = 1006000 connections, a caption long
  // enough to reach into the left label's text.
  form.EditNet->setText("5-1000-1000-1");
  form.ButtonBuildClick();
  EXPECT_EQ(form.LabelSynapse->text(), "Synapse 1006000");
  EXPECT_EQ(form.LabelSynapse->geometry().right(), right);
  EXPECT_LT(captionEnd(), countStart());
  EXPECT_TRUE(form.Label1->text().endsWith(QStringLiteral("…"))) << form.Label1->text().toStdString();
  // The shortened caption keeps the full text as its hint, so nothing is lost to the reader.
  EXPECT_EQ(form.Label1->toolTip(), caption);  // the whole caption is still there to read

  // Back to a short count: the caption is whole again and the hint is removed.
  form.EditNet->setText("5-3-10-1");
  form.ButtonBuildClick();
  EXPECT_EQ(form.Label1->text(), caption);
  EXPECT_TRUE(form.Label1->toolTip().isEmpty());
}

TEST_F(Window, TheDialogsStartInTheFolderOfTheLastFileLoadedOrSavedAlsoAfterARestart) {
  QTemporaryDir other;
  const QString saved = directory.filePath("a.ini"), loaded = other.filePath("b.ini");
  dialogs.answers = {saved};
  form.BitBtnSaveClick();
  // The folder is stored in the settings, not only in the window, so a later window finds it.
  EXPECT_EQ(LastFileFolder(), directory.path());
  EXPECT_EQ(form.OpenDialogDirectory, directory.path());
  {
    // A second window made from the same scripted objects reads the settings as after a restart;
    // the braces destroy it before the load below.
    TFormBase restarted(dialogs, keys);
    EXPECT_EQ(restarted.OpenDialogDirectory, directory.path());
    EXPECT_EQ(restarted.SaveDialogDirectory, directory.path());
  }
  // A copy in another folder, so loading it changes the remembered folder to that one.
  ASSERT_TRUE(QFile::copy(saved, loaded));
  dialogs.answers = {loaded};
  form.BitBtnLoadClick();
  EXPECT_EQ(LastFileFolder(), other.path());
  TFormBase restarted(dialogs, keys);
  EXPECT_EQ(restarted.SaveDialogDirectory, other.path());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(Window, LoadRestoresTheNetworkAndTheSettingsAndStopsTheFastCycle) {
  // A network of another shape, saved with slowdown on.
  ZELK_NETWORK other;
  // A network of another shape, saved with slowdown on and gravity off, so every checked option
  // differs from the window's before the load.
  other.Build("3-2-1");
  const std::string file = directory.filePath("other.ini").toStdString();
  SaveToIni(other, file, BuildNameText(false, true), "");

  form.game.CheckBoxGravity.SetChecked(true);
  form.game.CheckBoxUceni.SetChecked(true);
  form.game.CheckBoxTrener.SetChecked(true);
  // Ticking the fast cycle starts TimerR, which the load must stop.
  form.CheckBoxRychle->setChecked(true);
  ASSERT_TRUE(form.TimerR->isActive());
  FillPatterns();
  SetScores("7", "9");
  dialogs.answers = {QString::fromStdString(file)};
  QTest::mouseClick(form.BitBtnLoad, Qt::LeftButton);

  EXPECT_EQ(form.EditNet->text(), "3-2-1");
  // 3-2-1 has 3·2 + 2·1 = 8 connections.
  EXPECT_EQ(form.LabelSynapse->text(), "Synapse 8");
  // A loaded network's learned pattern count is unknown, so the counter shows "?".
  EXPECT_EQ(form.LabelCelkem->text(), "?");
  EXPECT_FALSE(form.CheckBoxGravity->isChecked());
  EXPECT_TRUE(form.CheckBoxSlow->isChecked());
  EXPECT_FALSE(form.CheckBoxUceni->isChecked());
  EXPECT_FALSE(form.CheckBoxStart->isChecked());
  EXPECT_FALSE(form.CheckBoxRychle->isChecked());
  EXPECT_FALSE(form.TimerR->isActive());
  EXPECT_TRUE(form.CheckBoxTrener->isChecked());  // the coach is the user's choice, not the file's
  EXPECT_EQ(form.LabelPlay->text(), "0");
  EXPECT_EQ(form.LabelManual->text(), "0");
  // The patterns are left as they were, all six entries.
  EXPECT_EQ(PatternCount(), 6);  // the patterns stay for the loaded network
  EXPECT_EQ(LoadedName, "ZelkPing - test environment PingPong;0;1");
  EXPECT_EQ(form.SaveDialogFileName.toStdString(), file);
  EXPECT_EQ(form.OpenDialogFileName.toStdString(), file);
  // The file holds 10 significant digits, so the weights are compared as text with the same
  // precision rather than as doubles.
  for (int k = 0; k < 3; ++k) {  // the file keeps 10 significant digits
    EXPECT_EQ(FloatToText(Network.Layers[1].Neurons[0].Weights[k]), FloatToText(other.Layers[1].Neurons[0].Weights[k]));
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(Window, LoadingAFileWithoutANetworkSaysWhyAndChangesNothing) {
  const struct {
    const char* name;
    // A null array means the file is never written; an empty literal, as for empty.ini, is not
    // null and writes an empty file.
    QByteArray content;  // null: no file at all
    const char* reason;
  } cases[] = {
      {"text.ini", "just a text file\n", "chybí v něm oddíl [NEURON NETWORK]"},
      {"empty.ini", "", "chybí v něm oddíl [NEURON NETWORK]"},
      {"random.ini", QByteArray("\x89PNG\r\n\x1a\n\x00\xff\xfe", 11), "chybí v něm oddíl [NEURON NETWORK]"},
      {"noshape.ini", "[NEURON NETWORK]\nName=x;1;1\n", "chybí hodnota Network"},
      {"abc.ini", "[NEURON NETWORK]\nName=x;1;1\nNetwork=abc\n",
       "Tvar „abc“: počet neuronů vrstvy 1, „abc“, není celé číslo"},
      {"typo.ini", "[NEURON NETWORK]\nNetwork=5-x-1\nNeuron0-0=0\n", "Tvar „5-x-1“: počet neuronů vrstvy 2, „x“, není"},
      {"cut.ini", "[NEURON NETWORK]\nNetwork=5-\nNeuron0-0=0\n", "Tvar „5-“: má jen jednu vrstvu"},
      {"rate.ini", "[NEURON NETWORK]\nNetwork=5-1\nLearningRate=12\n", "nastavení učení LearningRate=12 je chybné"},
      {"huge.ini", "[NEURON NETWORK]\nName=x;1;1\nNetwork=99999999999\n", "„99999999999“ v souboru"},
      {"gone.ini", QByteArray(), "neexistuje"},
  };
  form.game.CheckBoxGravity.SetChecked(true);
  form.game.CheckBoxUceni.SetChecked(true);
  // The fast cycle is on, so the test can check that a failed load leaves TimerR running.
  form.CheckBoxRychle->setChecked(true);
  FillPatterns();
  SetScores("7", "9");
  form.game.LabelCelkem.Caption = "17 (archív vzorů 2)";
  form.ShowGame();
  const double weight = Network.Layers[1].Neurons[0].Weights[0];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = directory.filePath(c.name);
    if (!c.content.isNull()) {
      // The QFile closes at the end of this block, so the file is complete on disk before the load
      // reads it.
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.content);
    }
    dialogs.errors.clear();
    dialogs.answers = {file};
    QTest::mouseClick(form.BitBtnLoad, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors.size(), 1);
    // Each message names the file it could not load and ends with the sentence that the network
    // stays as it was.
    EXPECT_TRUE(dialogs.errors[0].contains(file)) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].contains(QString::fromUtf8(c.reason))) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].endsWith("Síť zůstává beze změny."));
    // Nothing changed: the network, its shape and synapses, the options, counter, scores and dialogs.
    EXPECT_EQ(Network.LayerCount, 4);
    EXPECT_EQ(Network.Layers[1].Neurons[0].Weights[0], weight);
    EXPECT_EQ(form.EditNet->text(), "5-3-10-1");
    EXPECT_EQ(form.LabelSynapse->text(), "Synapse 55");
    EXPECT_TRUE(form.CheckBoxGravity->isChecked());
    EXPECT_TRUE(form.CheckBoxUceni->isChecked());
    EXPECT_TRUE(form.CheckBoxStart->isChecked());
    EXPECT_TRUE(form.TimerR->isActive());
    EXPECT_EQ(form.LabelCelkem->text(), "17 (archív vzorů 2)");
    EXPECT_EQ(form.LabelPlay->text(), "7");
    EXPECT_EQ(PatternCount(), 6);
    // A failed load records no file name for either dialog.
    EXPECT_TRUE(form.OpenDialogFileName.isEmpty());
    EXPECT_TRUE(form.SaveDialogFileName.isEmpty());
  }
}

TEST_F(Window, TickingStartNewLearningByHandResetsCounterPatternsAndScores) {
  // Unticking on the game's side clears nothing, as the two checks below show.
  form.game.CheckBoxStart.SetChecked(false);
  FillPatterns();
  SetScores("2", "3");
  form.game.LabelCelkem.Caption = "12 (archív vzorů 2)";
  form.ShowGame();
  // Clearing it changed nothing.
  EXPECT_EQ(PatternCount(), 6);
  EXPECT_EQ(form.LabelPlay->text(), "2");

  // The click lands 8 pixels from the left at mid height, where the box itself is drawn rather
  // than its caption.
  QTest::mouseClick(form.CheckBoxStart, Qt::LeftButton, {}, QPoint(8, form.CheckBoxStart->height() / 2));
  EXPECT_TRUE(form.game.CheckBoxStart.Checked());
  EXPECT_EQ(form.LabelCelkem->text(), "0");
  EXPECT_EQ(PatternCount(), 0);
  EXPECT_EQ(form.LabelPlay->text(), "0");
  EXPECT_EQ(form.LabelManual->text(), "0");
}

TEST_F(Window, OptionCheckBoxesSetTheGameOptions) {
  const std::pair<QCheckBox*, const CheckBox*> boxes[] = {
      {form.CheckBoxUceni, &form.game.CheckBoxUceni},       {form.CheckBoxPing, &form.game.CheckBoxPing},
      {form.CheckBoxSledovat, &form.game.CheckBoxSledovat}, {form.CheckBoxGravity, &form.game.CheckBoxGravity},
      {form.CheckBoxSlow, &form.game.CheckBoxSlow},         {form.CheckBoxTrener, &form.game.CheckBoxTrener}};
  // Each box is clicked twice, so the game's option must follow the widget both on and off.
  for (auto [widget, box] : boxes) {
    SCOPED_TRACE(widget->objectName().toStdString());
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    EXPECT_TRUE(box->Checked());
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    EXPECT_FALSE(box->Checked());
  }
}

TEST_F(Window, FastCycleRunsAThousandTicksPerTimerEvent) {
  form.CheckBoxRychle->setChecked(true);
  EXPECT_TRUE(form.TimerR->isActive());
  const auto before = form.game.Statistics.Ticks;
  // Called directly, one fast-cycle event runs exactly 1000 ticks.
  form.TimerRTimer();
  EXPECT_EQ(form.game.Statistics.Ticks, before + 1000);
  form.CheckBoxRychle->setChecked(false);
  EXPECT_FALSE(form.TimerR->isActive());
}

TEST_F(Window, ABurstShowsItsEndStateAndRepaintsScoresAtEveryPoint) {
  // A fixed seed makes the burst's serves and outcome the same on every run.
  form.game.SeedRandom(3);
  // Nobody steers the player's bat, so the network's bat scores during the burst.
  form.ButtonNaucitClick();  // nobody plays the right bat: the network scores
  EXPECT_GT(form.game.Statistics.NetworkPoints, 0);
  // After the burst the widgets show the game's final state, not the state from before it.
  EXPECT_EQ(form.LabelPlay->text().toStdString(), form.game.LabelPlay.Caption);
  EXPECT_EQ(form.PanelPoint->geometry(), QRect(form.game.PanelPoint.Left, form.game.PanelPoint.Top, 8, 8));
  EXPECT_EQ(form.LabelVelx->text().toStdString(), form.game.LabelVelx.Caption);
}

TEST_F(Window, ClickingEitherScoreResetsBoth) {
  for (ClickLabel* label : {form.LabelPlay, form.LabelManual}) {
    SetScores("5", "16");
    // A right click is not taken as a click, so the score stays.
    QTest::mouseClick(label, Qt::RightButton);  // not a click
    EXPECT_EQ(form.LabelManual->text(), "16");
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(form.LabelPlay->text(), "0");
    EXPECT_EQ(form.LabelManual->text(), "0");
    // LabelManual sits at x 656 with width 20, so its right edge stays at 676 after the text
    // shrinks to "0".
    EXPECT_EQ(form.LabelManual->geometry().right() + 1, 656 + 20);  // right-aligned: keeps its right edge
  }
}

TEST_F(Window, ArrowKeysMoveThePlayersBat) {
  keys.Down = true;
  Tick(1);
  // One tick moves the bat 8 pixels: 45 + 8 = 53.
  EXPECT_EQ(form.game.State.BatPlayerY, 53.0);
  // The panel is 74 pixels tall and centred on the bat: 53 − 37 = 16.
  EXPECT_EQ(form.PanelManual->geometry().top(), 16);
  keys.Down = false;
  keys.Up = true;
  Tick(1);
  // Up for one tick moves it 8 back: 53 − 8 = 45.
  EXPECT_EQ(form.game.State.BatPlayerY, 45.0);
}

// With the coach taking over, the arrow keys steer the network's bat while the ball comes to it,
// and the person's own bat while it goes to the person; what the person does waits for the archive.
TEST_F(Window, WithTakeoverTheKeysSteerTheBatTheBallComesTo) {
  form.CheckBoxTrener->setChecked(true);
  form.CheckBoxUceni->setChecked(true);
  form.game.CoachTakesOver = true;
  GameState& s = form.game.State;
  // Both bats at 300; a negative X velocity means the ball moves away from the player, towards the
  // network's bat.
  s.BatNetY = s.BatPlayerY = 300;
  s.BallX = 400;
  s.BallY = 100;
  s.BallVX = -8;
  s.BallVY = 0;
  keys.Up = true;
  Tick(1);
  // Up moves the network's bat 8 pixels, 300 − 8 = 292, while the player's bat stays at 300.
  EXPECT_EQ(s.BatNetY, 292.0);
  EXPECT_EQ(form.PanelPlay->geometry().top(), 292 - 37);
  EXPECT_EQ(s.BatPlayerY, 300.0);
  // The person's move is stored twice, as it is and mirrored, in the coach's lists rather than
  // straight in the archive.
  EXPECT_EQ(form.game.ListBoxInputTrener.Count(), 2);  // the person's move and its mirror

  // A positive X velocity is towards the player, so the keys now steer the person's own bat.
  s.BallVX = 8;  // returned: now the keys are the person's own bat's
  Tick(1);
  EXPECT_EQ(s.BatPlayerY, 292.0);
  EXPECT_EQ(form.PanelManual->geometry().top(), 292 - 37);
  // Only the first tick, when the ball went to the network's bat, counts as taken over.
  EXPECT_EQ(form.game.Statistics.TakenOverTicks, 1);
}

TEST_F(Window, VelocitiesAreShownWithTheUsersDecimalSeparator) {
  form.game.CheckBoxSlow.SetChecked(true);
  Tick(1);
  const QString separator = QLocale::system().decimalPoint();
  // 8 · 0.995 = 7.96 after one tick of slowdown, shown with the system's separator, a comma under
  // the tests' Czech locale.
  EXPECT_EQ(form.LabelVelx->text(), "vXball 7" + separator + "96");  // 8 * 0.995
}

// A network large enough that one learning pass takes a good part of a second, with a full
// archive and the ball about to reach the player's bat: the next tick's return starts the pass.
class LargeNetwork : public Window {
protected:
  // The archive holds this many patterns, and the test checks that one pass runs exactly this many
  // learning steps.
  static constexpr int PassSteps = 10000;
  // 5·200 + 200·200 + 200·1 = 41200 connections, enough to make one pass slow.
  static constexpr char Shape[] = "5-200-200-1";

  LargeNetwork() {
    // A fixed weight seed lets the comparison test build the same weights again; it is cleared
    // afterwards so no other build is affected.
    FixRandomWeightSeed(5);
    form.EditNet->setText(Shape);
    form.ButtonBuildClick();
    FixRandomWeightSeed(std::nullopt);
    // With Start unticked the pass learns on from the built weights instead of drawing new ones.
    form.game.CheckBoxStart.SetChecked(false);  // the built weights learn on
    form.game.CheckBoxUceni.SetChecked(true);
    const PatternSet patterns = GamePatterns(PassSteps, 7);
    for (int i = 0; i < PassSteps; ++i) {
      form.game.ListBoxInputArchiv.Append(patterns.inputs[i]);
      form.game.ListBoxOutputArchiv.Append(patterns.targets[i]);
    }
    form.game.SeedRandom(3);
    form.game.State.BatPlayerY = 300;
    // The ball at x 780 moving 8 per tick towards the player's bat at y 300 is returned on the
    // next tick, which starts the learning pass.
    form.game.State.BallX = 780;
    form.game.State.BallY = 300;
    form.game.State.BallVX = 8;
    form.game.State.BallVY = 0;
    form.ShowGame();
  }
};

TEST_F(LargeNetwork, TheWindowKeepsAnsweringDuringALongPassAndTheTickComesOutAsWithoutIt) {
  // The same tick on a game without a window, for comparison.
  FixRandomWeightSeed(5);
  ZELK_NETWORK reference;
  reference.Build(Shape);
  FixRandomWeightSeed(std::nullopt);
  Game plain(reference);
  plain.CheckBoxUceni.SetChecked(true);
  for (int i = 0; i < PassSteps; ++i) {
    plain.ListBoxInputArchiv.Append(form.game.ListBoxInputArchiv.Entry(i));
    plain.ListBoxOutputArchiv.Append(form.game.ListBoxOutputArchiv.Entry(i));
  }
  plain.SeedRandom(3);
  plain.State = form.game.State;
  plain.TimerTimer();

  // The pass lets the event loop run every 10 ms, so the heartbeat fires several times during it.
  form.AnswerInterval = 10;  // however fast the machine, the pass lasts several of these
  form.show();
  // The window must be active for the clicks and the focus below to take effect.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The focus is set here so the test can check that it comes back to the same field after the
  // pass.
  form.EditNet->setFocus();
  SetScores("4", "2");
  form.CheckBoxRychle->setChecked(true);
  // A fast-cycle event falls due every millisecond during the pass.
  form.TimerR->setInterval(1);  // a fast-cycle event falls due during the pass
  int answers = 0;
  bool busyShown = false, rychleStopped = false;
  QTimer heartbeat;  // runs only when the event loop does
  heartbeat.setInterval(1);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    // Every timeout counts, but the checks and clicks run once, at the third, when the pass is
    // surely under way.
    if (++answers != 3) return;
    const QCursor* cursor = QApplication::overrideCursor();
    // During the pass every control except the fast-cycle box is disabled, that box does not hold
    // the focus, and the cursor shows busy.
    busyShown = !form.ButtonBuild->isEnabled() && !form.BitBtnLoad->isEnabled() && !form.EditNet->isEnabled() &&
                !form.CheckBoxUceni->isEnabled() && form.CheckBoxRychle->isEnabled() &&
                !form.CheckBoxRychle->hasFocus() && cursor != nullptr && cursor->shape() == Qt::BusyCursor;
    QTest::mouseClick(form.LabelPlay, Qt::LeftButton);  // a score reset would change the tick: ignored
    QTest::mouseClick(form.CheckBoxRychle, Qt::LeftButton, {}, QPoint(8, form.CheckBoxRychle->height() / 2));
    rychleStopped = !form.TimerR->isActive();
  });
  heartbeat.start();
  // Runs the tick, and with it the whole pass, in this call; the heartbeat can only fire if the
  // pass lets the event loop in.
  form.TimerTimer();
  heartbeat.stop();

  EXPECT_GE(answers, 3);
  EXPECT_TRUE(busyShown);
  EXPECT_TRUE(rychleStopped);  // unticking took effect in the middle of the pass
  EXPECT_FALSE(form.CheckBoxRychle->isChecked());
  // The pass ran in full despite the clicks during it.
  EXPECT_EQ(form.game.Statistics.LearningSteps, PassSteps);  // the whole pass ran
  EXPECT_EQ(form.game.Statistics.Ticks, 1);
  // The events handled during the pass did not change the result: the network and the state match
  // the plain game's.
  EXPECT_TRUE(SameNetwork(Network, reference));
  EXPECT_EQ(form.game.LabelCelkem.Caption, plain.LabelCelkem.Caption);
  EXPECT_EQ(form.game.State.BallX, plain.State.BallX);
  EXPECT_EQ(form.LabelPlay->text(), "4");
  // Afterwards the controls and the focus come back, and the fast-cycle event that fell due does
  // not run a burst: the fast cycle was switched off meanwhile.
  EXPECT_TRUE(form.ButtonBuild->isEnabled());
  EXPECT_TRUE(form.CheckBoxUceni->isEnabled());
  EXPECT_TRUE(form.EditNet->hasFocus());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The fast-cycle event that fell due during the pass now gets its turn, and with the fast cycle
  // off it runs no burst.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.game.Statistics.Ticks, 1);
}

TEST_F(LargeNetwork, AFastCycleEventThatFellDueDuringWorkComesOnceAfterIt) {
  form.AnswerInterval = 10;
  form.CheckBoxRychle->setChecked(true);
  form.TimerR->setInterval(1);
  // The pass; TimerR falls due many times while it runs.
  form.TimerTimer();                          // the pass; TimerR falls due many times meanwhile
  form.TimerR->setInterval(60000);            // no further event of its own
  form.game.CheckBoxUceni.SetChecked(false);  // the burst that follows learns nothing
  QCoreApplication::processEvents();
  // Those many due events give exactly one burst of 1000 ticks after the pass, 1 + 1000 in all.
  EXPECT_EQ(form.game.Statistics.Ticks, 1 + 1000);
  QCoreApplication::processEvents();
  // A second round of events adds nothing, because TimerR's interval is now a minute.
  EXPECT_EQ(form.game.Statistics.Ticks, 1 + 1000);
}

TEST_F(LargeNetwork, ClosingTheWindowStopsABurstAtItsNextStepAndStartsNoMoreTicks) {
  QApplication::setQuitOnLastWindowClosed(false);  // the tests' application goes on
  form.AnswerInterval = 10;
  form.show();
  // The fixture stopped the game timer; it runs here so the test can see that its events start no
  // tick after the close.
  form.Timer->start();
  // A zero-interval single shot runs as soon as the burst first lets the event loop in.
  QTimer::singleShot(0, &form, [this] { form.close(); });  // as soon as the burst lets the event loop in
  form.ButtonNaucitClick();
  EXPECT_FALSE(form.isVisible());
  // Fewer learning steps than a pass means the close stopped the burst part way through its first
  // pass.
  EXPECT_LT(form.game.Statistics.LearningSteps, PassSteps);
  EXPECT_EQ(form.game.Statistics.Ticks, 1);
  // The timer still fires after the close; waiting up to a minute for one event shows it came and
  // added no tick.
  QSignalSpy timerEvents(form.Timer, &QTimer::timeout);  // the game timer's events come, but no tick
  ASSERT_TRUE(timerEvents.wait(60000));
  EXPECT_EQ(form.game.Statistics.Ticks, 1);
  QApplication::setQuitOnLastWindowClosed(true);
}

TEST(DialogStartDirectory, IsTheLastFilesFolderElseTheBuildTreesProgramElseDocumentsElseHome) {
  QTemporaryDir root;
  // "out-other" shares the text "out" with the build tree but lies outside it, so a mere string
  // prefix does not count as being in the tree.
  const QString tree = root.filePath("out"), program = root.filePath("out/app"), sibling = root.filePath("out-other"),
                last = root.filePath("networks"), documents = root.filePath("Documents"), home = root.filePath("home");
  for (const QString& folder : {program, sibling, last, documents, home}) ASSERT_TRUE(QDir().mkpath(folder));
  // Never created, so it stands for a folder that is gone.
  const QString gone = root.filePath("gone");
  const struct {
    const char* name;
    // The fields in order: the last file's folder, the program's, the build tree, Documents, home.
    DialogFolders folders;
    QString start;
  } cases[] = {
      {"the last file's folder", {last, program, tree, documents, home}, last},
      {"the program in its build tree", {QString(), program, tree, documents, home}, program},
      {"the last folder is gone", {gone, program, tree, documents, home}, program},
      {"the build tree itself", {QString(), tree, tree, documents, home}, tree},
      {"installed: Documents", {QString(), sibling, tree, documents, home}, documents},
      {"installed, built elsewhere", {QString(), program, gone, documents, home}, documents},
      {"installed, no Documents: home", {QString(), sibling, tree, gone, home}, home},
      {"no Documents folder named: home", {QString(), sibling, tree, QString(), home}, home},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DialogStartDirectory(c.folders), c.start);
  }
  // A program folder the user may not write is no start: scripts/test_as_user.sh runs this as a
  // user other than root, who may write anywhere.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  // Read and execute only, so the program folder cannot be written.
  QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(DialogStartDirectory({QString(), program, tree, documents, home}), documents);
  // Write permission comes back so the temporary directory can be removed.
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(QtTranslations, GiveQtsOwnTextsInTheUsersLanguage) {
  // The tests run under a Czech locale: the file dialogs' buttons and the edit menu read Czech.
  ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Zrušit");
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), "Vybrat vše");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "Název &souboru:");
}

// Runs the real "save the learned network?" box, reads its texts and presses the button `press`.
struct QuestionSeen {
  QString text;
  QStringList buttons;
  Dialogs::SaveAnswer answer;
};
// AskSaveLearned blocks in the box's own event loop, so a zero-interval timer running inside that
// loop finds the box once it is the active modal widget and presses the button.
QuestionSeen AskSaveLearnedAndPress(const QString& press) {
  QuestionSeen seen;
  QTimer answer;  // looks for the box from inside its own event loop until it shows
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // Stopped at once so the same box is not pressed twice.
    answer.stop();
    seen.text = box->text();
    QPushButton* pressed = nullptr;
    for (QAbstractButton* button : box->buttons()) {
      seen.buttons << button->text();
      if (button->text() == press) pressed = qobject_cast<QPushButton*>(button);
    }
    // A button text that matches none is answered by rejecting the box, so the test ends instead
    // of waiting forever.
    if (pressed != nullptr)
      pressed->click();
    else
      box->reject();
  });
  answer.start(0);
  QtDialogs dialogs;
  seen.answer = dialogs.AskSaveLearned(nullptr);
  // Sorted so the platform's button order does not matter for the comparison.
  seen.buttons.sort();
  return seen;
}

TEST(QtDialogs, AskToSaveTheLearnedNetworkWithSaveDiscardAndCancel) {
  using Answer = Dialogs::SaveAnswer;
  const struct {
    const char* press;
    Answer answer;
  } cases[] = {{"Uložit", Answer::Save}, {"Neukládat", Answer::Discard}, {"Zrušit", Answer::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    const QuestionSeen seen = AskSaveLearnedAndPress(QString::fromUtf8(c.press));
    EXPECT_EQ(seen.text, "Uložit naučenou síť?");
    EXPECT_EQ(seen.buttons, QStringList({"Neukládat", "Uložit", "Zrušit"}));
    EXPECT_EQ(seen.answer, c.answer);
  }
  EXPECT_EQ(QtDialogs::NetworkFileFilter(), "Soubory INI (*.ini)");
}

TEST(WindowTranslator, IsEnglishForEveryLanguageButCzech) {
  const struct {
    const char* locale;
    bool english;
  } cases[] = {{"cs_CZ", false}, {"en_US", true}, {"en_GB", true}, {"de_DE", true}, {"sk_SK", true}, {"C", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // Czech gets no translator because the window's own texts are Czech; any other locale, "C"
    // included, gets the English one.
    EXPECT_EQ(WindowTranslator(QLocale(QString::fromLatin1(c.locale))) != nullptr, c.english);
  }
}

// The window on an English desktop: its own texts in English, every kind of them.
class EnglishWindow : public ::testing::Test {
protected:
  // Installs the English translator for as long as it lives and removes it in its destructor, so
  // later tests see Czech again.
  struct English {
    English() { QCoreApplication::installTranslator(translator.get()); }
    ~English() { QCoreApplication::removeTranslator(translator.get()); }
    std::unique_ptr<QTranslator> translator = WindowTranslator(QLocale(QLocale::English, QLocale::UnitedStates));
  };

  // Declared before form because the window takes its texts when it is constructed.
  English english;  // before the window, which takes its texts when it is made
  ScriptedDialogs dialogs;
  ScriptedKeys keys;
  TFormBase form{dialogs, keys};
};

TEST_F(EnglishWindow, ShowsCaptionsHintsMessagesAndDialogsInEnglish) {
  ASSERT_NE(english.translator, nullptr);
  // Captions and hints.
  EXPECT_EQ(form.ButtonBuild->text(), "Build network");
  EXPECT_EQ(form.CheckBoxRychle->text(), "Fast cycle");
  EXPECT_EQ(form.CheckBoxStart->text(), "Start new learning");
  EXPECT_TRUE(form.Label1->text().startsWith("Network shape (e.g.: 5-3-10-1, 5 inputs"))
      << form.Label1->text().toStdString();
  // The English caption also changes the word: "Synapses 55".
  EXPECT_EQ(form.LabelSynapse->text(), "Synapses 55");
  EXPECT_EQ(form.BitBtnSave->toolTip(), "Save");
  EXPECT_EQ(form.BitBtnLoad->toolTip(), "Load");
  EXPECT_EQ(form.PanelManual->toolTip(), "The player's bat");
  EXPECT_EQ(form.CheckBoxPrubeh->text(), "Progress");
  form.CheckBoxPrubeh->setChecked(true);  // the learning view too
  ASSERT_NE(form.View, nullptr);
  EXPECT_EQ(form.View->windowTitle(), "ZelkPing – learning progress");
  form.CheckBoxPrubeh->setChecked(false);
  // The game's Czech counter caption is translated only when ShowGame copies it into the label.
  form.game.LabelCelkem.Caption = "17 (archív vzorů 2)";
  form.ShowGame();
  EXPECT_EQ(form.LabelCelkem->text(), "17 (pattern archive 2)");

  // Messages.
  QTemporaryDir directory;
  dialogs.answers = {directory.filePath("gone.ini")};
  form.BitBtnLoadClick();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0],
            QStringLiteral("The file “%1” cannot be loaded: it does not exist. The network stays as it was.")
                .arg(directory.filePath("gone.ini")));

  // The dialogs: the question on closing and the file dialogs' filter.
  const QuestionSeen seen = AskSaveLearnedAndPress("Cancel");
  EXPECT_EQ(seen.text, "Save the learned network?");
  EXPECT_EQ(seen.buttons, QStringList({"Cancel", "Don't Save", "Save"}));
  EXPECT_EQ(seen.answer, Dialogs::SaveAnswer::Cancel);
  EXPECT_EQ(QtDialogs::NetworkFileFilter(), "INI files (*.ini)");
}

TEST(KeyTracker, AnswersDownNowOrPressedSinceTheLastQueryWhateverHasTheFocus) {
  KeyTracker tracker;
  // As an application-wide event filter it sees key events whichever widget has the focus.
  qApp->installEventFilter(&tracker);
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* other = new QLineEdit(&window);
  window.show();
  edit->setFocus();

  // A press and release both before the query: the first query reports it, the second does not, so
  // a short press is not lost between ticks.
  QTest::keyClick(edit, Qt::Key_Up);  // pressed and released between two queries
  EXPECT_TRUE(tracker.UpPressed());
  EXPECT_FALSE(tracker.UpPressed());
  EXPECT_FALSE(tracker.DownPressed());

  QTest::keyPress(edit, Qt::Key_Down);
  EXPECT_TRUE(tracker.DownPressed());
  // A held key reads true at every query until it is released.
  EXPECT_TRUE(tracker.DownPressed());  // still held
  QTest::keyRelease(edit, Qt::Key_Down);
  EXPECT_FALSE(tracker.DownPressed());
  // The filter keeps the arrows from moving the focus to the other field.
  EXPECT_FALSE(other->hasFocus());  // the arrows do not move the focus

  // In a dialog (the file dialogs) the arrows still work for its own controls.
  QDialog dialog;
  auto* list = new QListWidget(&dialog);
  list->addItems({"a.ini", "b.ini", "c.ini"});
  list->setCurrentRow(0);
  dialog.show();
  list->setFocus();
  // In a dialog the arrow still reaches the list and moves its row, and the tracker records the
  // press too.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_TRUE(tracker.DownPressed());

  // Removed so the tracker sees no events from the tests that follow.
  qApp->removeEventFilter(&tracker);
}

}  // namespace

int main(int argc, char** argv) {
  // The window's tests run headless, and under a Czech locale so that the velocity labels show a
  // decimal comma while files and patterns keep the point.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Set before the application is made, so Qt picks up the Czech locale.
  qputenv("LC_ALL", "cs_CZ.UTF-8");
  QApplication application(argc, argv);
  // The window remembers the folder of its last file in the user's settings: not the tester's.
  const QTemporaryDir settings;
  // User settings go to the temporary directory, so ForgetSettings clears only the tests' own
  // file.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  // Called after QApplication, which takes its own options from argv first.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
