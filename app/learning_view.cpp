// The learning view's window: four parts in a grid (the curve, the network, its decisions, what it
// learns from), each drawn by a small widget from what the view read at its last refresh.
#include "app/learning_view.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const char* const GeometryKey = "learningView/geometry";
constexpr int PlayfieldTop = 104;  // in the main window: the controls are above it
const QColor NetworkColour(Qt::magenta);  // the colours of the bats on the playfield
const QColor TeacherColour(Qt::cyan);
const QColor Background(Qt::black);
const QColor Grid(70, 70, 70);
const QColor AxisText(190, 190, 190);
const QColor PositiveWeight(235, 95, 60);
const QColor NegativeWeight(70, 140, 255);

QString Translated(const char* text) { return QCoreApplication::translate("LearningView", text); }

// A share as the view words it: "97.3 %", with "." whatever the locale; "–" for none.
QString Percent(std::optional<double> rate) {
  if (!rate) return QStringLiteral("–");
  return QString::number(*rate * 100.0, 'f', 1) + QStringLiteral(" %");
}

QString Share(int part, int whole) {
  if (whole <= 0) return QStringLiteral("–");
  return QString::number(100.0 * part / whole, 'f', 1) + QStringLiteral(" %");
}

// A step for about `marks` axis marks over 0 .. range: 1, 2 or 5 times a power of ten.
double AxisStep(double range, int marks) {
  const double rough = std::max(range / marks, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10.0 * power;
}

// The colour of a network output: blue for "up" (0), dark grey for "stay" (0.5), red for "down" (1).
QRgb DecisionColour(double output) {
  const QColor up(40, 100, 255), stay(55, 55, 55), down(240, 60, 40);
  const double o = std::isfinite(output) ? std::clamp(output, 0.0, 1.0) : 0.0;
  const QColor& from = o < 0.5 ? up : stay;
  const QColor& to = o < 0.5 ? stay : down;
  const double t = o < 0.5 ? o * 2.0 : (o - 0.5) * 2.0;
  const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return qRgb(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// A weight's colour: its sign as the hue, its size against the largest as the strength.
QColor WeightColour(double weight, double largest, int alphaFloor = 40) {
  const double strength = largest > 0.0 && std::isfinite(weight) ? std::min(std::abs(weight) / largest, 1.0) : 0.0;
  QColor colour = weight >= 0.0 ? PositiveWeight : NegativeWeight;
  colour.setAlpha(alphaFloor + static_cast<int>((255 - alphaFloor) * strength));
  return colour;
}

class Chart : public QWidget {
public:
  explicit Chart(const LearningView& view, QWidget* parent = nullptr) : QWidget(parent), view_(view) {
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  const LearningView& view_;
};

// ---- The learning curve ---------------------------------------------------------------------------

class CurveChart : public Chart {
public:
  using Chart::Chart;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect().adjusted(44, 10, -12, -30);
    const LearningCurve& curve = view_.Curve();
    const std::int64_t ticks =
        std::max<std::int64_t>(1, view_.ShownGame().Statistics.Ticks - view_.Progress().Start().Ticks);
    const auto x = [&](double tick) { return area.left() + area.width() * tick / static_cast<double>(ticks); };
    const auto y = [&](double rate) { return area.bottom() - area.height() * rate; };

    // Axes: the share of balls returned, and the ticks since the curve started.
    painter.setPen(AxisText);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    for (int percent = 0; percent <= 100; percent += 25) {
      painter.setPen(Grid);
      painter.drawLine(QPointF(area.left(), y(percent / 100.0)), QPointF(area.right(), y(percent / 100.0)));
      painter.setPen(AxisText);
      painter.drawText(QRectF(0, y(percent / 100.0) - 8, area.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(percent) + QStringLiteral(" %"));
    }
    const double step = AxisStep(static_cast<double>(ticks), 5);
    for (double tick = 0; tick <= ticks; tick += step) {
      painter.drawText(QRectF(x(tick) - 40, area.bottom() + 2, 80, 14), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(static_cast<long long>(tick)));
    }
    painter.drawText(QRectF(area.left(), area.bottom() + 14, area.width(), 14), Qt::AlignRight | Qt::AlignTop,
                     Translated(QT_TRANSLATE_NOOP("LearningView", "tahy hry od začátku učení")));

    // Each bat's curve through its full blocks; the running block apart, hollow and dotted.
    const std::optional<CurveBlock> running = curve.RunningBlock();
    const std::vector<CurveBlock> blocks = BlocksToDraw(curve.Blocks(), static_cast<std::size_t>(std::max(1, area.width())));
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
    drawBat(TeacherColour, &PlayerReturnRate);
    drawBat(NetworkColour, &NetworkReturnRate);
  }
};

// ---- The network ------------------------------------------------------------------------------------

class NetworkChart : public Chart {
public:
  using Chart::Chart;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    const ZELK_NETWORK& network = view_.ShownNetwork();
    const std::vector<ZELK_LAYER>& layers = network.Layers;
    if (layers.empty()) {
      painter.setPen(AxisText);
      painter.drawText(rect(), Qt::AlignCenter, Translated(QT_TRANSLATE_NOOP("LearningView", "Síť nemá žádnou vrstvu.")));
      return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const double largest = LargestWeight(network);
    if (ChooseNetworkDrawing(network) == NetworkDrawing::Connections) {
      DrawConnections(painter, layers, largest);
    } else {
      DrawMatrices(painter, layers, largest);
    }
  }

private:
  static QColor OutputColour(double output) {
    const double o = std::isfinite(output) ? std::clamp(output, 0.0, 1.0) : 0.0;
    return QColor::fromRgbF(static_cast<float>(0.15 + 0.85 * o), static_cast<float>(0.15 + 0.85 * o),
                            static_cast<float>(0.1 + 0.3 * o));
  }

  // Layers as columns of circles, each filled by its neuron's output and ringed by its bias
  // weight; every connection a line coloured by its weight's sign, as thick as its size.
  void DrawConnections(QPainter& painter, const std::vector<ZELK_LAYER>& layers, double largest) {
    const QRectF area = QRectF(rect()).adjusted(16, 12, -16, -12);
    const std::size_t count = layers.size();
    const auto centre = [&](std::size_t L, std::size_t j) {
      const double columnX = count == 1 ? area.center().x() : area.left() + area.width() * L / (count - 1.0);
      const double n = static_cast<double>(layers[L].Neurons.size());
      return QPointF(columnX, area.top() + area.height() * (j + 0.5) / n);
    };
    std::size_t widest = 1;
    for (const ZELK_LAYER& layer : layers) widest = std::max(widest, layer.Neurons.size());
    const double radius = std::clamp(area.height() / widest * 0.35, 1.5, 11.0);

    for (std::size_t L = 1; L < count; ++L) {
      const std::vector<ZELK_NEURON>& neurons = layers[L].Neurons;
      for (std::size_t j = 0; j < neurons.size(); ++j) {
        const std::vector<double>& weights = neurons[j].Weights;
        for (std::size_t k = 0; k < weights.size() && k < layers[L - 1].Neurons.size(); ++k) {
          const double strength = largest > 0.0 ? std::min(std::abs(weights[k]) / largest, 1.0) : 0.0;
          painter.setPen(QPen(WeightColour(weights[k], largest), 0.3 + 3.7 * (std::isfinite(strength) ? strength : 0.0)));
          painter.drawLine(centre(L - 1, k), centre(L, j));
        }
      }
    }
    for (std::size_t L = 0; L < count; ++L) {
      const std::vector<ZELK_NEURON>& neurons = layers[L].Neurons;
      for (std::size_t j = 0; j < neurons.size(); ++j) {
        const double bias = L == 0 ? 0.0 : neurons[j].BiasWeight;
        const double strength = largest > 0.0 && L > 0 ? std::min(std::abs(bias) / largest, 1.0) : 0.0;
        painter.setPen(L == 0 ? QPen(AxisText, 1.0) : QPen(WeightColour(bias, largest, 90), 1.0 + 3.0 * strength));
        painter.setBrush(OutputColour(neurons[j].Output));
        painter.drawEllipse(centre(L, j), radius, radius);
      }
    }
  }

  // Too many connections to tell apart: between each pair of layers the weights as a matrix of
  // colours (a row per neuron of the upper layer, a column per neuron below and one for the bias
  // weight), and each layer as a strip of its neurons' outputs.
  void DrawMatrices(QPainter& painter, const std::vector<ZELK_LAYER>& layers, double largest) {
    const QRectF area = QRectF(rect()).adjusted(8, 12, -8, -12);
    const double strip = 10.0;
    const double gap = 6.0;
    const std::size_t count = layers.size();
    const double matrixWidth =
        count > 1 ? std::max(10.0, (area.width() - count * strip - 2.0 * (count - 1) * gap) / (count - 1.0)) : 0.0;
    double left = area.left();
    for (std::size_t L = 0; L < count; ++L) {
      const std::vector<ZELK_NEURON>& neurons = layers[L].Neurons;
      QImage outputs(1, static_cast<int>(std::max<std::size_t>(1, neurons.size())), QImage::Format_RGB32);
      for (std::size_t j = 0; j < neurons.size(); ++j) outputs.setPixel(0, static_cast<int>(j), OutputColour(neurons[j].Output).rgb());
      painter.drawImage(QRectF(left, area.top(), strip, area.height()), outputs);
      left += strip + gap;
      if (L + 1 == count) break;
      const std::vector<ZELK_NEURON>& above = layers[L + 1].Neurons;
      const int columns = static_cast<int>(neurons.size()) + 1;
      QImage matrix(columns, static_cast<int>(std::max<std::size_t>(1, above.size())), QImage::Format_ARGB32);
      matrix.fill(Background);
      for (std::size_t j = 0; j < above.size(); ++j) {
        const std::vector<double>& weights = above[j].Weights;
        for (int k = 0; k + 1 < columns && static_cast<std::size_t>(k) < weights.size(); ++k) {
          matrix.setPixelColor(k, static_cast<int>(j), WeightColour(weights[static_cast<std::size_t>(k)], largest, 0));
        }
        matrix.setPixelColor(columns - 1, static_cast<int>(j), WeightColour(above[j].BiasWeight, largest, 0));
      }
      painter.fillRect(QRectF(left, area.top(), matrixWidth, area.height()), Background);
      painter.drawImage(QRectF(left, area.top(), matrixWidth, area.height()), matrix);
      left += matrixWidth + gap;
    }
  }
};

// ---- The network's decisions ------------------------------------------------------------------------

class DecisionChart : public Chart {
public:
  DecisionChart(LearningView& view, QWidget* parent) : Chart(view, parent), owner_(view) {
    setCursor(Qt::CrossCursor);
    setToolTip(Translated(QT_TRANSLATE_NOOP("LearningView", "Klepnutím podržíte obrázek pro tuto situaci míče; dalším klepnutím ho uvolníte.")));
  }

protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) owner_.Hold(!owner_.Holding());
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    const DecisionPicture& picture = view_.Picture();
    const QRect area = rect().adjusted(40, 8, -8, -30);
    painter.setPen(AxisText);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    // Each axis named in the middle, and at its ends where the names fit beside each other.
    const auto nameAxis = [&painter](const QRect& along, const char* start, const char* middle, const char* end) {
      const QString startText = Translated(start), middleText = Translated(middle), endText = Translated(end);
      const QFontMetrics metrics = painter.fontMetrics();
      const int needed = metrics.horizontalAdvance(startText) + metrics.horizontalAdvance(middleText) +
                         metrics.horizontalAdvance(endText) + 4 * metrics.averageCharWidth();
      if (needed <= along.width()) {
        painter.drawText(along, Qt::AlignLeft, startText);
        painter.drawText(along, Qt::AlignRight, endText);
      }
      painter.drawText(along, Qt::AlignHCenter, middleText);
    };
    nameAxis(QRect(area.left(), area.bottom() + 4, area.width(), 14), QT_TRANSLATE_NOOP("LearningView", "míč nahoře"),
             QT_TRANSLATE_NOOP("LearningView", "výška míče"), QT_TRANSLATE_NOOP("LearningView", "míč dole"));
    painter.save();
    painter.translate(area.left() - 6, area.center().y());
    painter.rotate(-90);  // the text runs upwards: its left end at the bottom
    nameAxis(QRect(-area.height() / 2, -16, area.height(), 14), QT_TRANSLATE_NOOP("LearningView", "pálka dole"),
             QT_TRANSLATE_NOOP("LearningView", "výška pálky sítě"), QT_TRANSLATE_NOOP("LearningView", "pálka nahoře"));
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
        const AimBoundary boundary = CoachBoundaryFor(picture.Situation(), ballY);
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
    const QPointF mark(area.left() + view_.MarkedBallY() / FieldHeight * area.width(), batToY(view_.MarkedBatY()));
    painter.setPen(QPen(Qt::white, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark, 6.0, 6.0);
    painter.drawLine(mark - QPointF(10, 0), mark + QPointF(10, 0));
    painter.drawLine(mark - QPointF(0, 10), mark + QPointF(0, 10));
    if (view_.Holding()) {
      painter.setClipping(false);
      painter.setPen(Qt::yellow);
      painter.drawRect(QRectF(area).adjusted(-1, -1, 0, 0));
    }
  }

private:
  LearningView& owner_;
};

QLabel* WordsLabel(QWidget* parent, const char* name = nullptr) {
  auto* label = new QLabel(parent);
  if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::RichText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QGroupBox* Part(const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  new QVBoxLayout(box);
  return box;
}

// A chart that takes the part's spare height, and the words under it.
QLabel* AddChartAndWords(QGroupBox* part, QWidget* chart, const char* chartName, const char* wordsName) {
  chart->setObjectName(QString::fromLatin1(chartName));
  auto* layout = static_cast<QVBoxLayout*>(part->layout());
  layout->addWidget(chart, 1);
  QLabel* words = WordsLabel(part, wordsName);
  layout->addWidget(words);
  return words;
}

}  // namespace

std::unique_ptr<QSettings> WindowSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zelkping"),
                                     QStringLiteral("zelkping"));
}

LearningView::LearningView(const Game& game, const ZELK_NETWORK& network, const LearningProgress& progress,
                           QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), game_(game), network_(network), progress_(progress), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("LearningView"));
  setWindowTitle(tr("ZelkPing – průběh učení"));
  setMinimumSize(520, 480);

  timer_ = new QTimer(this);
  timer_->setInterval(1000 / RefreshesPerSecond);
  connect(timer_, &QTimer::timeout, this, &LearningView::Refresh);

  auto* grid = new QGridLayout(this);

  QGroupBox* curvePart = Part(tr("Úspěšnost pálek"), this);
  auto* blockRow = new QHBoxLayout;
  auto* blockLabel = new QLabel(tr("Blok:"), curvePart);
  blockSize_ = new QComboBox(curvePart);
  blockSize_->setObjectName(QStringLiteral("BlockSize"));
  for (const std::int64_t size : LearningProgress::BlockSizes) {
    blockSize_->addItem(tr("%1 výměn").arg(size), QVariant::fromValue<qlonglong>(size));
  }
  blockSize_->setCurrentIndex(0);  // a well-playing network's rallies are long
  blockRow->addWidget(blockLabel);
  blockRow->addWidget(blockSize_);
  blockRow->addStretch(1);
  static_cast<QBoxLayout*>(curvePart->layout())->addLayout(blockRow);
  QLabel* legend = WordsLabel(curvePart);
  legend->setText(tr("Podíl vrácených míčů z těch, které k pálce doletěly, v každém bloku výměn: "
                     "<span style='color:#ff00ff'>■ neuronová síť (levá pálka)</span>, "
                     "<span style='color:#00b0b0'>■ soupeř – hráč nebo automatická pálka (pravá)</span>; "
                     "prázdný kroužek je rozehraný blok."));
  curvePart->layout()->addWidget(legend);
  curveChart_ = new CurveChart(*this, curvePart);
  curveWords_ = AddChartAndWords(curvePart, curveChart_, "CurveChart", "CurveWords");
  connect(blockSize_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });

  QGroupBox* networkPart = Part(tr("Síť"), this);
  networkChart_ = new NetworkChart(*this, networkPart);
  networkWords_ = AddChartAndWords(networkPart, networkChart_, "NetworkChart", "NetworkWords");

  QGroupBox* decisionPart = Part(tr("Rozhodování sítě"), this);
  decisionChart_ = new DecisionChart(*this, decisionPart);
  decisionWords_ = AddChartAndWords(decisionPart, decisionChart_, "DecisionChart", "DecisionWords");

  QGroupBox* archivePart = Part(tr("Z čeho se síť učí"), this);
  archiveWords_ = WordsLabel(archivePart, "ArchiveWords");
  archivePart->layout()->addWidget(archiveWords_);
  auto* names = WordsLabel(archivePart);
  names->setText(tr("Na hřišti: levé velké číslo jsou <b>body neuronové sítě</b> (magentová pálka vlevo), pravé "
                    "<b>body hráče</b> (azurová pálka vpravo). <b>dYbat</b> je krok pálky sítě v posledním tahu, "
                    "<b>vXball</b> a <b>vYball</b> rychlost míče v pixelech za tah."));
  archivePart->layout()->addWidget(names);
  static_cast<QVBoxLayout*>(archivePart->layout())->addStretch(1);

  // How the network learns: shown as the network has it, changed from the next learning step.
  QGroupBox* learningPart = Part(tr("Jak se síť učí"), this);
  auto* form = new QFormLayout;
  const auto spin = [learningPart](const char* name, double least, double most, double step) {
    auto* box = new QDoubleSpinBox(learningPart);
    box->setObjectName(QString::fromLatin1(name));
    box->setLocale(QLocale::c());  // numbers with ".", as everywhere in the program
    box->setDecimals(6);
    box->setRange(least, most);
    box->setSingleStep(step);
    box->setKeyboardTracking(false);  // a value applies when typed in full
    return box;
  };
  rate_ = spin("LearningRate", 0.0001, 10.0, 0.01);
  momentum_ = spin("Momentum", 0.0, 0.9999, 0.05);
  gain_ = spin("Gain", 0.0001, 10.0, 0.1);
  hiddenError_ = new QComboBox(learningPart);
  hiddenError_->setObjectName(QStringLiteral("HiddenError"));
  hiddenError_->addItem(tr("tohoto systému (váha spoje i prahu)"), static_cast<int>(HiddenErrorRule::System));
  hiddenError_->addItem(tr("učebnicová (jen váha spoje)"), static_cast<int>(HiddenErrorRule::Textbook));
  rate_->setToolTip(tr("Násobek každé změny váhy; větší než 0, nejvýše 10 (výchozí 0.1)"));
  momentum_->setToolTip(tr("Podíl minulé změny váhy přidaný k nové; od 0 do méně než 1 (výchozí 0.5)"));
  gain_->setToolTip(tr("Násobek derivace logistické funkce; větší než 0, nejvýše 10 (výchozí 1)"));
  hiddenError_->setToolTip(tr("Chyba skrytého neuronu: tohoto systému bere od každého neuronu výše jeho deltu krát "
                              "váhu spoje a ještě krát jeho váhu prahu, učebnicová jen krát váhu spoje"));
  form->addRow(tr("Rychlost učení:"), rate_);
  form->addRow(tr("Setrvačnost:"), momentum_);
  form->addRow(tr("Zesílení:"), gain_);
  form->addRow(tr("Chyba skrytých neuronů:"), hiddenError_);
  static_cast<QVBoxLayout*>(learningPart->layout())->addLayout(form);
  learningWords_ = WordsLabel(learningPart, "LearningWords");
  learningWords_->setText(tr("Změna platí od příštího kroku učení; „Vytvořit síť“ a „Start nového učení“ ji "
                             "zachovají, „Uložit“ ji zapíše do souboru sítě a „Načíst“ ji z něj vezme."));
  learningPart->layout()->addWidget(learningWords_);
  shownLearning_ = network_.Learning();
  ShowLearning();
  // Each control changes its own setting only: the others stay exactly as the network has them,
  // also where a file's value has more digits than a box shows.
  const auto choose = [this](auto change) {
    LearningSettings chosen = network_.Learning();
    change(chosen);
    ChooseLearning(chosen);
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
  auto* rightColumn = new QVBoxLayout;
  rightColumn->addWidget(archivePart, 1);
  rightColumn->addWidget(learningPart);

  grid->addWidget(curvePart, 0, 0);
  grid->addWidget(networkPart, 0, 1);
  grid->addWidget(decisionPart, 1, 0);
  grid->addLayout(rightColumn, 1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);
  grid->setRowStretch(1, 1);

  resize(960, 760);
  settings_ = WindowSettings();
  placed_ = restoreGeometry(settings_->value(QString::fromLatin1(GeometryKey)).toByteArray());
  Refresh();
}

