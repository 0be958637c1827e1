// What the network learns from: the archive's size and its shares of the three targets, the
// patterns waiting for the next learning pass, the passes since learning started; and which big
// number on the playfield is whose.
#include <QCoreApplication>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_parts.h"

namespace {

QString Share(int part, int whole) {
  return PercentText(whole > 0 ? std::optional<double>(static_cast<double>(part) / whole) : std::nullopt);
}

class ArchivePart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  explicit ArchivePart(LearningView& view) : ViewPart(tr("Z čeho se síť učí"), view) {
    words_ = AddWords("ArchiveWords");
    AddWords()->setText(
        tr("Na hřišti: levé velké číslo jsou <b>body neuronové sítě</b> (magentová pálka vlevo), "
           "pravé <b>body hráče</b> (azurová pálka vpravo). <b>dYbat</b> je krok pálky sítě v "
           "posledním tahu, <b>vXball</b> a <b>vYball</b> rychlost míče v pixelech za tah."));
    Column()->addStretch(1);
  }

  void Refresh() override {
    const ArchiveMakeup makeup = DescribeArchive(view_.ShownGame(), view_.Progress().Start());
    words_->setText(
        tr("Archiv: <b>%1</b> vzorů z nejvýše %2; cíle „0.0“ (nahoru) %3, „0.5“ (stát) %4, „1.0“ (dolů) %5<br>"
           "Čekající vzory hráče: %6 &nbsp; Čekající vzory trenéra: %7<br>"
           "Průchodů učení od začátku učení: %8")
            .arg(makeup.archived)
            .arg(ArchiveLimit)
            .arg(Share(makeup.up, makeup.archived), Share(makeup.stay, makeup.archived),
                 Share(makeup.down, makeup.archived))
            .arg(makeup.pending)
            .arg(makeup.coachWaiting)
            .arg(makeup.learningPasses) +
        (view_.ShownGame().ActiveLearningWay() == LearningWay::Successes
             ? QStringLiteral("<br>") + tr("Tahy sítě čekající na vrácení míče: %1").arg(makeup.ownWaiting)
             : QString()));
  }

private:
  QLabel* words_;
};

}  // namespace

ViewPart* BuildArchivePart(LearningView& view) { return new ArchivePart(view); }
