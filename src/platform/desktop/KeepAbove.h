#pragma once

#include <QHash>
#include <QObject>

class QWindow;

// Keeps a window above the other programs' windows, as the desktop allows,
// without making its native window anew (its id, contents, focus and caret
// stay).
//
// The wanted state is remembered for each window and given to it again each
// time it is shown: a desktop forgets it when a window is hidden. This class
// is also the way of a desktop that offers none (most Wayland compositors
// give clients no request for it): isAvailable() is false and nothing is
// done; the wish is still remembered, so that nothing is lost.
class KeepAbove : public QObject
{
    Q_OBJECT
public:
    explicit KeepAbove(QObject *parent = nullptr);
    ~KeepAbove() override;

    // Whether this desktop lets the program keep a window above the others.
    virtual bool isAvailable() const { return false; }

    // Keeps the window above the others, or lets it go: at once when it is
    // shown, else when it is next shown, and again at each later showing.
    // Asking for what was last asked does nothing.
    void setAbove(QWindow *window, bool above);
    // What was last asked for the window (false when nothing was).
    bool isAbove(QWindow *window) const { return m_wanted.value(window, false); }

    // The way of the desktop the program runs on: the window manager's
    // state on X11, KWin's own on Wayland under KDE, else none.
    static KeepAbove *forThisDesktop(QObject *parent = nullptr);

signals:
    // isAvailable() changed (a way taken to be there turned out not to be).
    void availabilityChanged();

protected:
    // The window is about to be shown (its native window exists, unmapped).
    virtual void applyBeforeShowing(QWindow *window, bool above);
    // The wish changed while the window is shown.
    virtual void applyShown(QWindow *window, bool above);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QWindow *, bool> m_wanted;
};
