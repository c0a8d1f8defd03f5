#pragma once

#include <QAbstractButton>

// The name and facts line of a task row: the whole rectangle is one button
// that opens the action panel. Tab reaches it; a click leaves the focus
// where it is (a rename field keeps it).
class TodoNameArea : public QAbstractButton
{
public:
    // The height at scale 1.
    static constexpr double kHeight = 44;

    TodoNameArea();
    QSize sizeHint() const override { return QSize(100, height()); }
    QSize minimumSizeHint() const override { return QSize(20, height()); }
    // The focus came from the keyboard (or the program moved it while the
    // keyboard is in use), so the ring shows.
    bool showsFocusRing() const { return m_keyboard && hasFocus(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_keyboard = false;
};
