// How the network learns: its learning rate, momentum, gain and hidden-error rule, shown as the
// network has them and changed by the user from the next learning step. The part asks the view
// for a change; the window applies it to the network. A number out of its range, or no number,
// changes nothing and says why in the part's status line. A button chooses the recommended
// settings.
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <array>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

class LearningPart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  explicit LearningPart(LearningView& view) : ViewPart(tr("Jak se síť učí"), view) {
    const LearningSettings defaults;
    numbers_ = {{
        {LearningSetting::Rate, "LearningRate", tr("Rychlost učení"), tr("Násobek každé změny váhy"), defaults.rate},
        {LearningSetting::Momentum, "Momentum", tr("Setrvačnost"), tr("Podíl minulé změny váhy přidaný k nové"),
         defaults.momentum},
        {LearningSetting::Gain, "Gain", tr("Zesílení"), tr("Násobek derivace logistické funkce"), defaults.gain},
    }};
    auto* form = new QFormLayout;
    for (NumberSetting& number : numbers_) {
      number.field = new DecimalField(this);
      number.field->setObjectName(QString::fromLatin1(number.objectName));
      number.field->setToolTip(tr("%1; %2 (výchozí %3)")
                                   .arg(number.meaning, RangeText(number.setting), DecimalText(number.standard)));
      form->addRow(number.name + QLatin1Char(':'), number.field);
      connect(number.field, &DecimalField::numberTyped, this,
              [this, &number](double value) { ChooseNumber(number, value); });
      connect(number.field, &DecimalField::notANumber, this, [this, &number](const QString& text) {
        Say(tr("„%1“ není číslo.").arg(text) + QLatin1Char(' ') + Stays(number));
        NetworkReplaced();
      });
    }
    hiddenError_ = new QComboBox(this);
    hiddenError_->setObjectName(QStringLiteral("HiddenError"));
    hiddenError_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);  // never narrower than its longest rule
    hiddenError_->addItem(tr("tohoto systému (váha spoje i prahu)"), static_cast<int>(HiddenErrorRule::System));
    hiddenError_->addItem(tr("učebnicová (jen váha spoje)"), static_cast<int>(HiddenErrorRule::Textbook));
    hiddenError_->setToolTip(tr("Chyba skrytého neuronu: tohoto systému bere od každého neuronu výše jeho deltu "
                                "krát váhu spoje a ještě krát jeho váhu prahu, učebnicová jen krát váhu spoje"));
    // The rule's names are long: the box has a row of its own under its label.
    form->addRow(new QLabel(tr("Chyba skrytých neuronů:"), this));
    form->addRow(hiddenError_);
    Column()->addLayout(form);
    auto* recommended = new QPushButton(tr("Doporučené nastavení"), this);
    recommended->setObjectName(QStringLiteral("RecommendedLearning"));
    recommended->setToolTip(tr("Učebnicová chyba skrytých neuronů a rychlost učení %1, setrvačnost a zesílení "
                               "výchozí: s trenérem se tak hluboké sítě učí nejlépe")
                                .arg(DecimalText(RecommendedLearning().rate)));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(recommended);
    buttonRow->addStretch(1);
    Column()->addLayout(buttonRow);
    connect(recommended, &QPushButton::clicked, this, [this] { Choose(RecommendedLearning()); });
    message_ = AddWords("LearningMessage");
    message_->hide();
    AddWords("LearningWords")
        ->setText(tr("Změna platí od příštího kroku učení; „Vytvořit síť“ a „Start nového učení“ ji zachovají, "
                     "„Uložit“ ji zapíše do souboru sítě a „Načíst“ ji z něj vezme. Sítě dalších spuštění "
                     "se učí s naposledy zvoleným nastavením."));
    NetworkReplaced();
    connect(hiddenError_, &QComboBox::currentIndexChanged, this, [this] {
      LearningSettings chosen = view_.ShownNetwork().Learning();
      chosen.hiddenError = static_cast<HiddenErrorRule>(hiddenError_->currentData().toInt());
      Choose(chosen);
    });
  }

  void Refresh() override {}

  // The network's settings into the controls.
  void NetworkReplaced() override {
    const LearningSettings& learning = view_.ShownNetwork().Learning();
    for (NumberSetting& number : numbers_) number.field->SetValue(number.Of(learning));
    const QSignalBlocker blockRule(hiddenError_);
    hiddenError_->setCurrentIndex(hiddenError_->findData(static_cast<int>(learning.hiddenError)));
  }

private:
  // A setting that is a number: its field and how the part words it.
  struct NumberSetting {
    LearningSetting setting;
    const char* objectName;
    QString name;     // "Rychlost učení"
    QString meaning;  // what the number does, for the field's hint
    double standard;  // the default
    DecimalField* field = nullptr;

    double Of(const LearningSettings& learning) const {
      return setting == LearningSetting::Rate ? learning.rate
             : setting == LearningSetting::Momentum ? learning.momentum
                                                    : learning.gain;
    }
    void Set(LearningSettings& learning, double value) const {
      (setting == LearningSetting::Rate ? learning.rate
       : setting == LearningSetting::Momentum ? learning.momentum
                                              : learning.gain) = value;
    }
  };

  // "větší než 0 a nejvýše 10": the setting's range as network/ allows it, in the user's words.
  static QString RangeText(LearningSetting setting) {
    const LearningRange range = AllowedRange(setting);
    const QString least = DecimalText(range.least), most = DecimalText(range.most);
    return tr("%1 a %2").arg(range.leastAllowed ? tr("aspoň %1").arg(least) : tr("větší než %1").arg(least),
                             range.mostAllowed ? tr("nejvýše %1").arg(most) : tr("menší než %1").arg(most));
  }

  QString Stays(const NumberSetting& number) const {
    return tr("%1 zůstává %2.").arg(number.name, DecimalText(number.Of(view_.ShownNetwork().Learning())));
  }

  // Each control changes its own setting only: the others stay exactly as the network has them.
  void ChooseNumber(const NumberSetting& number, double value) {
    if (!LearningValueAllowed(number.setting, value)) {
      Say(tr("%1 musí být %2, ne %3.").arg(number.name, RangeText(number.setting), DecimalText(value)) +
          QLatin1Char(' ') + Stays(number));
      NetworkReplaced();
      return;
    }
    LearningSettings chosen = view_.ShownNetwork().Learning();
    number.Set(chosen, value);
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

  std::array<NumberSetting, 3> numbers_;
  QComboBox* hiddenError_;
  QLabel* message_;
};

}  // namespace

ViewPart* BuildLearningPart(LearningView& view) { return new LearningPart(view); }
