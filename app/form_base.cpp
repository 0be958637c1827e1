// The main window: its controls as the layout places them, the game timers, and the commands.
// The game's own state (bats, ball, scores, options, pattern lists) lives in `game`; the widgets
// show it (ShowGame) and hand the user's clicks back to it.
#include "app/app.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSettings>
#include <QShowEvent>
#include <QStandardPaths>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <utility>

#include "app/learning_view.h"
#include "netfile/netfile.h"

namespace {

constexpr int ClientWidth = 824;
constexpr int ClientHeight = 648;
constexpr int TickInterval = 25;  // ms: 40 ticks a second

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                  const QString& hint = QString()) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setToolTip(hint);
  return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        const QString& hint) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(geometry);
  box->setToolTip(hint);
  return box;
}

// A push button; with a picture (and no caption) when `picture` names one.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        const QString& hint = QString(), const char* picture = nullptr, int pictureSize = 0) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setToolTip(hint);
  if (picture != nullptr) {
    button->setIcon(QIcon(QString::fromLatin1(picture)));
    button->setIconSize(QSize(pictureSize, pictureSize));
  }
  return button;
}

QWidget* MakePanel(QWidget* parent, const char* name, QRect geometry, const QColor& colour,
                   const QString& hint = QString()) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setGeometry(geometry);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, colour);
  panel->setPalette(palette);
  panel->setToolTip(hint);
  return panel;
}

