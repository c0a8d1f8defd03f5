/*
 * Gives a task row's popovers one frame: the object name set at construction, content wrapped in
 * kPadding margins scaled by Kiv::scale() with an optional scaled fixed width, and a tracked
 * 12-point heading in soft ink.
 */
#include "views/tasks/TodoPopover.h"

#include "core/Kiv.h"
#include "views/ink/TextBlock.h"

#include <QVBoxLayout>
#include <cmath>

TodoPopover::TodoPopover(QWidget *anchor, const QString &objectName)
    : Popover(anchor)
{
    setObjectName(objectName);
}

QWidget *TodoPopover::padded(QWidget *content, std::optional<double> width)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    // At scale 1.5 the margin is round(14 × 1.5) = 21 on each side.
    const int p = int(std::round(kPadding * Kiv::scale()));
    layout->setContentsMargins(p, p, p, p);
    layout->addWidget(content);
    if (width)
        box->setFixedWidth(int(std::round(*width * Kiv::scale())));
    return box;
}

TextBlock *TodoPopover::heading(const QString &text)
{
    return TextBlock::label(text, Kiv::tracked(Kiv::font(12), 2.0, 0.24), {Kiv::Colour::inkSoft});
}
