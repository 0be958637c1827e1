// Whether a window's layout gives every control the room its content needs: the check behind the
// learning view's tests, and the report the view writes for the end-to-end test (ZELK_LAYOUT_REPORT).
#pragma once

#include <QStringList>

class QWidget;

// The visible widgets of `window` that are smaller than their content, one line each naming the
// widget, its size and what it needs; empty when every one has its room. A widget needs at least
// its least size (minimumSize, minimumSizeHint); a button, a combo box or a label that does not
// wrap its text also its size hint (its whole text); a label that wraps the height it asks for at
// its width; a line edit the width of its text. A scroll area
// that can scroll sideways counts too: part of every line would be out of sight.
QStringList CrampedWidgets(const QWidget& window);
