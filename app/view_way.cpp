// How the network learns: by imitation of its teachers, from its own successes, by evolution, or
// not at all, and the chosen way's own settings (game/'s table of them). The part asks the view for
// a change; the window applies it, the way from the ball's next approach to the network's bat, a
// setting at once. A number out of its range, or no number, changes nothing and the part says why.
// Under them, what the way is doing: how much own successes explore now, the evolution's
// candidates and its step size.
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QSignalBlocker>
#include <cmath>
#include <iterator>
#include <vector>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

// What the window says of a way's setting, in its own language.
struct WaySettingWords {
  QString name;     // "Průzkum"
  QString meaning;  // its hint
  QString allowed;  // its values: "od 0 do 1"
};

class WayPart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

  // The words, in the class so that lupdate finds them in the view's context.
  static QString WayName(LearningWay way) {
    switch (way) {
      case LearningWay::Imitation: return tr("napodobováním soupeře a trenéra");
      case LearningWay::Successes: return tr("z vlastních úspěchů");
      case LearningWay::Evolution: return tr("evolucí vah");
      case LearningWay::None: return tr("vůbec, jen hraje");
    }
    return {};
  }

  // What the way does, for the one chosen.
  static QString WayExplanation(LearningWay way) {
    switch (way) {
      case LearningWay::Imitation:
        return tr(
            "Síť napodobuje pravou pálku (šipky nebo automatického soupeře) a trenéra: když pravá pálka míč "
            "vrátí, naučí se zpětným šířením všechny vzory archivu.");
      case LearningWay::Successes:
        return tr(
            "Síť hraje sama a v části tahů zkouší náhodný pohyb; tahy příletů, které vrátila, se naučí "
            "zpětným šířením, tahy nevrácených zahodí. Soupeř jen hraje.");
      case LearningWay::Evolution:
        return tr(
            "Bez zpětného šíření: po každém příletu míče k síti zkusí kandidáta, váhy náhodně posunuté o krok, "
            "na posledních příletech přehraných na kopii hry, a převezme ho, není-li horší. Soupeř jen hraje.");
      case LearningWay::None:
        return tr("Síť jen hraje svými vahami a nic se nemění: tak se posoudí, co umí naučená nebo načtená síť.");
    }
    return {};
  }

  static WaySettingWords WordsFor(const WaySettingInfo& info) {
    const QString range = AllowedValuesText(info);
    switch (info.setting) {
      case WaySetting::Exploration:
        return {tr("Průzkum"),
                tr("Nejvýše tento podíl tahů nahradí náhodný pohyb; skutečný podíl je tento krát podíl míčů, které "
                   "síť z posledních 100 příletů nevrátila"),
                range};
      case WaySetting::Approaches:
        return {tr("Příletů na kandidáta"),
                tr("Na kolika posledních příletech míče k síti se každý kandidát posuzuje, přehraných na kopii hry"),
                range};
      case WaySetting::Step:
        return {tr("Počáteční krok"),
                tr("Rozptyl změny, kterou kandidát udělá každé váze; dál se přizpůsobuje podle úspěchů"), range};
    }
    return {QString::fromLatin1(info.name), QString::fromLatin1(info.help), QString::fromLatin1(info.allowed)};
  }

