// Where the program's other windows open: placed by the program beside the
// main window (WindowPlacement) where it may place windows, or through the
// desktop's own way (KWin's scripting) once on screen where it may not.
#include "app/QuillmereApp.h"

#include "app/PaperWindow.h"
#include "app/RootView.h"
#include "app/WindowPlacement.h"
#include "platform/desktop/PlacementWay.h"
#include "views/settings/SettingsView.h"

#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

void QuillmereApp::keepOnScreen(QWidget *window)
{
    // A page at a larger text scale may ask for a larger window than it
    // had: grown towards the screen's edge, it is moved back within it.
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QPoint at = WindowPlacement::within(frame.topLeft(), frame.size(), screen->availableGeometry());
    if (at != frame.topLeft())
        window->move(at);
}

void QuillmereApp::fitFramed(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen || !placesWindows())
        return;
    const QRect frame = window->frameGeometry();
    const QRect fitted = WindowPlacement::fitted(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    const QRect inner = window->geometry();
    setFrame(window, fitted,
             QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                      frame.bottom() - inner.bottom()));
}

void QuillmereApp::setFrame(QWidget *window, const QRect &frame, const QMargins &decorations)
{
    // The window's own rectangle within the frame: unlike move(), whose
    // point is the frame's or the window's depending on whether the
    // window has been framed yet, this is the same on every platform.
    const QRect inner = frame.marginsRemoved(decorations);
    sizeTo(window, inner.size());
    window->setGeometry(inner);
}

