/*
 * Small builders shared by the sweep pages. Each adds an optional gap to the given column, then a
 * widget whose parent is the column's parent widget. line sets its sides from the page margin at
 * the current scale, and block uses side(), which is never below kSide. actions makes a separate
 * widget that has no place in its owner's layout, and the caller adds its rows to the column
 * returned.
 */
#include "views/daily/SweepParts.h"

#include "views/daily/SweepFit.h"
#include "views/daily/SweepLine.h"
#include "views/ink/InkButton.h"

#include <QBoxLayout>
#include <algorithm>

namespace SweepParts {

void gap(QBoxLayout *column, int points)
{
    // A zero or negative gap adds nothing.
    if (points > 0)
        column->addSpacing(points);
}

QBoxLayout *actions(QWidget *owner, QWidget **widget)
{
    *widget = new QWidget(owner);
    (*widget)->setObjectName(owner->objectName() + QStringLiteral(".actions"));
    auto *column = new QVBoxLayout(*widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

int side()
{
    // At least 32 points, or the page's margin when that is wider at the current scale.
    return std::max(kSide, SweepFit::margin(Kiv::scale()));
}

SweepLine *line(QBoxLayout *column, const QString &text, const QFont &font, Tone tone, int top)
{
    gap(column, top);
    auto *label = new SweepLine(text, font, tone, SweepFit::margin(Kiv::scale()), column->parentWidget());
    // Four lines at most before SweepLine shrinks the text to fit.
    label->setMaxLines(4);
    column->addWidget(label);
    return label;
}

SweepLine *block(QBoxLayout *column, const QString &text, const QFont &font, Tone tone, int top)
{
    gap(column, top);
    auto *text_ = new SweepLine(text, font, tone, side(), column->parentWidget());
    text_->setAlignment(Qt::AlignHCenter);
    column->addWidget(text_);
    return text_;
}

InkButton *button(QBoxLayout *column, const QString &label, const QFont &font, Tone tone, int top)
{
    gap(column, top);
    InkLook look = InkLook::plain(font, tone, tone);
    look.opacityHover = 0.75;
    auto *b = new InkButton(label, look, column->parentWidget());
    b->setAccessibleName(label);
    // The button keeps its own width, centred in the column.
    column->addWidget(b, 0, Qt::AlignHCenter);
    return b;
}

InkButton *choice(const QString &label, Tone tint, QWidget *parent)
{
    Tone stroke = tint;
    // The outline is drawn at half the tint's opacity and at full tint on hover.
    stroke.opacity *= 0.5;
    Tone strokeHover = tint;
    InkLook look = InkLook::capsule(Kiv::font(14, Kiv::Design::serif), tint, tint, Tone::clear(), Tone::clear(), stroke,
                                    strokeHover);
    look.padding = QMarginsF(22, 10, 22, 10);
    auto *b = new InkButton(label, look, parent);
    b->setAccessibleName(label);
    return b;
}

} // namespace SweepParts
