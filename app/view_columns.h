// The learning view's layout: its parts in as many columns as the width gives each the room it
// reads well in, in order down one column and on in the next, split so that the columns come out
// as even as they can.
#pragma once

#include <QLayout>
#include <QList>
#include <vector>

class PartColumns : public QLayout {
public:
  // At most `mostColumns` columns, each at least `readableWidth` wide (and as wide as the widest
  // part's least width); one column whatever the width.
  PartColumns(QWidget* parent, int mostColumns, int readableWidth);
  ~PartColumns() override;

  // The number of columns at this width (the layout's own, margins included).
  int ColumnsFor(int width) const;
  // The size with this many columns (at most the layout's most), each as wide as reads well, and
  // the height at a width, with every chart as high as it reads well.
  QSize SizeFor(int columns) const;
  int PreferredHeightFor(int width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override;
  // The height the parts need at this width: side by side, with their charts at their least; in
  // one column, with their charts as high as they read well.
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

private:
  struct Column {
    std::vector<int> items;  // indexes into items_, top to bottom
    std::vector<int> preferred, least;  // each part's heights: reading well, and its charts at their least
    int preferredHeight = 0, leastHeight = 0;  // the parts' heights and the spacing between them
  };
  int LeastColumnWidth() const;
  int ColumnWidth(int width, int columns) const;
  int Spacing() const;
  int PreferredHeight(int item, int columnWidth) const;
  int LeastHeight(int item, int columnWidth) const;
  std::vector<Column> Arrange(int width) const;

  int mostColumns_;
  int readableWidth_;
  QList<QLayoutItem*> items_;
};