ClickLabel* MakeScoreLabel(QWidget* parent, const char* name, QRect geometry, Qt::Alignment alignment) {
  auto* label = new ClickLabel(QStringLiteral("0"), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setAlignment(alignment | Qt::AlignTop);
  QFont font = label->font();
  font.setPixelSize(32);
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  label->setPalette(palette);
  return label;
}

void ShowPanel(QWidget* widget, const Panel& panel) {
  const QRect geometry(panel.Left, panel.Top, panel.Width, panel.Height);
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  if (widget->isVisibleTo(widget->parentWidget()) != panel.Visible) widget->setVisible(panel.Visible);
}

void ShowCheckBox(QCheckBox* widget, const CheckBox& box) {
  if (widget->isChecked() == box.Checked()) return;
  const QSignalBlocker blocker(widget);  // showing the state is not a click
  widget->setChecked(box.Checked());
}

// Why Build refuses a shape, with the figures the user can check: the weights count every
// connection between layers, every neuron's bias weight and the one input weight of each input
// neuron, which is why "2048-1024" (2097152 synapses) is already too large.
QString RefusedShapeReason(const ShapeSize& size) {
  switch (size.Exceeded()) {
    case ShapeSize::Excess::None: break;
    case ShapeSize::Excess::Neurons:
      return TFormBase::tr("má %1 neuronů, povoleno je nejvýše %2").arg(size.neurons).arg(ZELK_NETWORK::MaxNeurons);
    case ShapeSize::Excess::Weights:
      return TFormBase::tr(
                 "potřebovala by %1 vah, povoleno je nejvýše %2. Počítají se všechny váhy: spojení mezi "
                 "vrstvami (%3), váhy prahů, jedna na neuron (%4), a váhy vstupní vrstvy, jedna na "
                 "vstupní neuron (%5)")
          .arg(size.weights)
          .arg(ZELK_NETWORK::MaxWeights)
          .arg(size.ConnectionWeights())
          .arg(size.BiasWeights())
          .arg(size.InputWeights());
    case ShapeSize::Excess::Layers:
      return TFormBase::tr("má příliš mnoho vrstev, povoleno je nejvýše %1").arg(ZELK_NETWORK::MaxNeurons);
    case ShapeSize::Excess::Counts: break;
  }
  return TFormBase::tr("její počty neuronů se nevejdou do 32 bitů");
}

// A shape as a message quotes it: a file may hold one of many megabytes.
QString ShapeForMessage(const std::string& shape) {
  constexpr int MaxShown = 60;
  const QString text = Text(shape);
  return text.size() <= MaxShown ? text : text.left(MaxShown) + QStringLiteral("…");
}

// Why a shape gives no network that can learn (CheckShape's verdict), for a message about it.
QString ShapeProblemReason(const ShapeVerdict& verdict) {
  const int layer = verdict.layer + 1;
  switch (verdict.problem) {
    case ShapeVerdict::Problem::None: break;
    case ShapeVerdict::Problem::Empty: return TFormBase::tr("neudává žádnou vrstvu");
    case ShapeVerdict::Problem::NotANumber:
      if (verdict.field.empty()) return TFormBase::tr("vrstvě %1 chybí počet neuronů").arg(layer);
      return TFormBase::tr("počet neuronů vrstvy %1, „%2“, není celé číslo")
          .arg(layer)
          .arg(ShapeForMessage(verdict.field));
    case ShapeVerdict::Problem::NoNeurons: return TFormBase::tr("vrstva %1 nemá žádný neuron").arg(layer);
    case ShapeVerdict::Problem::TooLarge: return RefusedShapeReason(verdict.size);
    case ShapeVerdict::Problem::OneLayer:
      return TFormBase::tr("má jen jednu vrstvu, síť potřebuje vstupní a výstupní vrstvu");
  }
  return QString();
}

// The message for a file that holds no network the window can load.
QString UnloadableFileText(const QString& fileName, NetworkFileProblem problem, const IniFile& ini) {
  const QString file = QDir::toNativeSeparators(fileName);
  const std::string shape = NetworkShapeText(ini);
  QString text;
  switch (problem) {
    case NetworkFileProblem::None: break;
    case NetworkFileProblem::Missing: text = TFormBase::tr("Soubor „%1“ nelze načíst: neexistuje.").arg(file); break;
    case NetworkFileProblem::Unreadable:
      text = TFormBase::tr("Soubor „%1“ nelze načíst: není to obyčejný soubor, nebo ho nelze číst.").arg(file);
      break;
    case NetworkFileProblem::TooLarge:
      text = TFormBase::tr("Soubor „%1“ nelze načíst: je větší než %2 MB nebo má více než %3 řádků.")
                 .arg(file, QString::number(IniFile::MaxFileSize >> 20), QString::number(IniFile::MaxLines));
      break;
    case NetworkFileProblem::NoSection:
      text = TFormBase::tr("Soubor „%1“ není soubor neuronové sítě: chybí v něm oddíl [%2].")
                 .arg(file, QString::fromLatin1(NetworkSection));
      break;
    case NetworkFileProblem::NoShape:
      text = TFormBase::tr("Soubor „%1“ neudává tvar sítě: v oddílu [%2] chybí hodnota Network.")
                 .arg(file, QString::fromLatin1(NetworkSection));
      break;
    case NetworkFileProblem::BadShape:
      text = TFormBase::tr("Soubor „%2“ neobsahuje síť, která se může učit. Tvar „%1“: %3.")
                 .arg(ShapeForMessage(shape), file, ShapeProblemReason(CheckShape(shape)));
      break;
    case NetworkFileProblem::BadLearningSetting: {
      const FileLearningSettings learning = ReadLearningSettings(ini);
      const LearningSettingInfo& bad = *learning.bad;
      const QString allowed = bad.IsNumber() ? TFormBase::tr("musí být číslo %1").arg(AllowedValuesText(bad))
                                             : TFormBase::tr("musí být %1").arg(AllowedValuesText(bad));
      text = TFormBase::tr("Soubor „%1“ neobsahuje síť, kterou lze načíst: nastavení učení %2=%3 je chybné, %4.")
                 .arg(file, QString::fromLatin1(bad.fileKey), ShapeForMessage(learning.badValue), allowed);
      break;
    }
    case NetworkFileProblem::ShapeTooLarge:
      text = TFormBase::tr("Síť tvaru „%1“ v souboru „%2“ je příliš velká: %3.")
                 .arg(ShapeForMessage(shape), file, RefusedShapeReason(MeasureShape(shape)));
      break;
  }
  return text + TFormBase::tr(" Síť zůstává beze změny.");
}

// The message for a shape the window will not build, saying why.
QString RefusedShapeText(const std::string& shape, const ShapeVerdict& verdict) {
  const QString text = verdict.problem == ShapeVerdict::Problem::TooLarge
                           ? TFormBase::tr("Síť tvaru „%1“ je příliš velká: %2.")
                           : TFormBase::tr("Tvar sítě „%1“ nelze použít: %2.");
  return text.arg(ShapeForMessage(shape), ShapeProblemReason(verdict)) + TFormBase::tr(" Síť zůstává beze změny.");
}

}  // namespace

QString DialogStartDirectory(const DialogFolders& folders) {
  if (!folders.lastFolder.isEmpty() && QFileInfo(folders.lastFolder).isDir()) return folders.lastFolder;
  // Networks are saved beside the program only while it is being developed: an installed one's
  // directory (/usr/bin, ~/.local/bin) is no place for them, even where it can be written to.
  const QFileInfo program(folders.programDirectory);
  const QString tree = QFileInfo(folders.buildTree).canonicalFilePath();
  const QString programPath = program.canonicalFilePath();
  const bool inBuildTree = !tree.isEmpty() && !programPath.isEmpty() &&
                           (programPath == tree || programPath.startsWith(tree + QLatin1Char('/')));
  if (inBuildTree && program.isDir() && program.isWritable()) return folders.programDirectory;
  if (!folders.documents.isEmpty() && QFileInfo(folders.documents).isDir()) return folders.documents;
  return folders.home;
}

