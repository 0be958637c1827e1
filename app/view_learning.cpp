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
#include <optional>
#include <vector>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

// What the window says of a setting, in its own language.
struct SettingWords {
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
    // The teacher: how much the automatic opponent, and the coach, which labels as it would, is like
    // a person. It is the teacher's, not the network's: kept for later starts, not in the file.
    form->addRow(new QLabel(tr("Učitel jako člověk (automatická pálka a trenér):"), this));
    teacherDelay_ =
        TeacherField("TeacherDelay", tr("Zpoždění reakce v tazích, 0 až %1 (člověk 6 až 12, tj. 150 až 300 ms): učitel "
                                        "vidí míč, jak byl před tolika tahy")
                                         .arg(MaxTeacherDelay));
    form->addRow(tr("Zpoždění (tahy):"), teacherDelay_);
    teacherNoise_ =
        TeacherField("TeacherNoise", tr("Nejistota, podíl tahů 0 až %1: v tolika tazích stiskne učitel náhodně nahoru, "
                                        "nic nebo dolů")
                                         .arg(DecimalText(MaxTeacherNoise)));
    form->addRow(tr("Nejistota (podíl tahů):"), teacherNoise_);
    Column()->addLayout(form);
    recommended_ = new QPushButton(tr("Doporučené nastavení"), this);
    recommended_->setObjectName(QStringLiteral("RecommendedLearning"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(recommended_);
    buttonRow->addStretch(1);
    Column()->addLayout(buttonRow);
    connect(recommended_, &QPushButton::clicked, this,
            [this] { Choose(RecommendedLearningFor(view_.ShownGame().ChosenLearningWay())); });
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
    const LearningWay way = view_.ShownGame().ChosenLearningWay();
    if (way == shownWay_) return;
    shownWay_ = way;
    const bool stepUsed = LearnsByBackpropagation(way);
    for (Control& control : controls_) {
      QWidget* widget = control.field != nullptr ? static_cast<QWidget*>(control.field) : control.list;
      widget->setEnabled(stepUsed || !UsedOnlyByLearningStep(control.info->setting));
    }
    unused_->setText(way == LearningWay::Evolution
                         ? tr("Evoluce mění váhy bez zpětného šíření: rychlost učení, setrvačnost, zesílení a chyba "
                              "skrytých neuronů se nepoužijí.")
                         : tr("Síť se teď neučí: rychlost učení, setrvačnost, zesílení a chyba skrytých neuronů se "
                              "použijí, až se bude učit napodobováním nebo z vlastních úspěchů."));
    unused_->setVisible(!stepUsed);
    recommended_->setToolTip(RecommendedWords(way));
  }

  // The network's settings, and the teacher's, into the controls.
  void NetworkReplaced() override {
    teacherDelay_->SetValue(view_.ShownGame().Teaching.delay);
    teacherNoise_->SetValue(view_.ShownGame().Teaching.noise);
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
      case LearningWay::Teacher:
      case LearningWay::None: break;
    }
    return tr("Pro napodobování s trenérem a dlouhé učení (rychlocyklus): učebnicová chyba skrytých neuronů, rychlost "
              "učení %1 a počáteční váhy škálované podle počtu vstupů, ostatní výchozí; tak se sítě všech zkoušených "
              "tvarů učí nejlépe. Při hře šipkami během pár minut se rychleji učí výchozí rychlost %2.")
        .arg(DecimalText(recommended.rate), DecimalText(LearningSettings{}.rate));
  }

  // What the window says of each setting; one without words here shows the table's.
  static SettingWords WordsFor(const LearningSettingInfo& info) {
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
    SettingWords words;
    DecimalField* field = nullptr;
    QComboBox* list = nullptr;
  };

  const SettingWords& Words(const LearningSettingInfo& info) const {
    return controls_[static_cast<std::size_t>(info.setting)].words;
  }

  QString Stays(const LearningSettingInfo& info) const {
    return tr("%1 zůstává %2.").arg(Words(info).name, DecimalText(info.get(view_.ShownNetwork().Learning())));
  }

  // A field of the teacher's manner: a number typed in it applies where it is allowed.
  DecimalField* TeacherField(const char* name, const QString& hint) {
    auto* field = new DecimalField(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setToolTip(hint);
    connect(field, &DecimalField::numberTyped, this, [this, field](double value) { ChooseTeacher(field, value); });
    connect(field, &DecimalField::notANumber, this, [this](const QString& text) {
      Say(tr("„%1“ není číslo.").arg(text));
      NetworkReplaced();
    });
    return field;
  }

  void ChooseTeacher(DecimalField* field, double value) {
    TeacherSettings chosen = view_.ShownGame().Teaching;
    const bool delay = field == teacherDelay_;
    if (delay) {
      chosen.delay = value == std::trunc(value) && std::abs(value) <= 1e6 ? static_cast<int>(value) : -1;
    } else {
      chosen.noise = value;
    }
    if (!TeacherSettingsProblem(chosen).empty()) {
      Say(delay
              ? tr("Zpoždění musí být celý počet tahů od 0 do %1, ne %2.").arg(MaxTeacherDelay).arg(DecimalText(value))
              : tr("Nejistota musí být podíl od 0 do %1, ne %2.")
                    .arg(DecimalText(MaxTeacherNoise), DecimalText(value)));
      NetworkReplaced();
      return;
    }
    view_.ChooseTeacher(chosen);
    Say(QString());
    NetworkReplaced();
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
  DecimalField* teacherDelay_;
  DecimalField* teacherNoise_;
  QPushButton* recommended_;
  QLabel* message_;
  QLabel* unused_;                       // which settings the chosen way leaves aside, and why
  std::optional<LearningWay> shownWay_;  // the way the controls were last set for
};

}  // namespace

ViewPart* BuildLearningPart(LearningView& view) { return new LearningPart(view); }