const LearningCurve& LearningView::Curve() const {
  return progress_.Curve(blockSize_->currentData().toLongLong());
}

void LearningView::Hold(bool hold) {
  if (hold) {
    held_ = game_.State;
  } else {
    held_.reset();
  }
  Refresh();
}

void LearningView::Refresh() {
  ++refreshes_;
  const GameState& state = held_ ? *held_ : game_.State;
  picture_.Compute(network_, SituationOf(state));
  markedBallY_ = state.BallY;
  markedBatY_ = state.BatNetY;

  curveWords_->setText(CurveWords());
  archiveWords_->setText(ArchiveWords());
  if (network_.Learning() != shownLearning_) ShowLearning();  // a load brought other settings
  const std::int64_t connections = ConnectionCount(network_);
  networkWords_->setText(
      ChooseNetworkDrawing(network_) == NetworkDrawing::Connections
          ? tr("%1 spojení, každé jako čára: <span style='color:#eb5f3c'>kladná váha</span>, "
               "<span style='color:#468cff'>záporná</span>, tloušťka podle velikosti. Kruh vyplněn výstupem "
               "neuronu (0 tmavý, 1 světlý), obrys podle váhy prahu.")
                .arg(connections)
          : tr("%1 spojení je příliš mnoho na čáry: mezi každými dvěma vrstvami matice vah jako barvy (řádek na "
               "neuron vyšší vrstvy, sloupec na neuron nižší a poslední sloupec váhy prahů; "
               "<span style='color:#eb5f3c'>kladné</span>, <span style='color:#468cff'>záporné</span>), vrstvy "
               "jako proužky výstupů neuronů.")
                .arg(connections));
  const DecisionSituation situation = SituationOf(state);
  decisionWords_->setText(
      tr("Výstup sítě pro míč v x = %1, vx = %2, vy = %3 (%4×%4 bodů): <span style='color:#2864ff'>modrá "
         "nahoru (0)</span>, šedá stát (0.5), <span style='color:#f03c28'>červená dolů (1)</span>. Bílé čáry: "
         "pravidlo trenéra, nad plnou čarou dolů, pod čárkovanou nahoru. Kříž: současná situace. %5")
          .arg(QString::number(situation.ballX, 'f', 0), QString::number(situation.ballVX, 'f', 2),
               QString::number(situation.ballVY, 'f', 2))
          .arg(picture_.Side())
          .arg(held_ ? tr("<b>Podrženo</b> – klepnutím uvolníte.") : tr("Klepnutím situaci podržíte.")));
  curveChart_->update();
  networkChart_->update();
  decisionChart_->update();
}

