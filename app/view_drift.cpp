// What the network learned against how it plays, per block of ten rallies: its agreement with the
// teacher's rule in play (the share of the ticks, while the ball comes to it, in which its output
// is the one the teacher's rule gives for its own situation), its agreement with the archive when
// the block ended (the share of archived patterns whose target it gives), and the learning steps'
// mean squared error. High on the archive and low in play is the drift of plain imitation, which
// the coach mends.
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <optional>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_chart.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

constexpr std::int64_t DriftBlock = 10;  // rallies per point: the finest curve the view counts
constexpr double ErrorAxisTop = 0.25;    // the mean squared error's axis, right: a network always 0.5 off

class DriftChart : public Chart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  DriftChart(const LearningView& view, QWidget* parent) : Chart(view, 0.45, parent) {
    const QFontMetrics metrics(AxisFont());
    setMinimumSize(LeftMargin(metrics) + RightMargin(metrics) + 12 * metrics.averageCharWidth(),
                   LegendHeight(Legend(), 30 * metrics.averageCharWidth(), AxisFont()) + 2 * metrics.height() + 100);
  }

  // With the person taking the network's bat over, the share of its approach ticks taken over too.
  static std::vector<LegendEntry> Legend(bool takeover = false) {
    std::vector<LegendEntry> legend{{QPen(ViewColours::Network, 1.5), tr("shoda ve hře")},
                                    {QPen(ViewColours::Archive, 1.5, Qt::DashLine), tr("shoda s archivem")},
                                    {QPen(ViewColours::Error, 1.5, Qt::DotLine), tr("chyba učení (vpravo)")}};
    if (takeover) legend.push_back({QPen(ViewColours::TakenOver, 1.5, Qt::DashDotLine), tr("převzato")});
    return legend;
  }

  static bool TakesOver(const Game& game) { return game.CoachTakingOver(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    StartPainting(painter);
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<LegendEntry> legend = Legend(TakesOver(view_.ShownGame()));
    const int legendHeight = LegendHeight(legend, width() - 8, painter.font());
    DrawLegend(painter, legend, QRect(4, 2, width() - 8, legendHeight), ViewColours::AxisText);

    const LearningCurve& curve = view_.Progress().Curve(DriftBlock);
    const std::int64_t ticks =
        std::max<std::int64_t>(1, view_.ShownGame().Statistics.Ticks - view_.Progress().Start().Ticks);
    const QRect area = rect().adjusted(LeftMargin(metrics), legendHeight + metrics.height() / 2 + 4,
                                       -RightMargin(metrics), -(2 * metrics.height() + 4));
    const auto x = [&](double tick) { return area.left() + area.width() * tick / static_cast<double>(ticks); };
    const auto y = [&](double share) { return area.bottom() - area.height() * std::clamp(share, 0.0, 1.0); };

    // The shares on the left, the ticks underneath, the error on the right.
    DrawShareAndTickAxes(painter, area, ticks);
    for (int percent = 0; percent <= 100; percent += 25) {
      const double level = percent / 100.0;
      painter.drawText(
          QRectF(area.right() + 4, y(level) - metrics.height() / 2.0, width() - area.right() - 4, metrics.height()),
          Qt::AlignLeft | Qt::AlignVCenter, SignificantText(level * ErrorAxisTop, 3));
    }

    const std::vector<CurveBlock> blocks =
        BlocksToDraw(curve.Blocks(), static_cast<std::size_t>(std::max(1, area.width())));
    const auto drawLine = [&](const QPen& pen, auto value) {
      QPainterPath path;
      bool started = false;
      for (const CurveBlock& block : blocks) {
        const std::optional<double> v = value(block);
        if (!v) {
          started = false;  // a block without the figure breaks the line
          continue;
        }
        const QPointF point(x(static_cast<double>(block.endTick)), y(*v));
        started ? path.lineTo(point) : path.moveTo(point);
        started = true;
      }
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(path);
      // Each block's point as well while they are few, as the return rates' chart marks them: the
      // first block, a line of one point, shows too.
      if (blocks.size() > 200) return;
      painter.setPen(QPen(pen.color(), 1.0));
      painter.setBrush(pen.color());
      for (const CurveBlock& block : blocks) {
        if (const std::optional<double> v = value(block)) {
          painter.drawEllipse(QPointF(x(static_cast<double>(block.endTick)), y(*v)), 2.0, 2.0);
        }
      }
    };
    drawLine(QPen(ViewColours::Error, 1.5, Qt::DotLine), [](const CurveBlock& block) -> std::optional<double> {
      const std::optional<double> error = MeanSquaredError(block);
      return error ? std::optional(*error / ErrorAxisTop) : std::nullopt;
    });
    drawLine(QPen(ViewColours::Archive, 1.5, Qt::DashLine),
             [](const CurveBlock& block) { return block.archiveAgreement; });
    drawLine(QPen(ViewColours::Network, 1.5), [](const CurveBlock& block) { return PlayAgreement(block); });
    if (TakesOver(view_.ShownGame())) {
      drawLine(QPen(ViewColours::TakenOver, 1.5, Qt::DashDotLine),
               [](const CurveBlock& block) { return TakenOverShare(block); });
    }
  }

private:
  static int LeftMargin(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QStringLiteral("100 %")) + metrics.averageCharWidth() + 4;
  }
  static int RightMargin(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QStringLiteral("0.188")) + metrics.averageCharWidth() + 4;
  }
};

