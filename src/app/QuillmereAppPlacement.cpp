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
    if (inner.size() != window->size() && window->minimumSize() == window->maximumSize())
        window->setFixedSize(inner.size());
    window->setGeometry(inner);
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

void QuillmereApp::placeBesideMain(PaperWindow *window)
{
    QScreen *screen = m_main->isVisible() ? m_main->screen() : window->screen();
    if (!screen)
        return;
    // The frame the window will have: its size and the main window's
    // decorations (the same window manager draws both).
    const QMargins frame = decorations();
    const QSize around(frame.left() + frame.right(), frame.top() + frame.bottom());
    // No larger than the screen has room for (the page scrolls).
    const QRect available = screen->availableGeometry();
    const QSize room = roomOn(screen);
    giveWay(window, room);
    QSize size = wantedSize(window).boundedTo(room);
    // Where the compositor places windows, the size is all (its own way of
    // placing them, where it has one, places the window once on screen).
    if (!placesWindows() || (m_placementWay && m_placementWay->isAvailable())) {
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(size);
        else
            window->resize(size);
        return;
    }
    WindowPlacement::Opening opening;
    opening.main = m_main->isVisible() ? m_main->frameGeometry() : m_main->geometry().marginsAdded(frame);
    opening.mainInSight = m_main->isVisible() && !m_main->isMinimized();
    for (const QPointer<PaperWindow> &other : {m_history, m_glossary, m_settings})
        if (other && other != window && other->isVisible() && !other->isMinimized())
            opening.others.append(other->frameGeometry());
    opening.available = available;
    opening.wanted = size + around;
    // Narrower where that lets it stand beside the main window, or in a
    // free strip rather than over another window.
    opening.leastWidth = leastWidth(window) + around.width();
    opening.titleBar = frame.top();
    setFrame(window, WindowPlacement::open(opening), frame);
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

void QuillmereApp::placeThroughDesktop(PaperWindow *window)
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
    m_placementWay->ask(inSight, [self, placed](const DesktopFrames &frames) {
        if (self && placed && placed->isVisible())
            self->placeAmong(placed, frames);
    });
}

void QuillmereApp::placeAmong(PaperWindow *window, const DesktopFrames &frames)
{
    // The desktop's windows are known by the program's windows they are.
    const auto of = [&frames](const QWidget *w) {
        const QWindow *handle = w ? w->windowHandle() : nullptr;
        return std::find_if(frames.windows.begin(), frames.windows.end(),
                            [handle](const DesktopWindow &d) { return handle && d.window == handle; });
    };
    const auto placed = of(window);
    if (placed == frames.windows.end() || !frames.area.isValid())
        return;
    const QRect &frame = placed->frame;
    const QRect &inner = placed->inner.isValid() ? placed->inner : frame;
    const QSize around = frame.size() - inner.size();
    WindowPlacement::Opening opening;
    opening.available = frames.area;
    const auto main = of(m_main);
    opening.mainInSight = main != frames.windows.end() && !main->minimized;
    // A main window closed stands where it would open.
    opening.main = main != frames.windows.end() ? main->frame
                                                : WindowPlacement::centred(RootView::kIdealSize + around, frames.area);
    for (auto other = frames.windows.begin(); other != frames.windows.end(); ++other)
        if (other != placed && other != main && !other->minimized)
            opening.others.append(other->frame);
    opening.wanted = frame.size().boundedTo(frames.area.size());
    opening.leastWidth = leastWidth(window) + around.width();
    opening.titleBar = inner.top() - frame.top();
    const QRect there = WindowPlacement::open(opening);
    if (there != frame)
        m_placementWay->place(window->windowHandle(), there);
}