DialogFolders CurrentDialogFolders() {
  return {LastFileFolder(), QCoreApplication::applicationDirPath(), QStringLiteral(ZELK_BUILD_TREE),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()};
}

namespace {
const QString LastFolderKey = QStringLiteral("dialogs/lastFolder");
}  // namespace

QString LastFileFolder() { return WindowSettings()->value(LastFolderKey).toString(); }

void RememberFileFolder(const QString& fileName) {
  WindowSettings()->setValue(LastFolderKey, QFileInfo(fileName).absolutePath());
}

TFormBase::TFormBase(Dialogs& dialogs, KeySource& keys, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      game(Network),
      dialogs_(dialogs) {
  game.Keys = &keys;
  CreateControls();
  ConnectCommands();
  FormCreate();
}

// The layout: every control at its place, with its caption, hint and look, in creation order.
void TFormBase::CreateControls() {
  setObjectName(QStringLiteral("FormBase"));
  setWindowTitle(QStringLiteral("ZelkPing"));
  setWindowIcon(QIcon(QStringLiteral(":/res/zelk.png")));
  setFixedSize(ClientWidth, ClientHeight);
  // MS Sans Serif, 11 pixels, where it exists; elsewhere a condensed sans serif a pixel smaller,
  // whose captions fit the layout's sizes as the narrow MS Sans Serif's do.
  QFont windowFont(QStringLiteral("MS Sans Serif"));
  windowFont.setPixelSize(11);
  if (QFontInfo(windowFont).family() != windowFont.family()) {
    windowFont.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    windowFont.setPixelSize(10);
  }
  setFont(windowFont);

  shapeCaption_ =
      tr("Tvar neuronové sítě (např.: 5-3-10-1, 5 vstupy Xball, Yball, vXball, "
         "vYball, Ybat a 1 výstup dYbat)");
  Label1 = MakeLabel(this, "Label1", shapeCaption_, {8, 8, 460, 13});
  ImageIkona = MakeLabel(this, "ImageIkona", QString(), {8, 56, 33, 33}, QStringLiteral("Zelk"));
  ImageIkona->setPixmap(QPixmap(QStringLiteral(":/res/zelk.png")));
  ImageIkona->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelSynapse = MakeLabel(this, "LabelSynapse", tr("Synapse %1").arg(0), {472, 8, 50, 13});
  LabelSynapse->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelY = MakeLabel(this, "LabelY", QStringLiteral("dYbat"), {352, 52, 28, 13},
                     tr("dYbat: pohyb pálky neuronové sítě v ose Y v posledním tahu, v pixelech (záporný nahoru)"));
  Label3 = MakeLabel(this, "Label3", tr("Celkem naučených vzorů"), {48, 80, 120, 13});
  LabelCelkem = MakeLabel(this, "LabelCelkem", QStringLiteral("0"), {176, 80, 6, 13}, tr("Počet naučených vzorků"));
  LabelVelx = MakeLabel(this, "LabelVelx", QStringLiteral("vXball"), {352, 72, 29, 13},
                        tr("vXball: rychlost míče v ose X, v pixelech za tah (kladná k hráči)"));
  LabelVely = MakeLabel(this, "LabelVely", QStringLiteral("vYball"), {352, 88, 29, 13},
                        tr("vYball: rychlost míče v ose Y, v pixelech za tah (kladná dolů)"));

  EditNet = new QLineEdit(this);
  EditNet->setObjectName(QStringLiteral("EditNet"));
  EditNet->setGeometry(8, 24, 513, 21);
  QFont bold = EditNet->font();
  bold.setBold(true);
  EditNet->setFont(bold);

  ButtonBuild =
      MakeButton(this, "ButtonBuild", tr("Vytvořit síť"), {528, 24, 89, 21}, tr("Vytvoří novou neuronovou síť"));

  BitBtnSave = MakeButton(this, "BitBtnSave", QString(), {576, 56, 41, 21}, tr("Uložit"), ":/res/save.png", 14);

  Panel = MakePanel(this, "Panel", {8, 104, 809, 537}, Qt::black);

  CheckBoxStart = MakeCheckBox(this, "CheckBoxStart", tr("Start nového učení"), {48, 56, 113, 17},
                               tr("Začít nové učení - rozhodit váhy"));

  BitBtnLoad = MakeButton(this, "BitBtnLoad", QString(), {528, 56, 41, 21}, tr("Načíst"), ":/res/open.png", 16);

  // The four pattern lists are never shown; they are plain lists in `game`.
  CheckBoxUceni = MakeCheckBox(this, "CheckBoxUceni", tr("Učení"), {176, 56, 57, 17}, tr("Zapnutý proces učení"));
  CheckBoxPing =
      MakeCheckBox(this, "CheckBoxPing", QStringLiteral("PingPong"), {248, 56, 73, 17}, tr("Oboustranné podání"));
  CheckBoxSledovat = MakeCheckBox(this, "CheckBoxSledovat", tr("Sledovat míč"), {736, 80, 85, 17},
                                  tr("Automatická pálka - uměný protivník"));

  ButtonNaucit = MakeButton(this, "ButtonNaucit", tr("1000 cyklů"), {728, 24, 83, 21});
  ButtonNaucit->hide();

  CheckBoxRychle =
      MakeCheckBox(this, "CheckBoxRychle", tr("Rychlocyklus"), {736, 56, 89, 17}, tr("Zapnout rychlý režim"));
  CheckBoxGravity = MakeCheckBox(this, "CheckBoxGravity", tr("Gravitace"), {632, 56, 73, 17}, tr("Zapnout gravitaci"));
  CheckBoxSlow =
      MakeCheckBox(this, "CheckBoxSlow", tr("Zpomalení míče"), {632, 80, 97, 17}, tr("Zapnout zpomalování míče"));
  // The coach, in the free strip right of "Vytvořit síť"; off until the user asks for it.
  CheckBoxTrener = MakeCheckBox(this, "CheckBoxTrener", tr("Trenér"), {632, 26, 85, 17},
                                tr("Automatický soupeř radí síti i v situacích její vlastní pálky"));
  // The learning view, below "Trenér"; off until the user asks for it.
  CheckBoxPrubeh = MakeCheckBox(this, "CheckBoxPrubeh", tr("Průběh"), {736, 26, 85, 17},
                                tr("Okno s průběhem učení: úspěšnost obou pálek, síť a její rozhodování"));

  // The playfield, in creation order: later controls are drawn above earlier ones, so the ball
  // passes over the bats and both over the scores.
  LabelManual = MakeScoreLabel(Panel, "LabelManual", {656, 8, 20, 37}, Qt::AlignRight);
  LabelPlay = MakeScoreLabel(Panel, "LabelPlay", {112, 8, 20, 37}, Qt::AlignLeft);
  LabelManual->setToolTip(tr("Body hráče"));
  LabelPlay->setToolTip(tr("Body neuronové sítě"));
  PanelPlay = MakePanel(Panel, "PanelPlay", {8, 8, 16, 74}, Qt::magenta, tr("Pálka neuronové sítě"));
  PanelManual = MakePanel(Panel, "PanelManual", {784, 8, 16, 74}, Qt::cyan, tr("Pálka hráče"));
  PanelPoint = MakePanel(Panel, "PanelPoint", {48, 16, 8, 8}, Qt::white, tr("Míč"));
  PanelPlay->hide();
  PanelManual->hide();
  PanelPoint->hide();

  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->setInterval(TickInterval);
  Timer->setTimerType(Qt::PreciseTimer);
  TimerR = new QTimer(this);
  TimerR->setObjectName(QStringLiteral("TimerR"));
  TimerR->setInterval(1000);

  // Only the controls that take the focus, in the layout's tab order.
  QWidget* const tabOrder[] = {EditNet,          ButtonBuild,    BitBtnSave,      BitBtnLoad,   CheckBoxStart,
                               CheckBoxUceni,    CheckBoxPing,   CheckBoxGravity, CheckBoxSlow, CheckBoxRychle,
                               CheckBoxSledovat, CheckBoxTrener, CheckBoxPrubeh};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()).topLeft());
}