void LearningView::ShowLearning() {
  const LearningSettings& learning = network_.Learning();
  const QSignalBlocker blockRate(rate_), blockMomentum(momentum_), blockGain(gain_), blockRule(hiddenError_);
  rate_->setValue(learning.rate);
  momentum_->setValue(learning.momentum);
  gain_->setValue(learning.gain);
  hiddenError_->setCurrentIndex(hiddenError_->findData(static_cast<int>(learning.hiddenError)));
  shownLearning_ = learning;
}

void LearningView::ChooseLearning(const LearningSettings& chosen) {
  // The boxes' ranges keep to the allowed values; a refusal all the same shows the network's own.
  if (OnLearningChosen && OnLearningChosen(chosen)) {
    shownLearning_ = chosen;
  } else {
    ShowLearning();
  }
}

QString LearningView::CurveWords() const {
  const LearningCurve& curve = Curve();
  const std::vector<CurveBlock>& blocks = curve.Blocks();
  const std::optional<CurveBlock> last = blocks.empty() ? std::nullopt : std::optional(blocks.back());
  const std::optional<CurveBlock> running = curve.RunningBlock();
  return tr("Výměn: %1 &nbsp; Tahů: %2 &nbsp; Rozehraný blok: %3 z %4 výměn<br>"
            "<span style='color:#ff00ff'>Síť</span>: poslední blok %5, posledních %6 výměn %7<br>"
            "<span style='color:#00b0b0'>Soupeř</span>: poslední blok %8, posledních %6 výměn %9")
      .arg(curve.Rallies())
      .arg(game_.Statistics.Ticks - progress_.Start().Ticks)
      .arg(running ? running->rallies : 0)
      .arg(curve.BlockRallies())
      .arg(Percent(last ? NetworkReturnRate(*last) : std::nullopt))
      .arg(LearningCurve::RecentRallies)
      .arg(Percent(curve.RecentNetworkReturnRate()))
      .arg(Percent(last ? PlayerReturnRate(*last) : std::nullopt))
      .arg(Percent(curve.RecentPlayerReturnRate()));
}

