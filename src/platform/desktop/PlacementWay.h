#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QWindow;

// Where a desktop that places windows itself (a Wayland compositor) has put
// the program's windows: each one's frame (its decorations included), its
// own rectangle within it and the area it is placed on (the screen less its
// panels), all in the desktop's coordinates; the desktop's id for it, and
// the program's window it is where that is known.
struct DesktopWindow
{
    QString id;
    QWindow *window = nullptr;
    QRect frame;
    QRect inner;
    QRect area;
    bool minimized = false;
};

struct DesktopFrames
{
    QList<DesktopWindow> windows;
    // The area the window asked about is placed on.
    QRect area;
};

// A desktop's own way of telling where the program's windows stand and of
// moving one of them, where the program may not move its windows itself
// (Wayland): KWin's scripting.
class PlacementWay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAvailable() const = 0;
    // Asks where this process's windows stand, which of `windows` (the
    // program's windows in sight) each is, and on which area the first of
    // them is placed; `done` is called with the answer, once, or never where
    // the desktop does not answer.
    virtual void ask(const QList<QWindow *> &windows, std::function<void(const DesktopFrames &)> done) = 0;
    // Gives the window the frame `frame`.
    virtual void place(QWindow *window, const QRect &frame) = 0;
};