// Runs a command from the event loop. An error that leaves the command (a failed save, memory
// running out) is shown in a message box, and the program goes on: an exception must not pass
// through Qt's event loop.
void TFormBase::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowGame();
    dialogs_.ShowError(this, Text(error.what()));
  }
}

// ---- Long work --------------------------------------------------------------------------------

// Marks a tick or a burst as running, for as long as it lives. When the outermost one ends, the
// controls come back and a timer event held back meanwhile is delivered.
class TFormBase::Work {
public:
  explicit Work(TFormBase& form) : form_(form) {
    if (form_.working_++ == 0) form_.sinceEvents_.start();
  }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  ~Work() {
    if (--form_.working_ > 0) return;
    if (form_.busyShown_) form_.ShowBusy(false);
    // A fast-cycle event that fell due comes now, as the event loop would deliver a running timer's
    // event that waited; none once "Rychlocyklus" is unticked or the window closed.
    if (std::exchange(form_.burstHeldBack_, false) && form_.TimerR->isActive() && !form_.closing_) {
      QMetaObject::invokeMethod(
          &form_, [form = &form_] { form->Guarded([form] { form->TimerRTimer(); }); }, Qt::QueuedConnection);
    }
  }

private:
  TFormBase& form_;
};

// Lets the event loop run when it has not for AnswerInterval: the window repaints and takes the
// user's clicks, of which only "Rychlocyklus", the arrow keys and closing the window can do
// anything while the work goes on. The game itself is not touched here, so the ticks, their order
// and their results are those of work that never lets the loop in.
void TFormBase::KeepAnswering() {
  if (working_ == 0 || closing_ || sinceEvents_.elapsed() < AnswerInterval) return;
  if (!busyShown_) ShowBusy(true);
  ShowGame();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  sinceEvents_.start();
}

