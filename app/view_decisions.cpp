// The network's decisions: for the ball's present x and velocity, the network's output for every
// height of the ball (across) and of its own bat (down), with the coach's rule for the same ball
// as two lines and the present situation as a cross. A click holds the picture for the ball as it
// is; another lets it follow the game again.
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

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
      : Chart(view, nullptr), part_(part), picture_(picture) {
    setCursor(Qt::CrossCursor);
    setToolTip(tr("Klepnutím podržíte obrázek pro tuto situaci míče; dalším klepnutím ho uvolníte."));
  }

  bool holding = false;
  double markedBallY = 0.0;  // the ball's and the network's bat's heights of the situation marked
  double markedBatY = 0.0;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ViewColours::Background);
    const DecisionPicture& picture = picture_;
    const QRect area = rect().adjusted(40, 8, -8, -30);
    painter.setPen(ViewColours::AxisText);
    painter.setFont(AxisFont());
    // Each axis named in the middle, and at its ends where the names fit beside each other.
    const auto nameAxis = [&painter](const QRect& along, const QString& startText, const QString& middleText,
                                     const QString& endText) {
      const QFontMetrics metrics = painter.fontMetrics();
      const int needed = metrics.horizontalAdvance(startText) + metrics.horizontalAdvance(middleText) +
                         metrics.horizontalAdvance(endText) + 4 * metrics.averageCharWidth();
      if (needed <= along.width()) {
        painter.drawText(along, Qt::AlignLeft, startText);
        painter.drawText(along, Qt::AlignRight, endText);
      }
      painter.drawText(along, Qt::AlignHCenter, middleText);
    };
    nameAxis(QRect(area.left(), area.bottom() + 4, area.width(), 14), tr("míč nahoře"),
             tr("výška míče"), tr("míč dole"));
    painter.save();
    painter.translate(area.left() - 6, area.center().y());
    painter.rotate(-90);  // the text runs upwards: its left end at the bottom
    nameAxis(QRect(-area.height() / 2, -16, area.height(), 14), tr("pálka dole"),
             tr("výška pálky sítě"), tr("pálka nahoře"));
    painter.restore();
    if (picture.Side() == 0) return;

    QImage image(picture.Side(), picture.Side(), QImage::Format_RGB32);
    for (int row = 0; row < picture.Side(); ++row) {
      for (int column = 0; column < picture.Side(); ++column) image.setPixel(column, row, DecisionColour(picture.Output(row, column)));
    }
    painter.drawImage(area, image);

    // The coach's rule: below the first line it says "down", from the second on "up".
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    const double batRange = DecisionPicture::HighestBat() - DecisionPicture::LowestBat();
    const auto batToY = [&](double bat) { return area.top() + (bat - DecisionPicture::LowestBat()) / batRange * area.height(); };
    for (const bool upLine : {false, true}) {
      painter.setPen(QPen(Qt::white, 1.5, upLine ? Qt::DashLine : Qt::SolidLine));
      QPolygonF line;
      for (int px = 0; px <= area.width(); px += 2) {
        const double ballY = (px + 0.5) / (area.width() + 1.0) * FieldHeight;
        const CoachBoundary boundary = CoachBoundaryFor(picture.Situation(), ballY);
        const double bat = upLine ? boundary.upFrom : boundary.stayFrom;
        const QPointF point(area.left() + px, batToY(bat));
        // A reflection at a wall makes the line jump: no stroke across the jump.
        if (!std::isfinite(bat) || (!line.isEmpty() && std::abs(point.y() - line.back().y()) >= area.height() / 4.0)) {
          painter.drawPolyline(line);
          line.clear();
        }
        if (std::isfinite(bat)) line << point;
      }
      painter.drawPolyline(line);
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
      painter.setPen(Qt::yellow);
      painter.drawRect(QRectF(area).adjusted(-1, -1, 0, 0));
    }
  }

private:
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
        tr("Výstup sítě pro míč v x = %1, vx = %2, vy = %3 (%4×%4 bodů): %5, šedá stát (0.5), %6. Bílé čáry: "
           "pravidlo trenéra, nad plnou čarou dolů, pod čárkovanou nahoru. Kříž: současná situace. %7")
            .arg(QString::number(situation.ballX, 'f', 0), QString::number(situation.ballVX, 'f', 2),
                 QString::number(situation.ballVY, 'f', 2))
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
