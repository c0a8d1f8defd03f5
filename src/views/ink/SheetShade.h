#pragma once

#include "views/ink/PaintCache.h"

#include <QWidget>

// The shaded page behind an open sheet: it covers its whole window, above
// everything else in it, veils what it covers lightly, casts the sheet's
// soft shadow on it, and takes every press, click and turn of the wheel,
// so the page behind the sheet takes no input. The sheet (SheetDialog) is
// its child.
class SheetShade : public QWidget
{
    Q_OBJECT
public:
    explicit SheetShade(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    PaintCache m_shadow;
};