void TFormBase::ShowBusy(bool busy) {
  busyShown_ = busy;
  // The window itself keeps the focus meanwhile: Qt would pass it from a disabled control to the
  // next one, "Rychlocyklus", where a Space typed for the shape field would tick it.
  if (busy) {
    focusBeforeBusy_ = QApplication::focusWidget();
    setFocus();
  }
  QWidget* const changers[] = {EditNet,         ButtonBuild,   BitBtnSave,    BitBtnLoad,
                               CheckBoxStart,   CheckBoxUceni, CheckBoxPing,  CheckBoxSledovat,
                               CheckBoxGravity, CheckBoxSlow,  CheckBoxTrener};
  for (QWidget* control : changers) control->setEnabled(!busy);
  if (busy) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::restoreOverrideCursor();
    if (focusBeforeBusy_ != nullptr) focusBeforeBusy_->setFocus();
  }
}

// Closing the window in the middle of long work stops the work at its next step; the event loop
// then ends as usual. A closed window starts no more ticks.
// A network that learned since it was last built, loaded or saved is not closed away unasked.
void TFormBase::closeEvent(QCloseEvent* event) {
  if (!MayClose()) {
    event->ignore();
    return;
  }
  closing_ = true;
  QWidget::closeEvent(event);
}

bool TFormBase::MayClose() {
  if (!game.WeightChanges.SinceKept()) return true;
  switch (dialogs_.AskSaveLearned(this)) {
    case Dialogs::SaveAnswer::Discard: return true;
    case Dialogs::SaveAnswer::Cancel: return false;
    case Dialogs::SaveAnswer::Save: break;
  }
  try {
    return SaveNetwork();  // a cancelled save keeps the window open
  } catch (const std::exception& error) {
    dialogs_.ShowError(this, Text(error.what()));  // so does a failed one, with the reason
    return false;
  }
}

void TFormBase::showEvent(QShowEvent* event) {
  closing_ = false;
  QWidget::showEvent(event);
  // The learning view comes back if it was open when the program last ended.
  if (!viewRestored_) {
    viewRestored_ = true;
    if (WindowSettings()->value(QStringLiteral("learningView/open"), false).toBool()) CheckBoxPrubeh->setChecked(true);
  }
}

