// How the network learns: its learning rate, momentum, gain and hidden-error rule, shown as the
// network has them and changed by the user from the next learning step. The part asks the view
// for a change; the window applies it to the network.
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLocale>
#include <QSignalBlocker>

#include "app/learning_view.h"
#include "app/view_parts.h"

namespace {

class LearningPart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  explicit LearningPart(LearningView& view) : ViewPart(tr("Jak se síť učí"), view) {
    auto* form = new QFormLayout;
    rate_ = Field("LearningRate", 0.0001, 10.0, 0.01);
    momentum_ = Field("Momentum", 0.0, 0.9999, 0.05);
    gain_ = Field("Gain", 0.0001, 10.0, 0.1);
    hiddenError_ = new QComboBox(this);
    hiddenError_->setObjectName(QStringLiteral("HiddenError"));
    hiddenError_->addItem(tr("tohoto systému (váha spoje i prahu)"), static_cast<int>(HiddenErrorRule::System));
    hiddenError_->addItem(tr("učebnicová (jen váha spoje)"), static_cast<int>(HiddenErrorRule::Textbook));
    rate_->setToolTip(tr("Násobek každé změny váhy; větší než 0, nejvýše 10 (výchozí 0.1)"));
    momentum_->setToolTip(tr("Podíl minulé změny váhy přidaný k nové; od 0 do méně než 1 (výchozí 0.5)"));
    gain_->setToolTip(tr("Násobek derivace logistické funkce; větší než 0, nejvýše 10 (výchozí 1)"));
    hiddenError_->setToolTip(tr("Chyba skrytého neuronu: tohoto systému bere od každého neuronu výše jeho deltu "
                                "krát váhu spoje a ještě krát jeho váhu prahu, učebnicová jen krát váhu spoje"));
    form->addRow(tr("Rychlost učení:"), rate_);
    form->addRow(tr("Setrvačnost:"), momentum_);
    form->addRow(tr("Zesílení:"), gain_);
    form->addRow(tr("Chyba skrytých neuronů:"), hiddenError_);
    Column()->addLayout(form);
    AddWords("LearningWords")
        ->setText(tr("Změna platí od příštího kroku učení; „Vytvořit síť“ a „Start nového učení“ ji zachovají, "
                     "„Uložit“ ji zapíše do souboru sítě a „Načíst“ ji z něj vezme."));
    NetworkReplaced();
    // Each control changes its own setting only: the others stay exactly as the network has them,
    // also where a file's value has more digits than a box shows.
    const auto choose = [this](auto change) {
      LearningSettings chosen = view_.ShownNetwork().Learning();
      change(chosen);
      view_.ChooseLearning(chosen);
      NetworkReplaced();  // what the window made of it: the network's own where it refused
    };
    connect(rate_, &QDoubleSpinBox::valueChanged, this,
            [choose](double value) { choose([value](LearningSettings& l) { l.rate = value; }); });
    connect(momentum_, &QDoubleSpinBox::valueChanged, this,
            [choose](double value) { choose([value](LearningSettings& l) { l.momentum = value; }); });
    connect(gain_, &QDoubleSpinBox::valueChanged, this,
            [choose](double value) { choose([value](LearningSettings& l) { l.gain = value; }); });
    connect(hiddenError_, &QComboBox::currentIndexChanged, this, [this, choose] {
      const auto rule = static_cast<HiddenErrorRule>(hiddenError_->currentData().toInt());
      choose([rule](LearningSettings& l) { l.hiddenError = rule; });
    });
  }

  void Refresh() override {}

  // The network's settings into the controls.
  void NetworkReplaced() override {
    const LearningSettings& learning = view_.ShownNetwork().Learning();
    const QSignalBlocker blockRate(rate_), blockMomentum(momentum_), blockGain(gain_), blockRule(hiddenError_);
    rate_->setValue(learning.rate);
    momentum_->setValue(learning.momentum);
    gain_->setValue(learning.gain);
    hiddenError_->setCurrentIndex(hiddenError_->findData(static_cast<int>(learning.hiddenError)));
  }

private:
  QDoubleSpinBox* Field(const char* name, double least, double most, double step) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setLocale(QLocale::c());  // numbers with ".", as everywhere in the program
    box->setDecimals(6);
    box->setRange(least, most);
    box->setSingleStep(step);
    box->setKeyboardTracking(false);  // a value applies when typed in full
    return box;
  }

  QDoubleSpinBox* rate_;
  QDoubleSpinBox* momentum_;
  QDoubleSpinBox* gain_;
  QComboBox* hiddenError_;
};

}  // namespace

ViewPart* BuildLearningPart(LearningView& view) { return new LearningPart(view); }
