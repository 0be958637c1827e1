// The network: its layers as columns, each neuron filled by its output in the last tick and ringed
// by its bias weight, each connection a line coloured by the sign of its weight and as thick as
// its size; a network with too many connections to tell apart as one matrix of weights per pair
// of layers instead.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/learning_view.h"
#include "app/view_chart.h"
#include "app/view_palette.h"
#include "app/view_parts.h"

namespace {

// A weight's colour: its sign as the hue, its size against the largest as the strength.
QColor WeightColour(double weight, double largest, int alphaFloor = 40) {
  const double strength = largest > 0.0 && std::isfinite(weight) ? std::min(std::abs(weight) / largest, 1.0) : 0.0;
  QColor colour = weight >= 0.0 ? ViewColours::PositiveWeight : ViewColours::NegativeWeight;
  colour.setAlpha(alphaFloor + static_cast<int>((255 - alphaFloor) * strength));
  return colour;
}

class NetworkChart : public Chart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  NetworkChart(const LearningView& view, QWidget* parent) : Chart(view, 0.5, parent) { setMinimumSize(200, 150); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ViewColours::Background);
    const ZELK_NETWORK& network = view_.ShownNetwork();
    const std::vector<ZELK_LAYER>& layers = network.Layers;
    if (layers.empty()) {
      painter.setPen(ViewColours::AxisText);
      painter.drawText(rect(), Qt::AlignCenter, tr("Síť nemá žádnou vrstvu."));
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
  // A neuron's fill: its output as a shade from dark to bright (OutputShades).
  static QColor OutputColour(double shade) {
    const double o = std::isfinite(shade) ? std::clamp(shade, 0.0, 1.0) : 0.0;
    return QColor::fromRgbF(static_cast<float>(0.15 + 0.85 * o), static_cast<float>(0.15 + 0.85 * o),
                            static_cast<float>(0.1 + 0.3 * o));
  }

  // Layers as columns of circles, each filled by its neuron's output and ringed by its bias
  // weight; every connection a line coloured by its weight's sign, as thick as its size.
  void DrawConnections(QPainter& painter, const std::vector<ZELK_LAYER>& layers, double largest) {
    // The game's network is named at its ends: its five inputs and its output, as the shape
    // field's caption names them.
    const QStringList inputs = GameInputNames(layers);
    const QString output = layers.size() > 1 && layers.back().Neurons.size() == 1 ? QStringLiteral("dYbat") : QString();
    const QFontMetrics metrics(painter.font());
    int inputRoom = 0;
    for (const QString& name : inputs) inputRoom = std::max(inputRoom, metrics.horizontalAdvance(name));
    const double left = 16 + (inputRoom > 0 ? inputRoom + 4 : 0);
    const double right = 16 + (output.isEmpty() ? 0 : metrics.horizontalAdvance(output) + 4);
    const QRectF area = QRectF(rect()).adjusted(left, 12, -right, -12);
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
          painter.setPen(
              QPen(WeightColour(weights[k], largest), 0.3 + 3.7 * (std::isfinite(strength) ? strength : 0.0)));
          painter.drawLine(centre(L - 1, k), centre(L, j));
        }
      }
    }
    const OutputShades shades(view_.ShownNetwork());
    for (std::size_t L = 0; L < count; ++L) {
      const std::vector<ZELK_NEURON>& neurons = layers[L].Neurons;
      for (std::size_t j = 0; j < neurons.size(); ++j) {
        const double bias = L == 0 ? 0.0 : neurons[j].BiasWeight;
        const double strength = largest > 0.0 && L > 0 ? std::min(std::abs(bias) / largest, 1.0) : 0.0;
        painter.setPen(L == 0 ? QPen(ViewColours::AxisText, 1.0)
                              : QPen(WeightColour(bias, largest, 90), 1.0 + 3.0 * strength));
        painter.setBrush(OutputColour(shades.Shade(L, neurons[j].Output)));
        painter.drawEllipse(centre(L, j), radius, radius);
      }
    }
    painter.setPen(ViewColours::AxisText);
    const auto name = [&](QPointF at, const QString& text, bool before) {
      const double width = metrics.horizontalAdvance(text);
      const double x = before ? at.x() - radius - 3 - width : at.x() + radius + 3;
      painter.drawText(QRectF(x, at.y() - metrics.height() / 2.0, width + 1, metrics.height()), Qt::AlignVCenter, text);
    };
    for (qsizetype j = 0; j < inputs.size(); ++j) name(centre(0, static_cast<std::size_t>(j)), inputs[j], true);
    if (!output.isEmpty()) name(centre(count - 1, 0), output, false);
  }

  // The names of the game's inputs, in the pattern's order, for a network that takes exactly them;
  // none for another.
  static QStringList GameInputNames(const std::vector<ZELK_LAYER>& layers) {
    if (layers.empty() || layers.front().Neurons.size() != 5) return {};
    return {QStringLiteral("Xball"), QStringLiteral("Yball"), QStringLiteral("vXball"), QStringLiteral("vYball"),
            QStringLiteral("Ybat")};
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
    const OutputShades shades(view_.ShownNetwork());
    for (std::size_t L = 0; L < count; ++L) {
      const std::vector<ZELK_NEURON>& neurons = layers[L].Neurons;
      QImage outputs(1, static_cast<int>(std::max<std::size_t>(1, neurons.size())), QImage::Format_RGB32);
      for (std::size_t j = 0; j < neurons.size(); ++j) {
        outputs.setPixel(0, static_cast<int>(j), OutputColour(shades.Shade(L, neurons[j].Output)).rgb());
      }
      painter.drawImage(QRectF(left, area.top(), strip, area.height()), outputs);
      left += strip + gap;
      if (L + 1 == count) break;
      const std::vector<ZELK_NEURON>& above = layers[L + 1].Neurons;
      const int columns = static_cast<int>(neurons.size()) + 1;
      QImage matrix(columns, static_cast<int>(std::max<std::size_t>(1, above.size())), QImage::Format_ARGB32);
      matrix.fill(ViewColours::Background);
      for (std::size_t j = 0; j < above.size(); ++j) {
        const std::vector<double>& weights = above[j].Weights;
        for (int k = 0; k + 1 < columns && static_cast<std::size_t>(k) < weights.size(); ++k) {
          matrix.setPixelColor(k, static_cast<int>(j), WeightColour(weights[static_cast<std::size_t>(k)], largest, 0));
        }
        matrix.setPixelColor(columns - 1, static_cast<int>(j), WeightColour(above[j].BiasWeight, largest, 0));
      }
      painter.fillRect(QRectF(left, area.top(), matrixWidth, area.height()), ViewColours::Background);
      painter.drawImage(QRectF(left, area.top(), matrixWidth, area.height()), matrix);
      left += matrixWidth + gap;
    }
  }
};

