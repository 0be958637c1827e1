// The application: the main window TFormBase, which shows the game's controls and forwards the
// user's clicks and keys into them, the window's commands (build, save, load, new learning, fast
// cycle, score reset), and the module's global objects. The only code that includes Qt; the
// rules of the game, the network and its file live below it and are only called from here.
#pragma once

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/learning_view.h"
#include "network/network.h"

class LearningView;
class TFormBase;

// ---- The module's global objects: alive from before the window until after it is gone ----------

extern ZELK_NETWORK Network;    // the one network that the game plays and learns with
extern std::string LoadedName;  // "Name" value of the network file loaded last
extern std::string LoadedType;  // "Type" value of the network file loaded last
extern std::string AppDir;      // directory of the program file; the file dialogs start there when it is writable
extern TFormBase* FormBase;     // the main window while it exists

// ---- What the window needs of the desktop, behind interfaces that tests replace ----------------

// The modal dialogs. The file dialogs return the chosen file, or an empty text when the user cancelled.
class Dialogs {
public:
  enum class SaveAnswer { Save, Discard, Cancel };
  virtual ~Dialogs() = default;
  virtual QString OpenFileName(QWidget* parent, const QString& directory, const QString& fileName) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& directory, const QString& fileName) = 0;
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // Asks, as the window closes, whether to save a network that learned since it was last kept.
  virtual SaveAnswer AskSaveLearned(QWidget* parent) = 0;
};

// Qt's file dialogs (filter "Soubory INI (*.ini)"; save: no overwrite prompt; open: the file must
// exist) and a critical message box.
class QtDialogs : public Dialogs {
  Q_DECLARE_TR_FUNCTIONS(QtDialogs)

public:
  static QString NetworkFileFilter();  // "Soubory INI (*.ini)" in the user's language
  QString OpenFileName(QWidget* parent, const QString& directory, const QString& fileName) override;
  QString SaveFileName(QWidget* parent, const QString& directory, const QString& fileName) override;
  void ShowError(QWidget* parent, const QString& message) override;
  SaveAnswer AskSaveLearned(QWidget* parent) override;  // "Uložit" / "Neukládat" / "Zrušit"
};

// The Up and Down keys for the whole application, whatever has the focus: "down now or pressed
// since the last query". Install with qApp->installEventFilter. Up and Down are taken from the
// widgets, so that they steer the bat instead of moving the focus.
class KeyTracker : public QObject, public KeySource {
  Q_OBJECT
public:
  bool UpPressed() override;
  bool DownPressed() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Key {
    bool down = false;
    bool latched = false;  // pressed since the last query
  };
  bool Query(Key& key);
  Key up_, down_;
};

// A label that reports a click (the score labels).
class ClickLabel : public QLabel {
  Q_OBJECT
public:
  using QLabel::QLabel;
signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// Makes tooltips appear the given time after the mouse comes to rest (the application's hint
// pause); the window asks for 20 ms.
void SetHintPause(int milliseconds);
// Shows every long plain tooltip of the application wrapped at a readable width, as Qt wraps rich
// text, instead of on one line that runs off a laptop's screen; the widgets keep their texts.
// Installs itself once.
void WrapLongToolTips();

// Loads Qt's own translations (file dialogs, context menus) for the user's language, where
// Debian's qt6-translations-l10n has them. Returns whether one was installed.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale = QLocale());

// The window speaks Czech, its texts' own language, to a user whose first language is Czech, and
// English to everyone else: the English translation built into the program, to be installed with
// QCoreApplication::installTranslator, or null for Czech.
bool IsCzech(const QLocale& locale);
std::unique_ptr<QTranslator> WindowTranslator(const QLocale& locale = QLocale());

// Where the file dialogs open at start: the folder of the network file loaded or saved last, while
// it exists; else the program's directory when the program runs from the tree it was built in and
// that directory can be written to; else the user's Documents folder where there is one; else home.
struct DialogFolders {
  QString lastFolder;        // remembered across starts (LastFileFolder); empty when none
  QString programDirectory;  // where the program file is
  QString buildTree;         // where the program was built
  QString documents;         // the desktop's Documents folder, which may not exist
  QString home;
};
QString DialogStartDirectory(const DialogFolders& folders);
DialogFolders CurrentDialogFolders();  // this program's, with the folder remembered in its settings

// The folder of the last network file loaded or saved, kept in the user's settings of the program.
QString LastFileFolder();
void RememberFileFolder(const QString& fileName);

// ---- The main window --------------------------------------------------------------------------

class TFormBase : public QWidget {
  Q_OBJECT
public:
  // Creates every control, then runs FormCreate: the default network and the first serve.
  TFormBase(Dialogs& dialogs, KeySource& keys, QWidget* parent = nullptr);