QString LearningView::ArchiveWords() const {
  const ArchiveMakeup makeup = DescribeArchive(game_, progress_.Start());
  return tr("Archiv: <b>%1</b> vzorů z nejvýše %2; cíle „0.0“ (nahoru) %3, „0.5“ (stát) %4, „1.0“ (dolů) %5<br>"
            "Čekající vzory hráče: %6 &nbsp; Čekající vzory trenéra: %7<br>"
            "Průchodů učení od začátku učení: %8")
      .arg(makeup.archived)
      .arg(ArchiveLimit)
      .arg(Share(makeup.up, makeup.archived), Share(makeup.stay, makeup.archived), Share(makeup.down, makeup.archived))
      .arg(makeup.pending)
      .arg(makeup.coachWaiting)
      .arg(makeup.learningPasses);
}

// ---- The window ----------------------------------------------------------------------------------

// Right of the main window, else left of it, shrunk to the room there down to the view's least
// size; where neither side has that room, at the side with more, over the main window as little
// as the screen allows.
void LearningView::PlaceBesideMainWindow() {
  if (mainWindow_ == nullptr) return;
  const QRect main = mainWindow_->frameGeometry();
  const QScreen* screen = mainWindow_->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QSize frame = frameGeometry().size() - size();  // the window manager's border, if known yet
  const int roomRight = available.right() - main.right() - frame.width();
  const int roomLeft = main.left() - available.left() - frame.width();
  const bool right = roomRight >= width() || roomRight >= roomLeft;
  const int room = right ? roomRight : roomLeft;
  const int width = std::clamp(room, minimumWidth(), this->width());
  const int height = std::min(this->height(), available.height() - frame.height());
  resize(width, std::max(height, minimumHeight()));
  int x = right ? main.right() + 1 : main.left() - width - frame.width();
  x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - width - frame.width()));
  // Over the main window, it leaves the controls above the playfield uncovered ("Průběh" among them).
  const bool over = x < main.right() + 1 && x + width + frame.width() > main.left();
  const int top = over ? mainWindow_->geometry().top() + PlayfieldTop : main.top();
  if (over) resize(width, std::clamp(available.bottom() + 1 - top - frame.height(), minimumHeight(), this->height()));
  const int y = std::clamp(top, available.top(),
                           std::max(available.top(), available.bottom() + 1 - this->height() - frame.height()));
  move(x, y);
}

void LearningView::RememberGeometry() {
  if (!placed_) return;  // not yet where it will be shown
  settings_->setValue(QString::fromLatin1(GeometryKey), saveGeometry());
}

void LearningView::UpdateTimer() {
  if (isVisible() && !isMinimized()) {
    if (!timer_->isActive()) {
      Refresh();
      timer_->start();
    }
  } else {
    timer_->stop();
  }
}

void LearningView::closeEvent(QCloseEvent* event) {
  RememberGeometry();
  QWidget::closeEvent(event);
  emit closed();
}

void LearningView::showEvent(QShowEvent* event) {
  if (!placed_) {
    PlaceBesideMainWindow();
    placed_ = true;
  }
  QWidget::showEvent(event);
  UpdateTimer();
}

void LearningView::hideEvent(QHideEvent* event) {
  RememberGeometry();
  QWidget::hideEvent(event);
  UpdateTimer();
}

void LearningView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) UpdateTimer();
}

void LearningView::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  RememberGeometry();
}

void LearningView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RememberGeometry();
}
