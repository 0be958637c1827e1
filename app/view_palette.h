// The learning view's colours, each defined once: the charts draw with them, and the words that
// name a colour (the legends in rich text) take their hex from here, made readable on the window.
#pragma once

#include <QColor>
#include <QString>

namespace ViewColours {

inline const QColor Network{Qt::magenta};  // the bats' colours on the playfield
inline const QColor Opponent{Qt::cyan};
inline const QColor OwnPlay{255, 170, 255};  // the network's play without exploring: its magenta, lighter
inline const QColor Background{Qt::black};   // behind every chart
inline const QColor Grid{70, 70, 70};
inline const QColor AxisText{190, 190, 190};
inline const QColor PositiveWeight{235, 95, 60};
inline const QColor NegativeWeight{70, 140, 255};
inline const QColor DecisionUp{40, 100, 255};  // the network's output 0, 0.5 and 1
inline const QColor DecisionStay{55, 55, 55};
inline const QColor DecisionDown{240, 60, 40};
inline const QColor CoachDown{Qt::white};  // the coach's lines over the decision picture
inline const QColor CoachUp{255, 200, 0};
inline const QColor Warning{200, 30, 30};    // words that say why a value was refused
inline const QColor Archive{200, 200, 200};  // the network's agreement with its archive
inline const QColor Error{255, 170, 0};      // the learning steps' mean squared error
inline const QColor TakenOver{80, 220, 80};  // the share of the network's play the person took over

}  // namespace ViewColours

// The colour for words written in `colour` on the window's background: the colour itself where it
// stands out enough there (a contrast of at least 3:1), else the same hue darkened (on a light
// background) or lightened (on a dark one) until it does.
QColor ReadableColour(const QColor& colour, const QColor& background);

// Rich text: the words in the colour, readable on the application's window background.
QString ColouredWords(const QColor& colour, const QString& words);
// Rich text for a legend's entry: a square of the colour itself, then the words in it as
// ColouredWords writes them, the square never parted from the first word.
QString LegendWords(const QColor& colour, const QString& words);