void TFormBase::ConnectCommands() {
  const auto on = [this](auto* sender, auto signal, void (TFormBase::*command)()) {
    connect(sender, signal, this, [this, command] { Guarded([this, command] { (this->*command)(); }); });
  };
  on(ButtonBuild, &QPushButton::clicked, &TFormBase::ButtonBuildClick);
  on(EditNet, &QLineEdit::returnPressed, &TFormBase::ButtonBuildClick);  // Enter builds, as the button does
  on(BitBtnSave, &QPushButton::clicked, &TFormBase::BitBtnSaveClick);
  on(BitBtnLoad, &QPushButton::clicked, &TFormBase::BitBtnLoadClick);
  on(ButtonNaucit, &QPushButton::clicked, &TFormBase::ButtonNaucitClick);
  // A score reset in the middle of a tick would change its result: not while work runs.
  const auto onScore = [this](ClickLabel* label, void (TFormBase::*command)()) {
    connect(label, &ClickLabel::clicked, this, [this, command] {
      if (working_ == 0) Guarded([this, command] { (this->*command)(); });
    });
  };
  onScore(LabelPlay, &TFormBase::LabelPlayClick);
  onScore(LabelManual, &TFormBase::LabelManualClick);
  on(Timer, &QTimer::timeout, &TFormBase::TimerTimer);
  on(TimerR, &QTimer::timeout, &TFormBase::TimerRTimer);
  on(CheckBoxRychle, &QCheckBox::toggled, &TFormBase::CheckBoxRychleClick);
  on(CheckBoxPrubeh, &QCheckBox::toggled, &TFormBase::CheckBoxPrubehClick);

  // The game's check boxes hold the options; a click on the widget changes the game's box, whose
  // reaction (only "Start nového učení" has one) runs at once, nested in the change.
  const std::pair<QCheckBox*, CheckBox*> boxes[] = {
      {CheckBoxStart, &game.CheckBoxStart},     {CheckBoxUceni, &game.CheckBoxUceni},
      {CheckBoxPing, &game.CheckBoxPing},       {CheckBoxSledovat, &game.CheckBoxSledovat},
      {CheckBoxGravity, &game.CheckBoxGravity}, {CheckBoxSlow, &game.CheckBoxSlow},
      {CheckBoxTrener, &game.CheckBoxTrener}};
  for (auto [widget, box] : boxes) {
    connect(widget, &QCheckBox::toggled, this, [this, box = box](bool checked) {
      Guarded([this, box, checked] {
        box->SetChecked(checked);
        ShowGame();
      });
    });
  }
  game.CheckBoxStart.OnClick = [this] { CheckBoxStartClick(); };
  game.OnLearningStep = [this] {
    KeepAnswering();
    return !closing_;
  };

  // A point repaints its score at once, also in the middle of a burst of ticks.
  game.LabelPlay.OnRepaint = [this] {
    ShowLabel(LabelPlay, game.LabelPlay.Caption);
    LabelPlay->repaint();
  };
  game.LabelManual.OnRepaint = [this] {
    ShowLabel(LabelManual, game.LabelManual.Caption);
    LabelManual->repaint();
  };
}

// The window's creation: the game's random source, the tooltip delay, where the file dialogs
// start, the default network with the learning settings kept from the last start, and the first
// serve. The game timer starts afterwards.
void TFormBase::FormCreate() {
  SetHintPause(20);
  WrapLongToolTips();
  AppDir = QCoreApplication::applicationDirPath().toStdString();
  OpenDialogDirectory = DialogStartDirectory(CurrentDialogFolders());
  SaveDialogDirectory = OpenDialogDirectory;
  game.DecimalSeparator = QLocale::system().decimalPoint().toStdString();
  Network.SetLearning(KeptLearning());  // as the user chose them in the learning view last
  GameStart start;
  start.seed = Game::CalendarSeconds();
  start.teacher = KeptTeacher();  // as the user chose them in the learning view last
  start.way = KeptWay();
  start.ways = KeptWaySettings();
  start.archive = Kept(ArchiveSettingTable(), ArchiveSettings{});
  start.takeover = KeptCoachTakesOver();
  StartGame(start);
  Timer->start();
}

// The game's start, as the trainer starts it too, and the window showing the new network.
void TFormBase::StartGame(const GameStart& start) {
  ::StartGame(game, Network, start);
  if (!start.loaded) EditNet->setText(Text(start.shape));
  networkShape_ = EditNet->text();
  ShowSynapses();
  Progress.Restart(game.Statistics);
  ShowGame();
}

// ---- Commands ---------------------------------------------------------------------------------

void TFormBase::ButtonBuildClick() {
  const std::string shape = EditNet->text().toStdString();
  // A shape that gives no network that can learn is refused before anything changes: building it
  // would throw away the user's network for an empty or useless one.
  if (const ShapeVerdict verdict = CheckShape(shape); verdict.problem != ShapeVerdict::Problem::None) {
    EditNet->setText(networkShape_);
    dialogs_.ShowError(this, RefusedShapeText(shape, verdict));
    return;
  }
  Network.Build(shape);
  networkShape_ = EditNet->text();
  game.StartNewNetwork();
  ShowSynapses();
  Progress.Restart(game.Statistics);
  ShowGame();
}

void TFormBase::BitBtnSaveClick() { SaveNetwork(); }