  // The commands, as the controls run them; public so that tests can call them too.
  void FormCreate();
  // Starts the game as FormCreate does, with these settings: a new network of start.shape (or the
  // loaded one), the switches, the first serve; the window shows the network. Tests seed it.
  void StartGame(const GameStart& start);
  void ButtonBuildClick();
  void BitBtnSaveClick();
  void BitBtnLoadClick();
  void CheckBoxStartClick();
  void CheckBoxRychleClick();
  void TimerTimer();
  void TimerRTimer();
  void ButtonNaucitClick();
  void LabelPlayClick();
  void LabelManualClick();
  void CheckBoxPrubehClick();  // opens or closes the learning view

  void ShowGame();  // copies the game's controls into the widgets; every command ends with it

  Game game;  // the playfield, the options and the pattern lists
  // The learning curve, counted after every tick from the last Build, Load or new learning,
  // whether the learning view shows or not.
  LearningProgress Progress;
  QPointer<LearningView> View;  // the learning view while it exists

  // The controls, named as in the layout.
  QLabel* Label1;
  QLabel* ImageIkona;
  QLabel* LabelSynapse;
  QLabel* LabelY;
  QLabel* Label3;
  QLabel* LabelCelkem;
  QLabel* LabelVelx;
  QLabel* LabelVely;
  QLineEdit* EditNet;
  QPushButton* ButtonBuild;
  QPushButton* BitBtnSave;
  QWidget* Panel;
  QCheckBox* CheckBoxStart;
  QPushButton* BitBtnLoad;
  QCheckBox* CheckBoxUceni;
  QCheckBox* CheckBoxPing;
  QCheckBox* CheckBoxSledovat;
  QPushButton* ButtonNaucit;
  QCheckBox* CheckBoxRychle;
  QCheckBox* CheckBoxGravity;
  QCheckBox* CheckBoxSlow;
  QCheckBox* CheckBoxTrener;
  QCheckBox* CheckBoxPrubeh;  // the learning view, a window of its own; off at start
  ClickLabel* LabelManual;
  ClickLabel* LabelPlay;
  QWidget* PanelPlay;
  QWidget* PanelManual;
  QWidget* PanelPoint;
  QTimer* Timer;
  QTimer* TimerR;

  int AnswerInterval = 100;  // ms between two looks at the event loop in long work (tests shorten it)
  // Of each tick's 25 ms, the time from its start that the learning steps between ticks may use;
  // the rest is the event loop's, for painting and input (tests shorten it).
  std::chrono::nanoseconds StepsBetweenTicksTime = std::chrono::milliseconds(15);

  // The file dialogs' state: where they start and the file they propose.
  QString OpenDialogDirectory, SaveDialogDirectory;
  QString OpenDialogFileName, SaveDialogFileName;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  // Long work on the GUI thread (a burst of ticks, a learning pass of a large network) lets the
  // event loop run every AnswerInterval, so that the window repaints, "Rychlocyklus" can be
  // unticked and the window closed. Meanwhile the controls that would change the network or the
  // game are disabled and the cursor shows busy. The game timer's events that fall due meanwhile
  // are dropped (the next comes within 25 ms); a fast-cycle event is held back and delivered once
  // the work ends, while the fast cycle is still on, as the event loop would have delivered it.
  class Work;
  void KeepAnswering();
  void ShowBusy(bool busy);

  void CreateControls();
  void ConnectCommands();
  void Guarded(const std::function<void()>& command);  // shows an error that leaves the command
  void ShowLabel(QLabel* label, const std::string& caption);
  void ShowLabel(QLabel* label, const QString& caption);
  void ShowSynapses();  // and makes room for the count in the shape field's caption
  void FitShapeCaption();
  void KeepFile(const QString& fileName);  // a network file loaded or saved: the dialogs start there next
  bool SaveNetwork();                      // the save dialog, then the file; false when cancelled
  bool MayClose();  // asks about a network that learned since it was kept; false keeps the window

  QString shapeCaption_;       // Label1's whole text, which a wide "Synapse" shortens
  QString networkShape_;       // the shape field's text for the network in place: a refused shape gives way to it
  bool viewRestored_ = false;  // the learning view was reopened as the last run left it

  Dialogs& dialogs_;

  int working_ = 0;            // commands running that must not be entered again (nested depth)
  QElapsedTimer sinceEvents_;  // since the event loop last ran, while working
  bool busyShown_ = false;
  bool closing_ = false;        // the window is closed: work in progress stops, no new work starts
  bool burstHeldBack_ = false;  // a fast-cycle event fell due while working
  QPointer<QWidget> focusBeforeBusy_;
};