void QuillmereApp::sizeTo(QWidget *window, QSize size)
{
    if (size == window->size())
        return;
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

QSize QuillmereApp::roomOn(const QScreen *screen) const
{
    const QMargins frame = decorations();
    const QSize around(frame.left() + frame.right(), frame.top() + frame.bottom());
    return (screen->availableGeometry().size() - around).expandedTo(QSize(1, 1));
}

void QuillmereApp::giveWay(PaperWindow *window, const QSize &room)
{
    // A page that asks for more than the screen has room for (the glossary's
    // least height at the largest text on a laptop's screen) gives way to
    // it and scrolls, rather than put the window's edge and its resize
    // corner out of reach.
    QWidget *page = window->content();
    const QSize least = page->minimumSize();
    if (least.boundedTo(room) == least)
        return;
    page->setMinimumSize(least.boundedTo(room));
    if (QLayout *layout = window->layout())
        layout->activate();
}

QuillmereApp::Placing QuillmereApp::placing() const
{
    if (m_placementWay && m_placementWay->isAvailable())
        return Placing::throughDesktop;
    return placesWindows() ? Placing::byProgram : Placing::byDesktop;
}

void QuillmereApp::placeBesideMain(PaperWindow *window)
{
    QScreen *screen = m_main->isVisible() ? m_main->screen() : window->screen();
    if (!screen)
        return;
    // The frame the window will have: its size and the main window's
    // decorations (the same window manager draws both).
    QMargins frame = decorations();
    if (placing() == Placing::throughDesktop && m_desktopFrames)
        if (const std::optional<QMargins> told = desktopDecorations(*m_desktopFrames))
            frame = *told;
    const QSize around(frame.left() + frame.right(), frame.top() + frame.bottom());
    // No larger than the screen has room for (the page scrolls).
    const QRect available = screen->availableGeometry();
    const QSize room = roomOn(screen);
    giveWay(window, room);
    const QSize size = wantedSize(window).boundedTo(room);
    const bool mainInSight = m_main->isVisible() && !m_main->isMinimized();
    WindowPlacement::Opening opening;
    switch (placing()) {
    case Placing::byProgram:
        opening.main = m_main->isVisible() ? m_main->frameGeometry() : m_main->geometry().marginsAdded(frame);
        opening.mainInSight = mainInSight;
        for (const QPointer<PaperWindow> &other : {m_history, m_glossary, m_settings})
            if (other && other != window && other->isVisible() && !other->isMinimized())
                opening.others.append(other->frameGeometry());
        opening.available = available;
        break;
    case Placing::throughDesktop:
        // Opened at the width it will have where the desktop last told the
        // windows stand; moved there through the desktop once on screen.
        if (!m_desktopFrames) {
            sizeTo(window, size);
            return;
        }
        opening = openingAmong(window, *m_desktopFrames, around, frame.top());
        break;
    case Placing::byDesktop:
        // The desktop tells nothing of where windows stand: the main window
        // is taken to stand where it opened (where GNOME puts a first
        // window, else centred, as the program asked and as compositors put
        // a first window), the others where the program would have put them.
        opening.main = qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"))
                           ? WindowPlacement::tiledFromTheMiddle(m_main->size() + around, available)
                           : WindowPlacement::centred(m_main->size() + around, available);
        opening.mainInSight = mainInSight;
        for (const QPointer<PaperWindow> &other : {m_history, m_glossary, m_settings})
            if (other && other != window && other->isVisible() && !other->isMinimized() && m_presumed.contains(other))
                opening.others.append(m_presumed.value(other));
        opening.available = available;
        break;
    }
    opening.wanted = size + around;
    // Narrower where that lets it stand beside the main window, or in a
    // free strip rather than over another window.
    opening.leastWidth = leastWidth(window) + around.width();
    opening.titleBar = frame.top();
    const QRect there = WindowPlacement::open(opening);
    if (placing() != Placing::byProgram) {
        // The size is the program's: the place the desktop's.
        if (placing() == Placing::byDesktop)
            m_presumed.insert(window, there);
        sizeTo(window, there.size() - around);
        return;
    }
    setFrame(window, there, frame);
    // Fitted again once the desktop has framed it, should its frame be
    // other than reckoned.
    if (!m_fitPending.contains(window))
        m_fitPending.append(window);
}

QSize QuillmereApp::wantedSize(const PaperWindow *window) const
{
    // The settings' frame is fixed, though a placement may have narrowed it
    // when it last opened; the others keep the size the user gave them.
    if (window == m_settings)
        return {SettingsView::kWidth, SettingsView::kHeight};
    return window->size().expandedTo(window->minimumSizeHint());
}

int QuillmereApp::leastWidth(const PaperWindow *window)
{
    // What the page's rows need, wrapped.
    const QWidget *page = window->content();
    return std::max(page->minimumSizeHint().width(), page->minimumWidth());
}

void QuillmereApp::placeThroughDesktop(PaperWindow *window, int round)
{
    if (!m_placementWay || !m_placementWay->isAvailable())
        return;
    QWindow *handle = window->windowHandle();
    // The desktop knows a window once it has drawn its first picture.
    if (handle && !handle->isExposed()) {
        if (!m_exposurePending.contains(window)) {
            m_exposurePending.append(window);
            handle->installEventFilter(this);
        }
        return;
    }
    // The window placed first; the others in sight, so that the desktop's
    // windows are known by the program's they are.
    QList<QWindow *> inSight{handle};
    for (const QWidget *other : {static_cast<QWidget *>(m_main), static_cast<QWidget *>(m_history.data()),
                                 static_cast<QWidget *>(m_glossary.data()), static_cast<QWidget *>(m_settings.data())})
        if (other && other != window && other->isVisible() && other->windowHandle())
            inSight << other->windowHandle();
    QPointer<QuillmereApp> self(this);
    QPointer<PaperWindow> placed(window);
    m_placementWay->ask(inSight, [self, placed, round](const DesktopFrames &frames) {
        if (self && placed && placed->isVisible())
            self->placeAmong(placed, frames, round);
    });
}

std::optional<QMargins> QuillmereApp::desktopDecorations(const DesktopFrames &frames) const
{
    const QWindow *mainHandle = m_main->windowHandle();
    for (const DesktopWindow &each : frames.windows)
        if (mainHandle && each.window == mainHandle && each.inner.isValid())
            return QMargins(each.inner.left() - each.frame.left(), each.inner.top() - each.frame.top(),
                            each.frame.right() - each.inner.right(), each.frame.bottom() - each.inner.bottom());
    return std::nullopt;
}

WindowPlacement::Opening QuillmereApp::openingAmong(const PaperWindow *window, const DesktopFrames &frames,
                                                    QSize around, int titleBar) const
{
    // The desktop's windows are known by the program's windows they are.
    const QWindow *mainHandle = m_main->windowHandle();
    const auto main = std::find_if(frames.windows.begin(), frames.windows.end(), [mainHandle](const DesktopWindow &d) {
        return mainHandle && d.window == mainHandle;
    });
    WindowPlacement::Opening opening;
    opening.available = frames.area;
    opening.mainInSight = main != frames.windows.end() && !main->minimized && m_main->isVisible();
    // A main window closed stands where it would open.
    opening.main = main != frames.windows.end() ? main->frame
                                                : WindowPlacement::centred(RootView::kIdealSize + around, frames.area);
    // The others in sight: a window of the program's since hidden (or
    // gone) is there no more.
    const QWindow *handle = window->windowHandle();
    QList<const QWindow *> hidden;
    for (const PaperWindow *other : {m_history.data(), m_glossary.data(), m_settings.data()})
        if (other && other->windowHandle() && !other->isVisible())
            hidden << other->windowHandle();
    for (auto other = frames.windows.begin(); other != frames.windows.end(); ++other)
        if (other != main && !other->minimized && !(handle && other->window == handle)
            && !hidden.contains(other->window))
            opening.others.append(other->frame);
    opening.wanted = (wantedSize(window) + around).boundedTo(frames.area.size());
    opening.leastWidth = leastWidth(window) + around.width();
    opening.titleBar = titleBar;
    return opening;
}

void QuillmereApp::placeAmong(PaperWindow *window, const DesktopFrames &frames, int round)
{
    QWindow *handle = window->windowHandle();
    const auto placed = std::find_if(frames.windows.begin(), frames.windows.end(),
                                     [handle](const DesktopWindow &d) { return handle && d.window == handle; });
    if (placed == frames.windows.end() || !frames.area.isValid())
        return;
    const QRect &frame = placed->frame;
    const QRect &inner = placed->inner.isValid() ? placed->inner : frame;
    const QMargins decorations(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                               frame.bottom() - inner.bottom());
    const QSize around = frame.size() - inner.size();
    const QRect there = WindowPlacement::open(openingAmong(window, frames, around, decorations.top()));
    // The window's own size first: the desktop keeps a frame within the
    // least and most sizes the window gives (a fixed one stays as it is).
    const bool resized = there.size() != frame.size();
    sizeTo(window, there.size() - around);
    if (there != frame) {
        m_placementWay->place(handle, there);
        // The desktop's answer to the window's first size may still have
        // been on its way and undone the new one: looked at again once both
        // have settled, and placed again where it is not there.
        if (resized && round < kPlacingRounds) {
            QPointer<PaperWindow> placed(window);
            QTimer::singleShot(kSettling, this, [this, placed, round] {
                if (placed && placed->isVisible())
                    placeThroughDesktop(placed, round + 1);
            });
        }
    }
    // Known for the next window to open, this one where it goes.
    m_desktopFrames = frames;
    for (DesktopWindow &each : m_desktopFrames->windows)
        if (each.window == handle)
            each.frame = there;
}
