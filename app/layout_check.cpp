// Compares each widget's size with what Qt says its content needs.
#include "app/layout_check.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

QString SizeText(const QSize& size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// Builds a label such as `- (QPushButton "OK")`: the object name or "-", the class name, and any
// label, button or current combo text, cut to 40 characters plus an ellipsis.
QString Name(const QWidget& widget) {
  const QString name = widget.objectName().isEmpty() ? QStringLiteral("-") : widget.objectName();
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
  if (const auto* box = qobject_cast<const QComboBox*>(&widget)) text = box->currentText();
  const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
  return QStringLiteral("%1 (%2%3)")
      .arg(name, QString::fromLatin1(widget.metaObject()->className()),
           shown.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(shown));
}

// The size the widget's content needs, as far as Qt can tell.
QSize Needed(const QWidget& widget) {
  // Each dimension takes the larger of the size hint's least size and the set minimum.
  QSize needed = widget.minimumSizeHint().expandedTo(widget.minimumSize());
  const bool wholeText = qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
                         qobject_cast<const QComboBox*>(&widget) != nullptr;
  const auto* label = qobject_cast<const QLabel*>(&widget);
  // An empty label that does not wrap is held only to its least size, not its size hint.
  if (wholeText || (label != nullptr && !label->wordWrap() && !label->text().isEmpty())) {
    needed = needed.expandedTo(widget.sizeHint());
  }
  if (label != nullptr && label->wordWrap()) {
    // A wrapping label's height is checked at its current width, since the lines it wraps into
    // depend on that width.
    needed.setHeight(std::max(needed.height(), label->heightForWidth(label->width())));
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const QMargins margins = edit->textMargins();
    // Text advance plus the frame on both sides, the text margins and 4 more pixels: 100 px of
    // text, a 2 px frame and no margins need 108.
    needed.setWidth(std::max(needed.width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * frame +
                                                 margins.left() + margins.right() + 4));
  }
  // Capped by maximumSize, so a widget held smaller on purpose is not reported.
  return needed.boundedTo(widget.maximumSize());
}

}  // namespace

QStringList CrampedWidgets(const QWidget& window) {
  QStringList cramped;
  // findChildren searches the whole tree, and a widget hidden within the window is skipped.
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window)) continue;
    const QSize needed = Needed(*widget);
    // Short in either width or height is enough to report.
    if (widget->width() < needed.width() || widget->height() < needed.height()) {
      cramped << QStringLiteral("%1 is %2, needs %3").arg(Name(*widget), SizeText(widget->size()), SizeText(needed));
    }
    // The content width is reported as 0 when the area holds no widget.
    if (const auto* area = qobject_cast<const QScrollArea*>(widget); area != nullptr && area->horizontalScrollBar()->isVisible()) {
      cramped << QStringLiteral("%1 scrolls sideways: its content is %2 wide in %3")
                     .arg(Name(*widget))
                     .arg(area->widget() != nullptr ? area->widget()->width() : 0)
                     .arg(area->viewport()->width());
    }
  }
  return cramped;
}
