// The learning curve: for each block of rallies, the share of the balls that reached each bat that
// it returned, against the game's ticks since the curve started; in words, the rallies and ticks
// and each bat's rate over the last full block and over the last 100 rallies.
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <optional>

#include "app/learning_view.h"
#include "app/view_chart.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

// A share as the view words it: "97.3 %", with "." whatever the locale; "–" for none.
QString Percent(std::optional<double> rate) {
  if (!rate) return QStringLiteral("–");
  return QString::number(*rate * 100.0, 'f', 1) + QStringLiteral(" %");
}

class CurveChart : public Chart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  CurveChart(const LearningView& view, const QComboBox& blockSize, QWidget* parent)
      : Chart(view, parent), blockSize_(blockSize) {}

  const LearningCurve& Curve() const {
    return view_.Progress().Curve(blockSize_.currentData().toLongLong());
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ViewColours::Background);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect().adjusted(44, 10, -12, -30);
    const LearningCurve& curve = Curve();
    const std::int64_t ticks =
        std::max<std::int64_t>(1, view_.ShownGame().Statistics.Ticks - view_.Progress().Start().Ticks);
    const auto x = [&](double tick) { return area.left() + area.width() * tick / static_cast<double>(ticks); };
    const auto y = [&](double rate) { return area.bottom() - area.height() * rate; };

    // Axes: the share of balls returned, and the ticks since the curve started.
    painter.setFont(AxisFont());
    for (int percent = 0; percent <= 100; percent += 25) {
      painter.setPen(ViewColours::Grid);
      painter.drawLine(QPointF(area.left(), y(percent / 100.0)), QPointF(area.right(), y(percent / 100.0)));
      painter.setPen(ViewColours::AxisText);
      painter.drawText(QRectF(0, y(percent / 100.0) - 8, area.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(percent) + QStringLiteral(" %"));
    }
    const double step = AxisStep(static_cast<double>(ticks), 5);
    for (double tick = 0; tick <= ticks; tick += step) {
      painter.drawText(QRectF(x(tick) - 40, area.bottom() + 2, 80, 14), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(static_cast<long long>(tick)));
    }
    painter.drawText(QRectF(area.left(), area.bottom() + 14, area.width(), 14), Qt::AlignRight | Qt::AlignTop,
                     tr("tahy hry od začátku učení"));

    // Each bat's curve through its full blocks; the running block apart, hollow and dotted.
    const std::optional<CurveBlock> running = curve.RunningBlock();
    const std::vector<CurveBlock> blocks =
        BlocksToDraw(curve.Blocks(), static_cast<std::size_t>(std::max(1, area.width())));
    const auto drawBat = [&](const QColor& colour, std::optional<double> (*rate)(const CurveBlock&)) {
      QPainterPath path;
      std::optional<QPointF> last;
      painter.setPen(QPen(colour, 1.5));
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
    drawBat(ViewColours::Network, &NetworkReturnRate);
  }

private:
  const QComboBox& blockSize_;
};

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
    AddWords()->setText(tr("Podíl vrácených míčů z těch, které k pálce doletěly, v každém bloku výměn: %1, %2; "
                           "prázdný kroužek je rozehraný blok.")
                            .arg(ColouredWords(ViewColours::Network, tr("■ neuronová síť (levá pálka)")),
                                 ColouredWords(ViewColours::Opponent,
                                               tr("■ soupeř – hráč nebo automatická pálka (pravá)"))));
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
                        .arg(Percent(last ? NetworkReturnRate(*last) : std::nullopt))
                        .arg(LearningCurve::RecentRallies)
                        .arg(Percent(curve.RecentNetworkReturnRate()))
                        .arg(ColouredWords(ViewColours::Opponent, tr("Soupeř")))
                        .arg(Percent(last ? PlayerReturnRate(*last) : std::nullopt))
                        .arg(Percent(curve.RecentPlayerReturnRate())));
    chart_->update();
  }

private:
  QComboBox* blockSize_;
  CurveChart* chart_;
  QLabel* words_;
};

}  // namespace

ViewPart* BuildCurvePart(LearningView& view) { return new CurvePart(view); }