class NetworkPart : public ViewPart {
  Q_DECLARE_TR_FUNCTIONS(LearningView)

public:
  explicit NetworkPart(LearningView& view) : ViewPart(tr("Síť"), view) {
    chart_ = new NetworkChart(view, this);
    AddChart(chart_, "NetworkChart");
    words_ = AddWords("NetworkWords");
  }

  void Refresh() override {
    const ZELK_NETWORK& network = view_.ShownNetwork();
    const std::int64_t connections = ConnectionCount(network);
    const QString positive = ColouredWords(ViewColours::PositiveWeight, tr("kladná váha"));
    const QString negative = ColouredWords(ViewColours::NegativeWeight, tr("záporná"));
    // How the hidden layers' outputs are shaded, where they are not 0 to 1.
    QString hidden;
    switch (network.Learning().activation) {
      case Activation::Sigmoid: break;
      case Activation::Tanh: hidden = tr(" Skryté vrstvy (tanh): -1 tmavý, 1 světlý."); break;
      case Activation::Relu:
      case Activation::LeakyRelu:
        hidden = tr(" Skryté vrstvy (ReLU): výstup vůči největšímu ve vrstvě (aspoň 1), záporný tmavý.");
        break;
    }
    words_->setText(
        ChooseNetworkDrawing(network) == NetworkDrawing::Connections
            ? tr("%1 spojení, každé jako čára: %2, %3, tloušťka podle velikosti. Kruh vyplněn výstupem "
                 "neuronu (0 tmavý, 1 světlý), obrys podle váhy prahu.")
                      .arg(connections)
                      .arg(positive, negative) +
                  hidden
            : tr("%1 spojení je příliš mnoho na čáry: mezi každými dvěma vrstvami matice vah jako barvy (řádek na "
                 "neuron vyšší vrstvy, sloupec na neuron nižší a poslední sloupec váhy prahů; %2, %3), vrstvy "
                 "jako proužky výstupů neuronů.")
                      .arg(connections)
                      .arg(ColouredWords(ViewColours::PositiveWeight, tr("kladné")),
                           ColouredWords(ViewColours::NegativeWeight, tr("záporné"))) +
                  hidden);
    chart_->update();
  }

private:
  NetworkChart* chart_;
  QLabel* words_;
};

}  // namespace

ViewPart* BuildNetworkPart(LearningView& view) { return new NetworkPart(view); }