bool TFormBase::SaveNetwork() {
  const QString chosen = dialogs_.SaveFileName(this, SaveDialogDirectory, SaveDialogFileName);
  if (chosen.isEmpty()) return false;
  const std::string fileName = ForceIniExtension(chosen.toStdString());
  SaveDialogFileName = Text(fileName);
  const std::string name = BuildNameText(game.CheckBoxGravity.Checked(), game.CheckBoxSlow.Checked());
  SaveToIni(Network, fileName, name, "");  // a failure ends the command here (see Guarded)
  OpenDialogFileName = Text(fileName);
  game.WeightChanges.Kept();
  KeepFile(OpenDialogFileName);
  return true;
}

void TFormBase::BitBtnLoadClick() {
  const QString chosen = dialogs_.OpenFileName(this, OpenDialogDirectory, OpenDialogFileName);
  if (chosen.isEmpty()) return;
  // A file without a network the window can take is refused before anything changes: loading it
  // would leave an empty network in place of the one the user has.
  const IniFile file(chosen.toStdString());
  if (const NetworkFileProblem problem = CheckNetworkFile(file); problem != NetworkFileProblem::None) {
    dialogs_.ShowError(this, UnloadableFileText(chosen, problem, file));
    return;
  }
  std::string shape;
  ReadNetwork(file, Network, LoadedName, LoadedType, shape);
  const NameSettings settings = ReadNameSettings(LoadedName);
  OpenDialogFileName = chosen;  // the dialog proposes its last file again
  SaveDialogFileName = chosen;
  KeepFile(chosen);

  EditNet->setText(Text(shape));
  networkShape_ = EditNet->text();
  ShowSynapses();
  game.GoOnFromLoadedNetwork(settings.gravity, settings.slowdown);
  CheckBoxRychle->setChecked(false);             // a load ends the fast cycle
  Progress.Restart(game.Statistics);             // the curve starts again; a score reset alone keeps it
  if (View != nullptr) View->NetworkReplaced();  // the file's learning settings
  ShowGame();
}

void TFormBase::CheckBoxStartClick() {
  if (!game.CheckBoxStart.Checked()) return;
  game.LabelCelkem.Caption = "0";
  game.ClearAllPatterns();
  Progress.Restart(game.Statistics);
  LabelPlayClick();
}

void TFormBase::CheckBoxRychleClick() {
  if (CheckBoxRychle->isChecked()) {
    TimerR->start();
  } else {
    TimerR->stop();
  }
}

void TFormBase::TimerTimer() {
  if (working_ > 0 || closing_) return;  // a tick or a burst is running and let the event loop in
  const Work work(*this);
  const auto started = std::chrono::steady_clock::now();
  game.TimerTimer();
  Progress.Record(game.Statistics, &game);
  ShowGame();
  // The learning steps between ticks in the part of the interval that painting and input leave;
  // the steps the time does not allow are left out, never the next tick.
  const auto until = started + StepsBetweenTicksTime;
  game.LearnBetweenTicks([until] { return std::chrono::steady_clock::now() < until; });
}

void TFormBase::TimerRTimer() {
  if (working_ > 0) {
    burstHeldBack_ = true;
    return;
  }
  ButtonNaucitClick();
}

// 1000 ticks in a row; the screen shows their end state, apart from the scores, which repaint at
// every point. The event loop runs in between only when the burst takes long (see Work).
void TFormBase::ButtonNaucitClick() {
  if (working_ > 0 || closing_) return;
  const Work work(*this);
  for (int i = 0; i < 1000 && !closing_; ++i) {
    game.TimerTimer();
    Progress.Record(game.Statistics, &game);
    game.LearnBetweenTicks();  // all of them: a burst plays as fast as it learns, as the trainer does
    KeepAnswering();
  }
  ShowGame();
}

