#pragma once

#include <QPoint>
#include <functional>

class QWidget;

// Clicks at points of the screen carrying event times of their own, as a
// desktop stamps them, so that a test sets how far apart two presses are
// (a double click, a slow one) without waiting. Each event goes where the
// desktop sends it: to the open popup, which holds the pointer, else to the
// window under the pointer.
class StampedClicks
{
public:
    // Starts after every mouse event QTest has sent so far.
    StampedClicks();
    // Leaves QTest's next events well after these.
    ~StampedClicks();
    StampedClicks(const StampedClicks &) = delete;
    StampedClicks &operator=(const StampedClicks &) = delete;

    // Starts again after every mouse event QTest has sent so far.
    void restart();
    // Lets `ms` pass before the next press, beyond its own `after`.
    void wait(int ms) { m_time += ms; }
    // A press `after` ms after the last release and its release 40 ms
    // later; `between` runs after each of the two (events, a clock).
    void click(const QPoint &global, int after, const std::function<void()> &between);

    static QPoint middle(const QWidget *widget);

private:
    unsigned long m_time = 0;
};
