#pragma once

#include <QPoint>
#include <functional>

class QWidget;

// A user's hand on the mouse, as the desktop hands its events over to the
// program's windows: the pointer goes in steps as a hand moves it, and
// presses and releases where it stands, with event times that grow as the
// test's clock moves, so that what a press acts on is weighed as a user's.
// Each event goes where the desktop sends it: to the open popup, which
// holds the pointer, else to the window under the pointer.
class Hand
{
public:
    // `wait(ms)` lets ms pass: it moves the test's clock on by as much and
    // lets events run.
    explicit Hand(std::function<void(int ms)> wait);
    // Leaves QTest's next events well after these.
    ~Hand();
    Hand(const Hand &) = delete;
    Hand &operator=(const Hand &) = delete;

    // Lets `ms` pass with the hand still.
    void wait(int ms);
    // Moves the pointer to `global` over about `ms`, a step every 16 ms.
    void moveTo(const QPoint &global, int ms = 120);
    // Presses where the pointer stands and lets go `hold` ms later.
    void click(int hold = 50);
    // Moves the pointer to `global`, then clicks there.
    void clickAt(const QPoint &global);
    // Where the pointer stands.
    QPoint place() const { return m_place; }

    static QPoint middle(const QWidget *widget);

private:
    void send(int type, const QPoint &global, bool down);

    std::function<void(int)> m_wait;
    unsigned long m_time = 0;
    QPoint m_place;
};
