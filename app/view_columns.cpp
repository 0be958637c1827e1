// The parts' columns: arranged for a width, then each column's spare height given to the parts
// that stretch (the charts), or its lack taken from every part down to its least height.
#include "app/view_columns.h"

#include "app/view_parts.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

PartColumns::PartColumns(QWidget* parent, int mostColumns, int readableWidth)
    : QLayout(parent), mostColumns_(std::max(1, mostColumns)), readableWidth_(readableWidth) {}

PartColumns::~PartColumns() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void PartColumns::addItem(QLayoutItem* item) { items_.append(item); }
int PartColumns::count() const { return static_cast<int>(items_.size()); }
QLayoutItem* PartColumns::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }
QLayoutItem* PartColumns::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}
Qt::Orientations PartColumns::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }
bool PartColumns::hasHeightForWidth() const { return true; }

int PartColumns::Spacing() const {
  if (spacing() >= 0) return spacing();
  const QWidget* parent = parentWidget();
  const int styled = parent != nullptr ? parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) : -1;
  return styled >= 0 ? styled : 6;
}

int PartColumns::LeastColumnWidth() const {
  int least = 0;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) least = std::max(least, item->minimumSize().width());
  }
  return least;
}

int PartColumns::ColumnWidth(int width, int columns) const {
  const QMargins margins = contentsMargins();
  const int inner = width - margins.left() - margins.right();
  return std::max(0, (inner - (columns - 1) * Spacing()) / columns);
}

int PartColumns::ColumnsFor(int width) const {
  int parts = 0;
  for (const QLayoutItem* item : items_) parts += item->isEmpty() ? 0 : 1;
  const int wanted = std::max(readableWidth_, LeastColumnWidth());
  for (int columns = std::min(mostColumns_, parts); columns > 1; --columns) {
    if (ColumnWidth(width, columns) >= wanted) return columns;
  }
  return 1;
}

int PartColumns::PreferredHeight(int item, int columnWidth) const {
  const QLayoutItem* part = items_[item];
  const int preferred = part->hasHeightForWidth() ? part->heightForWidth(columnWidth) : part->sizeHint().height();
  return std::max(preferred, part->minimumSize().height());
}

int PartColumns::LeastHeight(int item, int columnWidth) const {
  if (const auto* part = dynamic_cast<const ViewPart*>(items_[item]->widget())) {
    return std::max(part->LeastHeightForWidth(columnWidth), part->minimumSize().height());
  }
  return PreferredHeight(item, columnWidth);
}

// Newspaper columns: the parts in order, top to bottom and then on in the next column, split where
// the tallest column at the parts' preferred heights is lowest (the first such split: earlier
// columns take more).
std::vector<PartColumns::Column> PartColumns::Arrange(int width) const {
  const int columnWidth = ColumnWidth(width, ColumnsFor(width));
  std::vector<int> shown, preferred, least;
  for (int i = 0; i < items_.size(); ++i) {
    if (items_[i]->isEmpty()) continue;
    shown.push_back(i);
    preferred.push_back(PreferredHeight(i, columnWidth));
    least.push_back(LeastHeight(i, columnWidth));
  }
  const int columns = std::min<int>(ColumnsFor(width), std::max<std::size_t>(1, shown.size()));
  const auto height = [this](const std::vector<int>& heights, std::size_t first, std::size_t end) {
    int sum = 0;  // parts first .. end-1 in one column
    for (std::size_t k = first; k < end; ++k) sum += (k > first ? Spacing() : 0) + heights[k];
    return sum;
  };
  // starts[c]: the first part of column c. Tried in order, keeping the first of the lowest.
  std::vector<std::size_t> starts(static_cast<std::size_t>(columns)), best;
  int lowest = 0;
  const auto tryFrom = [&](auto&& self, std::size_t column) -> void {
    if (column == starts.size()) {
      int tallest = 0;
      for (std::size_t c = 0; c < starts.size(); ++c) {
        tallest = std::max(tallest, height(preferred, starts[c], c + 1 < starts.size() ? starts[c + 1] : shown.size()));
      }
      if (best.empty() || tallest < lowest) {
        best = starts;
        lowest = tallest;
      }
      return;
    }
    // Each column after the first starts after the previous one's first part and leaves a part
    // for every column after it.
    for (std::size_t first = starts[column - 1] + 1; first + (starts.size() - column) <= shown.size(); ++first) {
      starts[column] = first;
      self(self, column + 1);
    }
  };
  starts[0] = 0;
  if (starts.size() == 1) {
    best = starts;
  } else {
    tryFrom(tryFrom, 1);
  }
  std::vector<Column> arranged(best.size());
  for (std::size_t c = 0; c < best.size(); ++c) {
    const std::size_t end = c + 1 < best.size() ? best[c + 1] : shown.size();
    for (std::size_t k = best[c]; k < end; ++k) {
      arranged[c].items.push_back(shown[k]);
      arranged[c].preferred.push_back(preferred[k]);
      arranged[c].least.push_back(least[k]);
    }
    arranged[c].preferredHeight = height(preferred, best[c], end);
    arranged[c].leastHeight = height(least, best[c], end);
  }
  return arranged;
}

