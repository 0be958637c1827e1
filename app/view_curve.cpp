// The learning curve: for each block of rallies, the share of the balls that reached each bat that
// it returned, against the game's ticks since the curve started; in words, the rallies and ticks
// and each bat's rate over the last full block and over the last 100 rallies.
#include <QComboBox>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_chart.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

// Whether the network explored in the curve's blocks: then its own play, without exploring, is
// drawn apart.
bool Explored(const LearningCurve& curve) {
  const std::optional<CurveBlock> running = curve.RunningBlock();
  const auto explored = [](const CurveBlock& block) {
    return block.ownPlayReturns != block.networkReturns || block.ownPlayMisses != block.playerPoints;
  };
  return (running && explored(*running)) || std::any_of(curve.Blocks().begin(), curve.Blocks().end(), explored);
}

class CurveChart : public Chart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  CurveChart(const LearningView& view, const QComboBox& blockSize, QWidget* parent)
      : Chart(view, 0.45, parent), blockSize_(blockSize) {
    // Room for the axis name under the marks, and for a plot that shows a trend.
    const QFontMetrics metrics(AxisFont());
    setMinimumSize(LeftMargin(metrics) + metrics.horizontalAdvance(AxisName()) + 2 * metrics.averageCharWidth(),
                   2 * metrics.height() + 100);
  }

  const LearningCurve& Curve() const { return view_.Progress().Curve(blockSize_.currentData().toLongLong()); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    StartPainting(painter);
    const QFontMetrics metrics = painter.fontMetrics();
    const LearningCurve& curve = Curve();
    const std::int64_t ticks =
        std::max<std::int64_t>(1, view_.ShownGame().Statistics.Ticks - view_.Progress().Start().Ticks);
    // Left of the plot the shares' marks, under it a row of the ticks' marks and one for the axis's
    // name; the last mark may stand at the plot's right end.
    const QRect area = rect().adjusted(LeftMargin(metrics), metrics.height() / 2 + 2,
                                       -(metrics.horizontalAdvance(CountMark(static_cast<double>(ticks))) / 2 + 4),
                                       -(2 * metrics.height() + 4));
    const auto x = [&](double tick) { return area.left() + area.width() * tick / static_cast<double>(ticks); };
    const auto y = [&](double rate) { return area.bottom() - area.height() * rate; };

    // Axes: the share of balls returned, and the ticks since the curve started.
    DrawShareAndTickAxes(painter, area, ticks);

    // Each bat's curve through its full blocks; the running block apart, hollow and dotted.
    const std::optional<CurveBlock> running = curve.RunningBlock();
    const std::vector<CurveBlock> blocks =
        BlocksToDraw(curve.Blocks(), static_cast<std::size_t>(std::max(1, area.width())));
    const auto drawBat = [&](const QColor& colour, std::optional<double> (*rate)(const CurveBlock&),
                             Qt::PenStyle style = Qt::SolidLine) {
      QPainterPath path;
      std::optional<QPointF> last;
      painter.setPen(QPen(colour, 1.5, style));
      painter.setBrush(colour);
      for (const CurveBlock& block : blocks) {
        const std::optional<double> value = rate(block);
        if (!value) continue;
        const QPointF point(x(static_cast<double>(block.endTick)), y(*value));
        if (last) {
          path.lineTo(point);
        } else {
          path.moveTo(point);
        }
        last = point;
      }
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(path);
      painter.setBrush(colour);
      if (blocks.size() <= 200) {
        for (const CurveBlock& block : blocks) {
          if (const std::optional<double> value = rate(block)) {
            painter.drawEllipse(QPointF(x(static_cast<double>(block.endTick)), y(*value)), 2.0, 2.0);
          }
        }
      }
      if (!running) return;
      const std::optional<double> value = rate(*running);
      if (!value) return;
      const QPointF point(x(static_cast<double>(running->endTick)), y(*value));
      painter.setBrush(Qt::NoBrush);
      if (last) {
        painter.setPen(QPen(colour, 1.0, Qt::DotLine));
        painter.drawLine(*last, point);
      }
      painter.setPen(QPen(colour, 1.5));
      painter.drawEllipse(point, 3.5, 3.5);
    };
    drawBat(ViewColours::Opponent, &PlayerReturnRate);
    if (Explored(curve)) drawBat(ViewColours::OwnPlay, &OwnPlayReturnRate, Qt::DashLine);
    drawBat(ViewColours::Network, &NetworkReturnRate);
  }

private:
  static QString AxisName() { return TickAxisName(); }
  // The shares' marks, right-aligned before the plot.
  static int LeftMargin(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QStringLiteral("100 %")) + metrics.averageCharWidth() + 4;
  }

  const QComboBox& blockSize_;
};

