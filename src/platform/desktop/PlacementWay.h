#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

// Where a desktop that places windows itself (a Wayland compositor) has put
// the program's windows: each one's frame (its decorations included) and
// its own rectangle within it, and the area windows are placed on (the
// screen less its panels), all in the desktop's coordinates.
struct DesktopWindow
{
    QString title;
    QRect frame;
    QRect inner;
    bool minimized = false;
};

struct DesktopFrames
{
    QList<DesktopWindow> windows;
    QRect area;
};

// A desktop's own way of telling where the program's windows stand and of
// moving one of them, where the program may not move its windows itself
// (Wayland): KWin's scripting. Windows are named by their titles among this
// process's windows.
class PlacementWay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAvailable() const = 0;
    // Asks where this process's windows stand and on which area the one
    // titled `title` is placed; `done` is called with the answer, once, or
    // never where the desktop does not answer.
    virtual void ask(const QString &title, std::function<void(const DesktopFrames &)> done) = 0;
    // Gives the window titled `title` the frame `frame`.
    virtual void place(const QString &title, const QRect &frame) = 0;
};
