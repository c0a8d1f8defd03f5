#pragma once

#include "views/ink/Popover.h"

#include <optional>

class TextBlock;

// The ground of a task row's popovers (note, due day, placement): their
// content stands on the same padding, under a heading of one look.
class TodoPopover : public Popover
{
    Q_OBJECT
public:
    // The padding around the content at scale 1.
    static constexpr double kPadding = 14;

protected:
    TodoPopover(QWidget *anchor, const QString &objectName);

    // The content with the padding around it; width (at scale 1) fixes
    // the padded box's width.
    static QWidget *padded(QWidget *content, std::optional<double> width);
    // A popover's heading in soft ink.
    static TextBlock *heading(const QString &text);
};
