/*
 * Sends mouse events straight into the platform input path, stamped with the hand's own clock. The
 * clock starts 10 s after QTest's last mouse timestamp, and the destructor puts QTest's timestamp
 * 10 s past it. send() records where the pointer stands, and both moveTo() and click() start from
 * that point.
 */
#include "support/Hand.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

Hand::Hand(std::function<void(int ms)> wait)
    : m_wait(std::move(wait))
    , m_time(QTest::lastMouseTimestamp + 10000)
    , m_place(-1, -1)
{
}

Hand::~Hand()
{
    QTest::lastMouseTimestamp = int(m_time) + 10000;
}

void Hand::wait(int ms)
{
    m_time += ms;
    if (m_wait)
        m_wait(ms);
}

void Hand::send(int type, const QPoint &global, bool down)
{
    QWidget *target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::topLevelAt(global);
    if (!target) {
        ADD_FAILURE() << "no window under " << global.x() << "," << global.y();
        return;
    }
    const auto kind = QEvent::Type(type);
    // This is the button whose state changes; a move changes none.
    const Qt::MouseButton button = kind == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(target->windowHandle(), target->mapFromGlobal(global), global,
                        down ? Qt::LeftButton : Qt::NoButton, button, kind, Qt::NoModifier, int(m_time));
    m_place = global;
}

void Hand::moveTo(const QPoint &global, int ms)
{
    // Before any event, m_place is (-1,-1), so the first move goes to the target in a single step.
    const QPoint from = m_place.x() < 0 ? global : m_place;
    // With the default 120 ms this gives 7 steps of 120/7 = 17 ms each; the last step lands
    // exactly on global.
    const int steps = std::max(1, ms / 16);
    for (int i = 1; i <= steps; ++i) {
        wait(ms / steps);
        send(QEvent::MouseMove, from + (global - from) * i / steps, false);
    }
}

void Hand::click(int hold)
{
    send(QEvent::MouseButtonPress, m_place, true);
    wait(hold);
    send(QEvent::MouseButtonRelease, m_place, false);
}

void Hand::clickAt(const QPoint &global)
{
    moveTo(global);
    click();
}

QPoint Hand::middle(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}