// Side by side, the columns are to be seen at once: their charts give way down to their least
// heights before the view scrolls. One column is read by scrolling: its charts keep the heights
// that read well.
int PartColumns::heightForWidth(int width) const {
  const std::vector<Column> columns = Arrange(width);
  int tallest = 0;
  for (const Column& column : columns) {
    tallest = std::max(tallest, columns.size() > 1 ? column.leastHeight : column.preferredHeight);
  }
  const QMargins margins = contentsMargins();
  return tallest + margins.top() + margins.bottom();
}

QSize PartColumns::minimumSize() const {
  int tallest = 0;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) tallest = std::max(tallest, item->minimumSize().height());
  }
  const QMargins margins = contentsMargins();
  return QSize(LeastColumnWidth() + margins.left() + margins.right(), tallest + margins.top() + margins.bottom());
}

QSize PartColumns::SizeFor(int columns) const {
  int parts = 0;
  for (const QLayoutItem* item : items_) parts += item->isEmpty() ? 0 : 1;
  columns = std::clamp(columns, 1, std::max(1, std::min(mostColumns_, parts)));
  const QMargins margins = contentsMargins();
  const int width = columns * std::max(readableWidth_, LeastColumnWidth()) + (columns - 1) * Spacing() +
                    margins.left() + margins.right();
  return QSize(width, PreferredHeightFor(width));
}

int PartColumns::PreferredHeightFor(int width) const {
  int tallest = 0;
  for (const Column& column : Arrange(width)) tallest = std::max(tallest, column.preferredHeight);
  const QMargins margins = contentsMargins();
  return tallest + margins.top() + margins.bottom();
}

QSize PartColumns::sizeHint() const { return SizeFor(mostColumns_); }

void PartColumns::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inner = rect.marginsRemoved(contentsMargins());
  const std::vector<Column> columns = Arrange(rect.width());
  const int columnWidth = ColumnWidth(rect.width(), static_cast<int>(columns.size()));
  int x = inner.left();
  for (const Column& column : columns) {
    std::vector<int> heights = columns.size() > 1 ? column.least : column.preferred;
    const int spare = inner.height() - (columns.size() > 1 ? column.leastHeight : column.preferredHeight);
    int stretches = 0, give = 0;
    for (std::size_t k = 0; k < column.items.size(); ++k) {
      const QWidget* part = items_[column.items[k]]->widget();
      stretches += part != nullptr ? part->sizePolicy().verticalStretch() : 0;
      give += heights[k] - items_[column.items[k]]->minimumSize().height();
    }
    for (std::size_t k = 0; k < column.items.size(); ++k) {
      const QLayoutItem* part = items_[column.items[k]];
      if (spare >= 0 && stretches > 0) {  // the spare height to the charts
        heights[k] += spare * (part->widget() != nullptr ? part->widget()->sizePolicy().verticalStretch() : 0) / stretches;
      } else if (spare < 0 && give > 0) {  // too little room: each part gives in proportion to what it can
        const int can = heights[k] - part->minimumSize().height();
        heights[k] -= static_cast<int>(static_cast<long long>(std::min(-spare, give)) * can / give);
      }
    }
    int y = inner.top();
    for (std::size_t k = 0; k < column.items.size(); ++k) {
      items_[column.items[k]]->setGeometry(QRect(x, y, columnWidth, heights[k]));
      y += heights[k] + Spacing();
    }
    x += columnWidth + Spacing();
  }
}
