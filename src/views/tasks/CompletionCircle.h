#pragma once

#include "views/ink/InkButton.h"

// The circle of a task row that marks the task done: grey at rest; moss
// with a check while the pointer is over the row; filled moss with a paper
// check once the task is done (then a checked button to a screen reader).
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
    void setDone(bool done);
    bool isDone() const { return m_done; }
    QSize sizeHint() const override { return boxSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    // A done circle stays checked: pressing it again undoes nothing.
    void nextCheckState() override { }

private:
    bool m_rowHovered = false;
    bool m_done = false;
};
