// How the network learns: every learning setting of network/'s table, shown as the network has it
// and changed by the user from the next learning step: a number in a field, a choice in a list.
// The part asks the view for a change; the window applies it to the network. A number out of its
// range, or no number, changes nothing and says why in the part's status line. A button chooses
// the recommended settings. A setting without words of its own here shows the table's.
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

// What the window says of a setting, in its own language.
struct WindowWords {
  QString name;         // "Rychlost učení"
  QString meaning;      // its hint
  QStringList choices;  // a choice's values as the list shows them; empty: the table's texts
  bool ownRow = false;  // long values: the list in a row of its own under its name
};

class LearningPart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  explicit LearningPart(LearningView& view) : ViewPart(tr("Jak se síť učí"), view) {
    const LearningSettings defaults;
    auto* form = new QFormLayout;
    controls_.reserve(LearningSettingTable().size());
    for (const LearningSettingInfo& info : LearningSettingTable()) {
      Control& control = controls_.emplace_back(Control{&info, WordsFor(info)});
      const QString name = control.words.name + QLatin1Char(':');
      if (info.IsNumber()) {
        control.field = new DecimalField(this);
        control.field->setToolTip(
            tr("%1; %2 (výchozí %3)")
                .arg(control.words.meaning, AllowedValuesText(info), DecimalText(info.get(defaults))));
        form->addRow(name, control.field);
        connect(control.field, &DecimalField::numberTyped, this,
                [this, &info](double value) { ChooseNumber(info, value); });
        connect(control.field, &DecimalField::notANumber, this, [this, &info](const QString& text) {
          Say(tr("„%1“ není číslo.").arg(text) + QLatin1Char(' ') + Stays(info));
          NetworkReplaced();
        });
      } else {
        control.list = new QComboBox(this);
        control.list->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);  // never narrower than its longest value
        control.list->setToolTip(control.words.meaning);
        for (std::size_t i = 0; i < info.choices.size(); ++i) {
          const QStringList& shown = control.words.choices;
          control.list->addItem(i < static_cast<std::size_t>(shown.size()) ? shown[static_cast<qsizetype>(i)]
                                                                           : QString::fromLatin1(info.choices[i]));
        }
        if (control.words.ownRow) {
          form->addRow(new QLabel(name, this));
          form->addRow(control.list);
        } else {
          form->addRow(name, control.list);
        }
        connect(control.list, &QComboBox::currentIndexChanged, this, [this, &info](int index) {
          LearningSettings chosen = view_.ShownNetwork().Learning();
          info.set(chosen, index);
          Choose(chosen);
        });
      }
      QWidget* widget = control.field != nullptr ? static_cast<QWidget*>(control.field) : control.list;
      widget->setObjectName(QString::fromLatin1(info.fileKey));
    }
    // The learning between ticks: the game's, not the network's, kept for later starts, not in the file.
    stepsBetweenTicks_ = GameField<ArchiveSettings>(
        form, InfoOf(ArchiveSetting::StepsPerTick),
        [this]() -> const ArchiveSettings& { return view_.ShownGame().ArchiveLearning; },
        [this](const ArchiveSettings& chosen) { view_.ChooseArchiveLearning(chosen); },
        {"StepsPerTick", tr("Kroky mezi tahy"), tr("Kroky učení mezi tahy:"),
         tr("Kolik vzorů archivu se síť naučí mezi dvěma tahy, po řadě od nejstaršího, vedle učení celého archivu "
            "při každém vrácení míče; 0 (výchozí) jen při vrácení. Okno jich stihne tolik, kolik dovolí čas do "
            "dalšího tahu")});
    // The teacher: how much the automatic opponent, and the coach, which labels as it would, is like
    // a person. It is the teacher's, not the network's: kept for later starts, not in the file.
    form->addRow(new QLabel(tr("Učitel jako člověk (automatická pálka a trenér):"), this));
    const auto teaching = [this]() -> const TeacherSettings& { return view_.ShownGame().Teaching; };
    const auto chooseTeacher = [this](const TeacherSettings& chosen) { view_.ChooseTeacher(chosen); };
    GameField<TeacherSettings>(
        form, InfoOf(TeacherSetting::Delay), teaching, chooseTeacher,
        {"TeacherDelay", tr("Zpoždění"), tr("Zpoždění (tahy):"),
         tr("Zpoždění reakce v tazích, 0 až %1 (člověk 6 až 12, tj. 150 až 300 ms): učitel vidí míč, jak byl "
            "před tolika tahy")
             .arg(MaxTeacherDelay)});
    GameField<TeacherSettings>(
        form, InfoOf(TeacherSetting::Noise), teaching, chooseTeacher,
        {"TeacherNoise", tr("Nejistota"), tr("Nejistota (podíl tahů):"),
         tr("Nejistota, podíl tahů 0 až %1: v tolika tazích stiskne učitel náhodně nahoru, nic nebo dolů")
             .arg(DecimalText(MaxTeacherNoise))});
    // What the coach ("Trenér") does when it is ticked: the rule labels, or the person steers.
    coachKind_ = new QComboBox(this);
    coachKind_->setObjectName(QStringLiteral("CoachKind"));
    coachKind_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    coachKind_->addItem(tr("pravidlo označí situace sítě"));
    coachKind_->addItem(tr("člověk převezme pálku sítě"));
    coachKind_->setToolTip(
        tr("Co dělá zaškrtnutý Trenér: pravidlo automatické pálky označí každou situaci pálky sítě, nebo člověk "
           "převezme pálku sítě: když letí míč k síti, šipky řídí pálku sítě místo její vlastní, a co člověk "
           "udělá, se síť naučí; bez šipek hraje síť. Se „Sledovat míč“ převezme pálku automatická pálka, když "
           "usoudí, že síť míč nechytí."));
    form->addRow(tr("Trenér:"), coachKind_);
    connect(coachKind_, &QComboBox::currentIndexChanged, this,
            [this](int index) { view_.ChooseCoachKind(index == 1); });
    Column()->addLayout(form);
    recommended_ = new QPushButton(tr("Doporučené nastavení"), this);
    recommended_->setObjectName(QStringLiteral("RecommendedLearning"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(recommended_);
    buttonRow->addStretch(1);
    Column()->addLayout(buttonRow);
    connect(recommended_, &QPushButton::clicked, this, [this] {
      const LearningWay way = view_.ShownGame().ChosenLearningWay();
      view_.ChooseArchiveLearning(RecommendedArchiveLearningFor(way));
      Choose(RecommendedLearningFor(way));
    });
    stepsDone_ = AddWords("StepsBetweenTicksDone");
    stepsDone_->hide();
    message_ = AddWords("LearningMessage");
    message_->hide();
    unused_ = AddWords("LearningUnused");
    unused_->hide();
    AddWords("LearningWords")
        ->setText(tr("Změna platí od příštího kroku učení (počáteční váhy od příštího „Vytvořit síť“ nebo „Start "
                     "nového učení“); „Vytvořit síť“ a „Start nového učení“ ji zachovají, „Uložit“ ji zapíše do "
                     "souboru sítě a „Načíst“ ji z něj vezme. Sítě dalších spuštění se učí s naposledy zvoleným "
                     "nastavením."));
    NetworkReplaced();
    Refresh();
  }

  // The chosen way decides which settings play a part, and what the button recommends.
  void Refresh() override {
    ShowStepsDone();
    const LearningWay way = view_.ShownGame().ChosenLearningWay();
    if (way == shownWay_) return;
    shownWay_ = way;
    const bool stepUsed = LearnsByBackpropagation(way);
    for (Control& control : controls_) {
      QWidget* widget = control.field != nullptr ? static_cast<QWidget*>(control.field) : control.list;
      widget->setEnabled(stepUsed || !UsedOnlyByLearningStep(control.info->setting));
    }
    stepsBetweenTicks_->setEnabled(stepUsed);
    unused_->setText(way == LearningWay::Evolution
                         ? tr("Evoluce mění váhy bez zpětného šíření: rychlost učení, setrvačnost, zesílení, chyba "
                              "skrytých neuronů a kroky mezi tahy se nepoužijí.")
                         : tr("Síť se teď neučí: rychlost učení, setrvačnost, zesílení, chyba skrytých neuronů a "
                              "kroky mezi tahy se použijí, až se bude učit napodobováním nebo z vlastních úspěchů."));
    unused_->setVisible(!stepUsed);
    recommended_->setToolTip(RecommendedWords(way));
  }

  // The network's settings, and the game's, into the controls.
  void NetworkReplaced() override {
    for (const GameControl& control : gameControls_) control.field->SetValue(control.value());
    {
      const QSignalBlocker blocker(coachKind_);
      coachKind_->setCurrentIndex(view_.ShownGame().CoachTakesOver ? 1 : 0);
    }
    const LearningSettings& learning = view_.ShownNetwork().Learning();
    for (Control& control : controls_) {
      const double value = control.info->get(learning);
      if (control.field != nullptr) control.field->SetValue(value);
      if (control.list != nullptr) {
        const QSignalBlocker blocker(control.list);
        control.list->setCurrentIndex(static_cast<int>(value));
      }
    }
  }

private:
  // What the button sets for the way, and for what it was measured.
  static QString RecommendedWords(LearningWay way) {
    const LearningSettings recommended = RecommendedLearningFor(way);
    switch (way) {
      case LearningWay::Successes:
        return tr("Pro učení z vlastních úspěchů: učebnicová chyba skrytých neuronů a rychlost učení %1, ostatní "
                  "výchozí; tak se síť v měřených bězích učila nejlépe")
            .arg(DecimalText(recommended.rate));
      case LearningWay::Evolution:
        return tr(
            "Pro evoluci: výchozí nastavení, se kterým byla měřena (na rychlosti učení a dalších nastaveních "
            "zpětného šíření nezáleží)");
      case LearningWay::Imitation:
      case LearningWay::None: break;
    }
    return tr("Pro napodobování s trenérem: učebnicová chyba skrytých neuronů, rychlost učení %1, počáteční váhy "
              "škálované podle počtu vstupů a %2 kroků učení mezi tahy, ostatní výchozí; tak se síť s trenérem "
              "(pravidlem i převzetím pálky) naučí hrát za pět až deset minut hry a tak se sítě všech zkoušených "
              "tvarů učí nejlépe i v dlouhém učení. Bez trenéra se napodobování vlastní chyby sítě nenaučí, ať je "
              "nastavení jakékoli.")
        .arg(DecimalText(recommended.rate))
        .arg(RecommendedArchiveLearningFor(way).stepsPerTick);
  }

  // What the window says of each setting; one without words here shows the table's.
  static WindowWords WordsFor(const LearningSettingInfo& info) {
    switch (info.setting) {
      case LearningSetting::Rate: return {tr("Rychlost učení"), tr("Násobek každé změny váhy"), {}};
      case LearningSetting::Momentum: return {tr("Setrvačnost"), tr("Podíl minulé změny váhy přidaný k nové"), {}};
      case LearningSetting::Gain: return {tr("Zesílení"), tr("Násobek derivace aktivační funkce"), {}};
      case LearningSetting::HiddenError:
        return {tr("Chyba skrytých neuronů"),
                tr("Chyba skrytého neuronu: s váhou prahu (výchozí) bere od každého neuronu výše jeho deltu krát váhu "
                   "spoje a ještě krát jeho váhu prahu, učebnicová jen krát váhu spoje"),
                {tr("s váhou prahu (váha spoje i prahu)"), tr("učebnicová (jen váha spoje)")},
                true};
      case LearningSetting::Activation:
        return {tr("Aktivace skrytých vrstev"),
                tr("Aktivační funkce skrytých vrstev; výstupní vrstva zůstává logistická, její výstup 0 až 1 hra čte "
                   "jako pohyb pálky"),
                {tr("sigmoida (logistická, výchozí)"), tr("tanh"), tr("ReLU"), tr("leaky ReLU (0,01 pod nulou)")},
                true};
      case LearningSetting::InitialWeights:
        return {tr("Počáteční váhy"),
                tr("Jak „Vytvořit síť“ a „Start nového učení“ losují první váhy: rovnoměrně od -0,999 do 0,999 "
                   "(výchozí), nebo tytéž hodnoty škálované počtem vstupů neuronu (1/√n pro sigmoidu a tanh, √(2/n) "
                   "pro ReLU)"),
                {tr("rovnoměrné od -0,999 do 0,999"), tr("škálované podle počtu vstupů")},
                true};
    }
    return {QString::fromLatin1(info.name), QString::fromLatin1(info.help), {}, true};
  }

  // A setting's control: a field for a number, a list for a choice.
  struct Control {
    const LearningSettingInfo* info;
    WindowWords words;
    DecimalField* field = nullptr;
    QComboBox* list = nullptr;
  };

  const WindowWords& Words(const LearningSettingInfo& info) const {
    return controls_[static_cast<std::size_t>(info.setting)].words;
  }

  QString Stays(const LearningSettingInfo& info) const {
    return tr("%1 zůstává %2.").arg(Words(info).name, DecimalText(info.get(view_.ShownNetwork().Learning())));
  }

  // What the window says of a setting of the game's: the field's object name, the setting's name
  // in messages, its label and its hint.
  struct GameFieldWords {
    const char* objectName;
    QString name, label, hint;
  };

  // A field of a number of the game's own settings (the learning between ticks, the teacher's
  // manner), shown as the game has them (`shown`): a number typed in it applies where its row allows
  // it, through the view's request `choose`.
  template <typename Settings>
  DecimalField* GameField(QFormLayout* form, const SettingRow<Settings>& row, std::function<const Settings&()> shown,
                          std::function<void(const Settings&)> choose, const GameFieldWords& words) {
    const SettingRow<Settings>* setting = &row;  // a row of its table, which outlives the view
    auto* field = new DecimalField(this);
    field->setObjectName(QString::fromLatin1(words.objectName));
    field->setToolTip(words.hint);
    form->addRow(words.label, field);
    connect(field, &DecimalField::numberTyped, this, [this, setting, shown, choose, name = words.name](double value) {
      if (!ValueProblem(*setting, value).empty()) {
        Say(tr("%1 musí být %2, ne %3.").arg(name, AllowedValuesText(*setting), DecimalText(value)));
      } else {
        Settings chosen = shown();
        setting->set(chosen, value);
        choose(chosen);
        Say(QString());
      }
      NetworkReplaced();
    });
    connect(field, &DecimalField::notANumber, this, [this](const QString& text) {
      Say(tr("„%1“ není číslo.").arg(text));
      NetworkReplaced();
    });
    gameControls_.push_back({field, [setting, shown] { return setting->get(shown()); }});
    return field;
  }

  // How many of the steps between ticks the window did, since the last refresh: all of them said
  // plainly, fewer said as a warning, as the time between ticks allows.
  void ShowStepsDone() {
    const GameStatistics& now = view_.ShownGame().Statistics;
    const std::int64_t asked = now.StepsBetweenTicksAsked - stepsSeen_.StepsBetweenTicksAsked;
    const std::int64_t done = now.StepsBetweenTicks - stepsSeen_.StepsBetweenTicks;
    const std::int64_t ticks = now.Ticks - stepsSeen_.Ticks;
    stepsSeen_ = now;
    if (asked <= 0 || ticks <= 0) {
      stepsDone_->hide();
      return;
    }
    const QString perTick = DecimalText(std::round(static_cast<double>(done) / static_cast<double>(ticks) * 10) / 10);
    stepsDone_->setText(
        done == asked ? tr("Mezi tahy se síť naučí %1 vzorů za tah.").arg(perTick)
                      : ColouredWords(ViewColours::Warning,
                                      tr("Mezi tahy se stihne jen %1 vzorů za tah z %2: víc nedovolí "
                                         "čas do dalšího tahu.")
                                          .arg(perTick, DecimalText(view_.ShownGame().ArchiveLearning.stepsPerTick))));
    stepsDone_->show();
  }

  // Each control changes its own setting only: the others stay exactly as the network has them.
  void ChooseNumber(const LearningSettingInfo& info, double value) {
    LearningSettings chosen = view_.ShownNetwork().Learning();
    info.set(chosen, value);
    if (!SettingProblem(info, chosen).empty()) {
      Say(tr("%1 musí být %2, ne %3.").arg(Words(info).name, AllowedValuesText(info), DecimalText(value)) +
          QLatin1Char(' ') + Stays(info));
      NetworkReplaced();
      return;
    }
    Choose(chosen);
  }

  void Choose(const LearningSettings& chosen) {
    view_.ChooseLearning(chosen);
    Say(QString());
    NetworkReplaced();  // what the window made of it: the network's own where it refused
  }

  // The part's status line: why a value was refused; hidden when there is nothing to say.
  void Say(const QString& words) {
    message_->setText(words.isEmpty() ? QString() : ColouredWords(ViewColours::Warning, words));
    message_->setVisible(!words.isEmpty());
  }

  std::vector<Control> controls_;  // in the table's order; never reallocated after the constructor
  // The fields of the game's own settings, each with its value as the game has it.
  struct GameControl {
    DecimalField* field;
    std::function<double()> value;
  };
  std::vector<GameControl> gameControls_;
  DecimalField* stepsBetweenTicks_;
  QComboBox* coachKind_;
  QLabel* stepsDone_;
  GameStatistics stepsSeen_;  // the counts at the last refresh
  QPushButton* recommended_;
  QLabel* message_;
  QLabel* unused_;                       // which settings the chosen way leaves aside, and why
  std::optional<LearningWay> shownWay_;  // the way the controls were last set for
};

}  // namespace

ViewPart* BuildLearningPart(LearningView& view) { return new LearningPart(view); }
