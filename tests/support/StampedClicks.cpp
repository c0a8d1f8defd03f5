/*
 * Sends left clicks straight into Qt's window handling with timestamps it sets itself. Its own
 * clock, m_time, starts 10 s past QTest's last mouse timestamp. The destructor hands QTest a time
 * 10 s past that clock, so neither clock ever stamps an event earlier than the other's.
 */
#include "support/StampedClicks.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

StampedClicks::StampedClicks()
{
    restart();
}

StampedClicks::~StampedClicks()
{
    QTest::lastMouseTimestamp = int(m_time) + 10000;
}

void StampedClicks::restart()
{
    m_time = QTest::lastMouseTimestamp + 10000;
}

void StampedClicks::click(const QPoint &global, int after, const std::function<void()> &between)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool press = type == QEvent::MouseButtonPress;
        // A press moves the clock by `after` and a release by 40 ms. For example, click(p, 100,
        // {}) from 10000 stamps the press 10100 and the release 10140.
        m_time += press ? after : 40;
        // The popup is looked up again for the release, because the press may have opened or
        // closed one.
        QWidget *target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::topLevelAt(global);
        if (!target) {
            ADD_FAILURE() << "no window under " << global.x() << "," << global.y();
            return;
        }
        qt_handleMouseEvent(target->windowHandle(), target->mapFromGlobal(global), global,
                            press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type, Qt::NoModifier, m_time);
        if (between)
            between();
    }
}

QPoint StampedClicks::middle(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}