// The learning view opens beside the window and closes with the box; closing the view clears the
// box. Whether it is open is remembered for the next start.
void TFormBase::CheckBoxPrubehClick() {
  const bool open = CheckBoxPrubeh->isChecked();
  WindowSettings()->setValue(QStringLiteral("learningView/open"), open);
  if (!open) {
    if (View != nullptr) View->hide();
    return;
  }
  if (View == nullptr) {
    // The view never covers the controls above the playfield.
    View = new LearningView(game, Network, Progress, this, QRect(0, 0, width(), Panel->y()));
    // The user closing the view clears the box; the program closing it as it quits does not, so
    // that the view opens again at the next start.
    connect(View, &LearningView::closed, this, [this] {
      if (!closing_) CheckBoxPrubeh->setChecked(false);
    });
    // The user's choice applies to the network in place and to the networks of later starts.
    connect(View, &LearningView::learningChosen, this, [](const LearningSettings& settings) {
      if (Network.SetLearning(settings)) KeepLearning(settings);
    });
    // The teacher's manner applies from the next tick, and at later starts.
    connect(View, &LearningView::teacherChosen, this, [this](const TeacherSettings& settings) {
      if (!TeacherSettingsProblem(settings).empty()) return;
      game.Teaching = settings;
      KeepTeacher(settings);
    });
    // The learning steps between ticks from the next tick, and at later starts.
    connect(View, &LearningView::archiveLearningChosen, this, [this](const ArchiveSettings& settings) {
      if (!CheckSettings(ArchiveSettingTable(), settings).empty()) return;
      game.ArchiveLearning = settings;
      Keep(ArchiveSettingTable(), settings);
    });
    // The coach's kind from the next tick, and at later starts.
    connect(View, &LearningView::coachKindChosen, this, [this](bool takesOver) {
      game.CoachTakesOver = takesOver;
      KeepCoachTakesOver(takesOver);
    });
    // The way from the ball's next approach to the network's bat, its settings at once.
    connect(View, &LearningView::wayChosen, this, [this](LearningWay way, const WaySettings& settings) {
      if (!CheckWaySettings(settings).empty()) return;
      game.ChooseLearningWay(way);
      game.Ways = settings;
      KeepWay(way, settings);
    });
  }
  if (View->isVisible()) View->raise();
  View->show();
}

void TFormBase::LabelPlayClick() {
  game.ResetScores();
  ShowGame();
}

void TFormBase::LabelManualClick() { LabelPlayClick(); }

// ---- Showing the game -------------------------------------------------------------------------

void TFormBase::ShowGame() {
  ShowPanel(PanelPlay, game.PanelPlay);
  ShowPanel(PanelManual, game.PanelManual);
  ShowPanel(PanelPoint, game.PanelPoint);
  ShowLabel(LabelPlay, game.LabelPlay.Caption);
  ShowLabel(LabelManual, game.LabelManual.Caption);
  // The counter's caption is the game's, in Czech; its words are shown in the user's language.
  ShowLabel(LabelCelkem, Text(game.LabelCelkem.Caption).replace(QStringLiteral("archív vzorů"), tr("archív vzorů")));
  ShowLabel(LabelVelx, game.LabelVelx.Caption);
  ShowLabel(LabelVely, game.LabelVely.Caption);
  ShowLabel(LabelY, game.LabelY.Caption);
  ShowCheckBox(CheckBoxStart, game.CheckBoxStart);
  ShowCheckBox(CheckBoxUceni, game.CheckBoxUceni);
  ShowCheckBox(CheckBoxPing, game.CheckBoxPing);
  ShowCheckBox(CheckBoxSledovat, game.CheckBoxSledovat);
  ShowCheckBox(CheckBoxGravity, game.CheckBoxGravity);
  ShowCheckBox(CheckBoxSlow, game.CheckBoxSlow);
  ShowCheckBox(CheckBoxTrener, game.CheckBoxTrener);
}

void TFormBase::ShowLabel(QLabel* label, const std::string& caption) { ShowLabel(label, Text(caption)); }

// Labels size themselves to their caption; a right-aligned one keeps its right edge.
void TFormBase::ShowLabel(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  QRect geometry = label->geometry();
  const int width = label->sizeHint().width();
  if (label->alignment() & Qt::AlignRight) {
    geometry.setLeft(geometry.right() + 1 - width);
  } else {
    geometry.setWidth(width);
  }
  label->setGeometry(geometry);
}

void TFormBase::ShowSynapses() {
  ShowLabel(LabelSynapse, tr("Synapse %1").arg(Network.SynapseCount));
  FitShapeCaption();
}

// "Synapse" keeps its right edge and grows leftwards with the count; the shape field's caption
// before it gives way, shortened with an ellipsis and whole in its hint, so that neither covers
// the other.
void TFormBase::FitShapeCaption() {
  const QFontMetrics metrics = Label1->fontMetrics();
  const int synapseTextLeft =
      LabelSynapse->geometry().right() + 1 - metrics.horizontalAdvance(LabelSynapse->text()) - LabelSynapse->margin();
  const int room =
      std::min(Label1->width(), synapseTextLeft - metrics.horizontalAdvance(QLatin1Char(' ')) - Label1->x());
  const QString shown = metrics.elidedText(shapeCaption_, Qt::ElideRight, room);
  Label1->setText(shown);
  Label1->setToolTip(shown == shapeCaption_ ? QString() : shapeCaption_);
}

void TFormBase::KeepFile(const QString& fileName) {
  RememberFileFolder(fileName);
  OpenDialogDirectory = QFileInfo(fileName).absolutePath();
  SaveDialogDirectory = OpenDialogDirectory;
}