// The share of rallies the network loses when it returns a ball with probability `network` and the
// opponent with `opponent`, each rally started as often by either bat: receiving first it loses
// (1 - n) + n o (1 - n) + ... = (1 - n) / (1 - n o); receiving second, o times that. None when
// neither bat ever misses.
std::optional<double> ShareOfRalliesLost(double network, double opponent) {
  const double endless = 1.0 - network * opponent;
  if (endless <= 0.0) return std::nullopt;
  const double receivingFirst = (1.0 - network) / endless;
  return (receivingFirst + opponent * receivingFirst) / 2.0;
}

class CurvePart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  explicit CurvePart(LearningView& view) : ViewPart(tr("Úspěšnost pálek"), view) {
    auto* blockRow = new QHBoxLayout;
    blockSize_ = new QComboBox(this);
    blockSize_->setObjectName(QStringLiteral("BlockSize"));
    for (const std::int64_t size : LearningProgress::BlockSizes) {
      blockSize_->addItem(tr("%1 výměn").arg(size), QVariant::fromValue<qlonglong>(size));
    }
    blockSize_->setCurrentIndex(0);  // a well-playing network's rallies are long
    blockRow->addWidget(new QLabel(tr("Blok:"), this));
    blockRow->addWidget(blockSize_);
    blockRow->addStretch(1);
    Column()->addLayout(blockRow);
    AddWords()->setText(
        tr("Podíl vrácených míčů z těch, které k pálce doletěly, v každém bloku výměn: %1, %2; "
           "prázdný kroužek je rozehraný blok.")
            .arg(LegendWords(ViewColours::Network, tr("neuronová síť (levá pálka)")),
                 LegendWords(ViewColours::Opponent, tr("soupeř – hráč nebo automatická pálka (pravá)"))));
    chart_ = new CurveChart(view, *blockSize_, this);
    AddChart(chart_, "CurveChart");
    words_ = AddWords("CurveWords");
    connect(blockSize_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  }

  void Refresh() override {
    const LearningCurve& curve = chart_->Curve();
    const std::vector<CurveBlock>& blocks = curve.Blocks();
    const std::optional<CurveBlock> last = blocks.empty() ? std::nullopt : std::optional(blocks.back());
    const std::optional<CurveBlock> running = curve.RunningBlock();
    words_->setText(tr("Výměn: %1 &nbsp; Tahů: %2 &nbsp; Rozehraný blok: %3 z %4 výměn<br>"
                       "%5: poslední blok %6, posledních %7 výměn %8<br>"
                       "%9: poslední blok %10, posledních %7 výměn %11")
                        .arg(curve.Rallies())
                        .arg(view_.ShownGame().Statistics.Ticks - view_.Progress().Start().Ticks)
                        .arg(running ? running->rallies : 0)
                        .arg(curve.BlockRallies())
                        .arg(ColouredWords(ViewColours::Network, tr("Síť")))
                        .arg(PercentText(last ? NetworkReturnRate(*last) : std::nullopt))
                        .arg(LearningCurve::RecentRallies)
                        .arg(PercentText(curve.RecentNetworkReturnRate()))
                        .arg(ColouredWords(ViewColours::Opponent, tr("Soupeř")))
                        .arg(PercentText(last ? PlayerReturnRate(*last) : std::nullopt))
                        .arg(PercentText(curve.RecentPlayerReturnRate())) +
                    (Explored(curve) ? QStringLiteral("<br>") +
                                           tr("%1 (každý %2. přílet, bez průzkumu): poslední blok %3")
                                               .arg(LegendWords(ViewColours::OwnPlay, tr("Síť sama")))
                                               .arg(OwnPlayEvery)
                                               .arg(PercentText(last ? OwnPlayReturnRate(*last) : std::nullopt))
                                     : QString()) +
                    ScoreWords(curve));
    chart_->update();
  }

private:
  // How the playfield's scores follow from the two rates: a rally lasts until one bat misses, so a
  // bat a little less sure than the other loses most rallies (91 % against 98 % loses about four
  // in five).
  QString ScoreWords(const LearningCurve& curve) const {
    const std::optional<double> network = curve.RecentNetworkReturnRate();
    const std::optional<double> opponent = curve.RecentPlayerReturnRate();
    if (!network || !opponent) return {};
    const Game& game = view_.ShownGame();
    const std::optional<double> lost = ShareOfRalliesLost(*network, *opponent);
    return QStringLiteral("<br>") +
           tr("Skóre na hřišti %1 : %2 plyne z obou podílů: výměna trvá, dokud jedna pálka nechybí, takže při %3 "
              "proti %4 prohraje síť asi %5 výměn.")
               .arg(QString::fromStdString(game.LabelPlay.Caption), QString::fromStdString(game.LabelManual.Caption),
                    PercentText(network), PercentText(opponent), PercentText(lost));
  }

  QComboBox* blockSize_;
  CurveChart* chart_;
  QLabel* words_;
};

}  // namespace

ViewPart* BuildCurvePart(LearningView& view) { return new CurvePart(view); }
