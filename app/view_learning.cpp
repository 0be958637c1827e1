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
#include <vector>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

// What the window says of a setting, in its own language.
struct SettingWords {
  QString name;              // "Rychlost učení"
  QString meaning;           // its hint
  QStringList choices;       // a choice's values as the list shows them; empty: the table's texts
  bool ownRow = false;       // long values: the list in a row of its own under its name
};

class LearningPart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

  // In the class, so that lupdate finds its texts in the view's context.
  static SettingWords WordsFor(const LearningSettingInfo& info) {
    switch (info.setting) {
      case LearningSetting::Rate: return {tr("Rychlost učení"), tr("Násobek každé změny váhy"), {}};
      case LearningSetting::Momentum: return {tr("Setrvačnost"), tr("Podíl minulé změny váhy přidaný k nové"), {}};
      case LearningSetting::Gain: return {tr("Zesílení"), tr("Násobek derivace aktivační funkce"), {}};
      case LearningSetting::HiddenError:
        return {tr("Chyba skrytých neuronů"),
                tr("Chyba skrytého neuronu: tohoto systému bere od každého neuronu výše jeho deltu krát váhu spoje a "
                   "ještě krát jeho váhu prahu, učebnicová jen krát váhu spoje"),
                {tr("tohoto systému (váha spoje i prahu)"), tr("učebnicová (jen váha spoje)")},
                true};
      case LearningSetting::Activation:
        return {tr("Aktivace skrytých vrstev"),
                tr("Aktivační funkce skrytých vrstev; výstupní vrstva zůstává logistická, její výstup 0 až 1 hra čte "
                   "jako pohyb pálky"),
                {tr("sigmoida (logistická, tohoto systému)"), tr("tanh"), tr("ReLU"), tr("leaky ReLU (0,01 pod nulou)")},
                true};
      case LearningSetting::InitialWeights:
        return {tr("Počáteční váhy"),
                tr("Jak „Vytvořit síť“ a „Start nového učení“ losují první váhy: tohoto systému od -0,999 do 0,999, "
                   "nebo tytéž hodnoty škálované počtem vstupů neuronu (1/√n pro sigmoidu a tanh, √(2/n) pro ReLU)"),
                {tr("tohoto systému"), tr("škálované podle počtu vstupů")},
                true};
    }
    return {QString::fromLatin1(info.name), QString::fromLatin1(info.help), {}, true};
  }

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
        control.field->setToolTip(tr("%1; %2 (výchozí %3)")
                                      .arg(control.words.meaning, AllowedValuesText(info),
                                           DecimalText(info.get(defaults))));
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
    Column()->addLayout(form);
    auto* recommended = new QPushButton(tr("Doporučené nastavení"), this);
    recommended->setObjectName(QStringLiteral("RecommendedLearning"));
    recommended->setToolTip(tr("Učebnicová chyba skrytých neuronů a rychlost učení %1, ostatní výchozí: s trenérem "
                               "se tak hluboké sítě učí nejlépe")
                                .arg(DecimalText(RecommendedLearning().rate)));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(recommended);
    buttonRow->addStretch(1);
    Column()->addLayout(buttonRow);
    connect(recommended, &QPushButton::clicked, this, [this] { Choose(RecommendedLearning()); });
    message_ = AddWords("LearningMessage");
    message_->hide();
    AddWords("LearningWords")
        ->setText(tr("Změna platí od příštího kroku učení (počáteční váhy od příštího „Vytvořit síť“ nebo „Start "
                     "nového učení“); „Vytvořit síť“ a „Start nového učení“ ji zachovají, „Uložit“ ji zapíše do "
                     "souboru sítě a „Načíst“ ji z něj vezme. Sítě dalších spuštění se učí s naposledy zvoleným "
                     "nastavením."));
    NetworkReplaced();
  }

  void Refresh() override {}

  // The network's settings into the controls.
  void NetworkReplaced() override {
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
  QLabel* message_;
};

}  // namespace

ViewPart* BuildLearningPart(LearningView& view) { return new LearningPart(view); }
