// The network's decisions: for the ball's present x and velocity, the network's output for every
// height of the ball (across) and of its own bat (down), with the coach's rule for the same ball
// as two lines and the present situation as a cross. A click holds the picture for the ball as it
// is; another lets it follow the game again.
#include <QCoreApplication>
#include <QImage>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/decimal_field.h"
#include "app/learning_view.h"
#include "app/view_chart.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

// The colour of a network output: blue for "up" (0), dark grey for "stay" (0.5), red for "down" (1).
QRgb DecisionColour(double output) {
  const QColor &up = ViewColours::DecisionUp, &stay = ViewColours::DecisionStay, &down = ViewColours::DecisionDown;
  const double o = std::isfinite(output) ? std::clamp(output, 0.0, 1.0) : 0.0;
  const QColor& from = o < 0.5 ? up : stay;
  const QColor& to = o < 0.5 ? stay : down;
  const double t = o < 0.5 ? o * 2.0 : (o - 0.5) * 2.0;
  const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return qRgb(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

class DecisionPart;

// The part's picture of its last refresh, with the situation it marks; a click asks the part to
// hold the situation or let it go.
class DecisionChart : public Chart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  DecisionChart(const LearningView& view, DecisionPart& part, const DecisionPicture& picture)
      : Chart(view, 0.7, nullptr), part_(part), picture_(picture) {
    setCursor(Qt::CrossCursor);
    setToolTip(tr("Klepnutím podržíte obrázek pro tuto situaci míče; dalším klepnutím ho uvolníte."));
    // Room for each axis's ends and name, the legend, and a picture that shows its regions.
    const QFontMetrics metrics(AxisFont());
    const int gap = 6 * metrics.averageCharWidth();  // between an axis's two end names
    const int across = std::max({metrics.horizontalAdvance(BallTop()) + metrics.horizontalAdvance(BallBottom()) + gap,
                                 metrics.horizontalAdvance(BallName()), 120});
    const int down = std::max({metrics.horizontalAdvance(BatTop()) + metrics.horizontalAdvance(BatBottom()) + gap,
                               metrics.horizontalAdvance(BatName()), 120});
    const int width = LeftMargin(metrics) + across + RightMargin;
    setMinimumSize(
        width, LegendHeight(Legend(), width - 2 * RightMargin, AxisFont()) + LegendGap + down + BottomMargin(metrics));
  }

  bool holding = false;
  double markedBallY = 0.0;  // the ball's and the network's bat's heights of the situation marked
  double markedBatY = 0.0;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    StartPainting(painter);
    const DecisionPicture& picture = picture_;
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<LegendEntry> legend = Legend();
    const QRect legendArea = rect().adjusted(RightMargin, 4, -RightMargin, 0);
    const int legendHeight = LegendHeight(legend, legendArea.width(), painter.font());
    DrawLegend(painter, legend, legendArea, ViewColours::AxisText);
    const QRect area =
        rect().adjusted(LeftMargin(metrics), 4 + legendHeight + LegendGap, -RightMargin, -BottomMargin(metrics));

    // Each axis's ends named at its ends, on the row next to the picture, and its name on the row
    // after that.
    painter.setPen(ViewColours::AxisText);
    const auto nameAxis = [&painter, &metrics](const QRect& ends, int nameOffset, const QString& start,
                                               const QString& name, const QString& end) {
      painter.drawText(ends, Qt::AlignLeft | Qt::AlignVCenter, start);
      painter.drawText(ends, Qt::AlignRight | Qt::AlignVCenter, end);
      painter.drawText(ends.translated(0, nameOffset), Qt::AlignHCenter | Qt::AlignVCenter,
                       metrics.elidedText(name, Qt::ElideRight, ends.width()));
    };
    nameAxis(QRect(area.left(), area.bottom() + 3, area.width(), metrics.height()), metrics.height(), BallTop(),
             BallName(), BallBottom());
    painter.save();
    painter.translate(area.left() - 3, area.bottom() + 1);
    painter.rotate(-90);  // the text runs upwards, its rows leftwards from the picture
    nameAxis(QRect(0, -metrics.height(), area.height(), metrics.height()), -metrics.height(), BatBottom(), BatName(),
             BatTop());
    painter.restore();
    if (picture.Side() == 0) return;

    QImage image(picture.Side(), picture.Side(), QImage::Format_RGB32);
    for (int row = 0; row < picture.Side(); ++row) {
      for (int column = 0; column < picture.Side(); ++column)
        image.setPixel(column, row, DecisionColour(picture.Output(row, column)));
    }
    painter.drawImage(area, image);

    // The coach's rule: above the first line it says "down", below the second "up"; each line on a
    // dark edge, so that it shows on every colour of the picture.
    painter.setClipRect(area);
    const double batRange = DecisionPicture::HighestBat() - DecisionPicture::LowestBat();
    const auto batToY = [&](double bat) {
      return area.top() + (bat - DecisionPicture::LowestBat()) / batRange * area.height();
    };
    for (const bool upLine : {false, true}) {
      const QPen pen = legend[upLine ? 1 : 0].pen;
      QPolygonF line;
      const auto draw = [&painter, &pen](const QPolygonF& points) {
        painter.setPen(QPen(ViewColours::Background, pen.widthF() + 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawPolyline(points);
        painter.setPen(pen);
        painter.drawPolyline(points);
      };
      for (int px = 0; px <= area.width(); px += 2) {
        const double ballY = (px + 0.5) / (area.width() + 1.0) * FieldHeight;
        const AimBoundary boundary = CoachBoundaryFor(picture.Situation(), ballY);
        const double bat = upLine ? boundary.upFrom : boundary.stayFrom;
        // The band between the lines, where the coach stays, is about a bat's step: on a small
        // picture a pixel or two. It is drawn at least LeastBand wide, so that both lines show.
        double lineY = batToY(bat);
        if (std::isfinite(boundary.upFrom) && std::isfinite(boundary.stayFrom)) {
          const double stayY = batToY(boundary.stayFrom), upY = batToY(boundary.upFrom);
          const double middle = (stayY + upY) / 2.0;
          if (upY - stayY < LeastBand) lineY = upLine ? middle + LeastBand / 2.0 : middle - LeastBand / 2.0;
        }
        const QPointF point(area.left() + px, lineY);
        // A reflection at a wall makes the line jump: no stroke across the jump.
        if (!std::isfinite(bat) || (!line.isEmpty() && std::abs(point.y() - line.back().y()) >= area.height() / 4.0)) {
          draw(line);
          line.clear();
        }
        if (std::isfinite(bat)) line << point;
      }
      draw(line);
    }

    // The situation marked: the ball's height and the network's bat.
    const QPointF mark(area.left() + markedBallY / FieldHeight * area.width(), batToY(markedBatY));
    painter.setPen(QPen(Qt::white, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark, 6.0, 6.0);
    painter.drawLine(mark - QPointF(10, 0), mark + QPointF(10, 0));
    painter.drawLine(mark - QPointF(0, 10), mark + QPointF(0, 10));
    if (holding) {
      painter.setClipping(false);
      painter.setPen(QPen(Qt::white, 2.0));
      painter.drawRect(QRectF(area).adjusted(-1, -1, 0, 0));
    }
  }

private:
  static constexpr int RightMargin = 8;
  static constexpr double LeastBand = 4.0;  // pixels between the coach's two lines
  static constexpr int LegendGap = 6;
  // Two rows of the axis's texts, beside the picture and under it.
  static int LeftMargin(const QFontMetrics& metrics) { return 2 * metrics.height() + 4; }
  static int BottomMargin(const QFontMetrics& metrics) { return 2 * metrics.height() + 4; }
  static QString BallTop() { return tr("míč nahoře"); }
  static QString BallBottom() { return tr("míč dole"); }
  static QString BallName() { return tr("výška míče"); }
  // The axis's name is on its own row, so the ends need only say which end.
  static QString BatTop() { return tr("nahoře"); }
  static QString BatBottom() { return tr("dole"); }
  static QString BatName() { return tr("výška pálky sítě"); }
  static std::vector<LegendEntry> Legend() {
    return {{QPen(ViewColours::CoachDown, 2.0, Qt::SolidLine), tr("trenér: nad čarou dolů")},
            {QPen(ViewColours::CoachUp, 2.0, Qt::DashLine), tr("trenér: pod čarou nahoru")}};
  }

  DecisionPart& part_;
  const DecisionPicture& picture_;
};

class DecisionPart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  explicit DecisionPart(LearningView& view) : ViewPart(tr("Rozhodování sítě"), view) {
    chart_ = new DecisionChart(view, *this, picture_);
    AddChart(chart_, "DecisionChart");
    words_ = AddWords("DecisionWords");
  }

  void Refresh() override {
    const GameState& state = held_ ? *held_ : view_.ShownGame().State;
    const DecisionSituation situation = SituationOf(state);
    picture_.Compute(view_.ShownNetwork(), situation);
    chart_->markedBallY = state.BallY;
    chart_->markedBatY = state.BatNetY;
    chart_->holding = held_.has_value();
    words_->setText(
        tr("Výstup sítě pro míč v x = %1, vx = %2, vy = %3 (%4×%4 bodů): %5, šedá stát (0.5), %6. Čáry: "
           "pravidlo trenéra pro tentýž míč. Kříž: současná situace. %7")
            .arg(FixedText(situation.ballX, 0), FixedText(situation.ballVX, 2), FixedText(situation.ballVY, 2))
            .arg(picture_.Side())
            .arg(ColouredWords(ViewColours::DecisionUp, tr("modrá nahoru (0)")),
                 ColouredWords(ViewColours::DecisionDown, tr("červená dolů (1)")),
                 held_ ? tr("<b>Podrženo</b> – klepnutím uvolníte.") : tr("Klepnutím situaci podržíte.")));
    chart_->update();
  }

  // The picture's situation: the game's, or the one held by a click.
  void ToggleHold() {
    if (held_) {
      held_.reset();
    } else {
      held_ = view_.ShownGame().State;
    }
    Refresh();
  }

private:
  DecisionPicture picture_;
  std::optional<GameState> held_;
  DecisionChart* chart_;
  QLabel* words_;
};

void DecisionChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) part_.ToggleHold();
}

}  // namespace

ViewPart* BuildDecisionPart(LearningView& view) { return new DecisionPart(view); }