public:
  explicit WayPart(LearningView& view) : ViewPart(tr("Způsob učení"), view) {
    auto* form = new QFormLayout;
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("LearningWay"));
    list_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    for (const LearningWayInfo& way : LearningWayTable()) list_->addItem(WayName(way.way));
    form->addRow(tr("Síť se učí:"), list_);
    settings_.reserve(WaySettingTable().size());
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index >= 0 && index < static_cast<int>(LearningWayTable().size())) {
        Choose(LearningWayTable()[static_cast<std::size_t>(index)].way, view_.ShownGame().Ways);
      }
    });
    for (const WaySettingInfo& info : WaySettingTable()) {
      Setting& setting = settings_.emplace_back(Setting{&info, WordsFor(info), new DecimalField(this), nullptr});
      setting.field->setObjectName(QString::fromLatin1(info.column));
      setting.field->setToolTip(
          tr("%1; %2 (výchozí %3)")
              .arg(setting.words.meaning, setting.words.allowed, DecimalText(info.get(WaySettings{}))));
      setting.label = new QLabel(setting.words.name + QLatin1Char(':'), this);
      form->addRow(setting.label, setting.field);
      connect(setting.field, &DecimalField::numberTyped, this,
              [this, &info](double value) { ChooseNumber(info, value); });
      connect(setting.field, &DecimalField::notANumber, this, [this, &info](const QString& text) {
        Say(tr("„%1“ není číslo.").arg(text) + QLatin1Char(' ') + Stays(info));
        ShowChosen();
      });
    }
    Column()->addLayout(form);
    message_ = AddWords("WayMessage");
    message_->hide();
    state_ = AddWords("WayState");
    explanation_ = AddWords("WayWords");
    ShowChosen();
  }

  void Refresh() override {
    const Game& game = view_.ShownGame();
    if (static_cast<int>(game.ChosenLearningWay()) != list_->currentIndex()) ShowChosen();
    QString state;
    if (game.ChosenLearningWay() != game.ActiveLearningWay()) {
      state = tr("Zvoleno „%1“, platí od příštího příletu míče; zatím „%2“.")
                  .arg(WayName(game.ChosenLearningWay()), WayName(game.ActiveLearningWay()));
    } else if (const LearnerFigures figures = game.ActiveLearner().Figures(); figures.exploration) {
      state = tr("Náhodný tah teď v %1 % tahů; nevrácených z posledních příletů %2 %.")
                  .arg(DecimalText(std::round(*figures.exploration * 1000.0) / 10.0),
                       DecimalText(std::round(figures.missShare.value_or(0.0) * 1000.0) / 10.0));
    } else if (figures.stepSize) {
      const GameStatistics& s = game.Statistics;
      state = tr("Kandidátů: %1, převzatých: %2, krok teď %3; tahů na kopiích hry: %4")
                  .arg(s.Candidates)
                  .arg(s.Improvements)
                  .arg(DecimalText(std::round(*figures.stepSize * 1000.0) / 1000.0))
                  .arg(s.JudgedTicks);
    }
    state_->setText(state);
    state_->setVisible(!state.isEmpty());
  }

private:
  // A setting's field, with its words and the label before it.
  struct Setting {
    const WaySettingInfo* info;
    WaySettingWords words;
    DecimalField* field;
    QLabel* label;
  };

  // The game's chosen way and settings into the controls: the chosen way's settings shown, the
  // others' hidden.
  void ShowChosen() {
    const Game& game = view_.ShownGame();
    {
      const QSignalBlocker blocker(list_);
      list_->setCurrentIndex(static_cast<int>(game.ChosenLearningWay()));
    }
    for (Setting& setting : settings_) {
      setting.field->SetValue(setting.info->get(game.Ways));
      const bool shown = setting.info->way == game.ChosenLearningWay();
      setting.field->setVisible(shown);
      setting.label->setVisible(shown);
    }
    explanation_->setText(WayExplanation(game.ChosenLearningWay()) + QLatin1Char(' ') +
                          tr("Způsob platí od příštího příletu míče k síti, nastavení hned; „Učení“ musí být "
                             "zaškrtnuté."));
  }

  QString Stays(const WaySettingInfo& info) const {
    const Setting& setting = settings_[static_cast<std::size_t>(info.setting)];
    return tr("%1 zůstává %2.").arg(setting.words.name, DecimalText(info.get(view_.ShownGame().Ways)));
  }

  // Each field changes its own setting only.
  void ChooseNumber(const WaySettingInfo& info, double value) {
    if (!ValueProblem(info, value).empty()) {
      const Setting& setting = settings_[static_cast<std::size_t>(info.setting)];
      Say(tr("%1 musí být %2, ne %3.").arg(setting.words.name, setting.words.allowed, DecimalText(value)) +
          QLatin1Char(' ') + Stays(info));
      ShowChosen();
      return;
    }
    WaySettings chosen = view_.ShownGame().Ways;
    info.set(chosen, value);
    Choose(view_.ShownGame().ChosenLearningWay(), chosen);
  }

  void Choose(LearningWay way, const WaySettings& settings) {
    view_.ChooseWay(way, settings);
    Say(QString());
    ShowChosen();  // what the window made of it
    Refresh();
  }

  // The part's status line: why a value was refused; hidden when there is nothing to say.
  void Say(const QString& words) {
    message_->setText(words.isEmpty() ? QString() : ColouredWords(ViewColours::Warning, words));
    message_->setVisible(!words.isEmpty());
  }

  QComboBox* list_;
  std::vector<Setting> settings_;  // in the table's order; never reallocated after the constructor
  QLabel* message_;
  QLabel* state_;
  QLabel* explanation_;  // what the chosen way does
};

}  // namespace

ViewPart* BuildWayPart(LearningView& view) { return new WayPart(view); }
