#pragma once

#include "views/ink/InkButton.h"

// The circle of a task row that marks the task done: grey at rest; moss
// with a check while the pointer is over the row.
class CompletionCircle : public InkButton
{
public:
    // The box around the circle at scale 1, and the room above and below
    // it that does not grow with the scale.
    static constexpr double kBoxWidth = 34;
    static constexpr double kBoxHeight = 26;
    static constexpr int kRoom = 18;

    // The box at the scale in effect.
    static QSize boxSize();

    CompletionCircle();

    void setRowHovered(bool hovered);
    QSize sizeHint() const override { return boxSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    bool m_rowHovered = false;
};