class DriftPart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  explicit DriftPart(LearningView& view) : ViewPart(tr("Co se síť naučila a jak hraje"), view) {
    AddWords()->setText(
        tr("V každém bloku %1 výměn: %2 – v kolika tazích, kdy letí míč k síti, dá síť tentýž pokyn, jaký by "
           "v její situaci dal učitel; %3 – kolik vzorů archivu by síť zopakovala (na konci bloku); %4 – "
           "střední kvadratická chyba kroků učení (osa vpravo). Vysoká shoda s archivem a nízká ve hře je drift "
           "napodobování: síť umí, co viděla, ale vlastní chyby ji zavedou do situací, které nikdy neviděla. "
           "Trenér ho napravuje.")
            .arg(DriftBlock)
            .arg(LegendWords(ViewColours::Network, tr("shoda ve hře")),
                 LegendWords(ViewColours::Archive, tr("shoda s archivem")),
                 LegendWords(ViewColours::Error, tr("chyba učení"))));
    chart_ = new DriftChart(view, this);
    AddChart(chart_, "DriftChart");
    words_ = AddWords("DriftWords");
  }

  void Refresh() override {
    const LearningCurve& curve = view_.Progress().Curve(DriftBlock);
    const std::vector<CurveBlock>& blocks = curve.Blocks();
    const std::optional<CurveBlock> last = blocks.empty() ? std::nullopt : std::optional(blocks.back());
    const std::optional<double> error = last ? MeanSquaredError(*last) : std::nullopt;
    QString words = tr("Poslední blok: shoda ve hře %1, s archivem %2, chyba učení %3")
                        .arg(PercentText(last ? PlayAgreement(*last) : std::nullopt),
                             PercentText(last ? last->archiveAgreement : std::nullopt),
                             error ? FixedText(*error, 4) : QStringLiteral("–"));
    if (DriftChart::TakesOver(view_.ShownGame())) {
      words += tr("; %1 tahů sítě převzal člověk (s učením má klesat)")
                   .arg(LegendWords(ViewColours::TakenOver, PercentText(last ? TakenOverShare(*last) : std::nullopt)));
    }
    words_->setText(words);
    chart_->update();
  }

private:
  DriftChart* chart_;
  QLabel* words_;
};

}  // namespace

ViewPart* BuildDriftPart(LearningView& view) { return new DriftPart(view); }
