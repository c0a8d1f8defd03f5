#pragma once

#include "views/ink/Tone.h"

#include <QFont>
#include <QString>

class InkButton;
class QBoxLayout;
class QWidget;
class SweepLine;

// The small pieces every page of the sweep is made of: centred texts,
// centred wrapped texts with side margins, plain text buttons and the
// outlined choices of the review.
namespace SweepParts {

// The sides of wrapped texts and of the field (points), never less than
// the page's margin.
constexpr int kSide = 32;
int side();

// One centred text of up to four lines, added to the column with `top`
// points above it, within the page's margins: it wraps at its words, and a
// word wider than the page is drawn smaller.
SweepLine *line(QBoxLayout *column, const QString &text, const QFont &font, Tone tone, int top);
// A wrapped text with centred lines, 32 points in from both sides.
SweepLine *block(QBoxLayout *column, const QString &text, const QFont &font, Tone tone, int top);
// A plain text button, centred.
InkButton *button(QBoxLayout *column, const QString &label, const QFont &font, Tone tone, int top);
// A capsule outlined in the tint at half strength, label serif 14, padded
// 22 × 10; the whole capsule is the hit area.
InkButton *choice(const QString &label, Tone tint, QWidget *parent);
// Space above the next row.
void gap(QBoxLayout *column, int points);
// The column of a page's actions (its buttons and what goes with them),
// which the screen keeps in view below the page: a widget of `owner`
// stacked with no spacing; add its rows to the column returned.
QBoxLayout *actions(QWidget *owner, QWidget **widget);

} // namespace SweepParts
