#pragma once

#include <QObject>

// Where the program learns that the wall clock moved otherwise than by
// running: the machine woke from sleep (a timer does not count while it
// sleeps), the clock was set, or the time zone changed. What waits for a
// time of day reads the clock again when told.
class ClockJumps : public QObject
{
    Q_OBJECT
public:
    explicit ClockJumps(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

signals:
    void jumped();
};
