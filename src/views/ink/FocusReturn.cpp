#include "views/ink/FocusReturn.h"

#include "views/ink/ReadingOrder.h"
#include "views/ink/UserKey.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The control at or around `widget` that can hold the keyboard: itself or
// the nearest widget holding it that Tab reaches, within its window.
QWidget *controlAt(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// What the user last did, and the frames open or opened, with their openers.
class Watch : public QObject
{
public:
    using QObject::QObject;

    // The widget the last press was first given to, and its time stamp.
    QPointer<QWidget> pressed;
    quint64 pressedAt = 0;
    // Whether a key came after that press.
    bool keyLast = false;
    QHash<const QObject *, FocusReturn> frames;
    // Where the keyboard was when each menu showed.
    QHash<const QObject *, QPointer<QWidget>> focusBeforeMenu;

    // The opener of the frame `widget` stands in, if it stands in one.
    const FocusReturn *frameAround(const QWidget *widget) const
    {
        for (const QWidget *w = widget; w; w = w->parentWidget()) {
            const auto found = frames.constFind(w);
            if (found != frames.constEnd())
                return &*found;
        }
        return nullptr;
    }

    void add(QObject *frame, const FocusReturn &opener)
    {
        if (!frames.contains(frame))
            connect(frame, &QObject::destroyed, this, [this](QObject *gone) {
                frames.remove(gone);
                focusBeforeMenu.remove(gone);
            });
        frames.insert(frame, opener);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched->isWidgetType() && UserKey::isUsers(watched, event)) {
                auto *widget = static_cast<QWidget *>(watched);
                const quint64 at = static_cast<QMouseEvent *>(event)->timestamp();
                // The same press handed on to the widgets around the one
                // it was given to is not another.
                if (!(at == pressedAt && pressed && widget->isAncestorOf(pressed))) {
                    pressed = widget;
                    pressedAt = at;
                    keyLast = false;
                }
            }
            break;
        case QEvent::KeyPress:
            if (UserKey::isUsers(watched, event))
                keyLast = true;
            break;
        case QEvent::Show:
            if (auto *menu = qobject_cast<QMenu *>(watched))
                menuShown(menu);
            break;
        case QEvent::Hide:
            if (auto *menu = qobject_cast<QMenu *>(watched))
                menuHidden(menu);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A menu shown: what opened it, and where the keyboard was.
    void menuShown(QMenu *menu)
    {
        QWidget *parent = menu->parentWidget();
        QWidget *window = parent ? parent->window() : nullptr;
        if (!window)
            return;
        // A submenu goes back with the menu it came from.
        const FocusReturn *parentMenu = qobject_cast<QMenu *>(parent) ? frameAround(parent) : nullptr;
        const FocusReturn opener = parentMenu ? *parentMenu : FocusReturn::opener(window, controlAt(parent));
        add(menu, opener);
        focusBeforeMenu.insert(menu, QApplication::focusWidget());
    }

    // A menu closed: unless what was chosen put the keyboard somewhere
    // else (or opened another frame), the keyboard goes back to its opener
    // once the choice has run.
    void menuHidden(QMenu *menu)
    {
        const auto found = frames.constFind(menu);
        if (found == frames.constEnd())
            return;
        const QPointer<QWidget> before = focusBeforeMenu.value(menu);
        QTimer::singleShot(0, this, [opener = *found, before] {
            if (QApplication::activePopupWidget())
                return;
            QWidget *now = QApplication::focusWidget();
            if (now && now != before && now->isVisible())
                return;
            opener.giveBack();
        });
    }
};

Watch *watch()
{
    static QPointer<Watch> installed;
    if (!installed && qApp) {
        installed = new Watch(qApp);
        qApp->installEventFilter(installed);
    }
    return installed;
}

} // namespace

FocusReturn::FocusReturn(QWidget *control)
    : m_control(control)
{
    if (!control)
        return;
    m_window = control->window();
    m_name = control->objectName();
    m_accessibleName = control->accessibleName();
    m_at = control->mapTo(m_window, control->rect().center());
}

void FocusReturn::install()
{
    watch();
}

FocusReturn FocusReturn::opener(QWidget *window, QWidget *fallback)
{
    Watch *w = watch();
    if (!w || !window)
        return FocusReturn(fallback);
    // A press: on a control of the window, or of a panel that stays open
    // under what opens (a picker opened from a panel goes back to the
    // panel); in a frame that has closed (a menu whose entry was chosen), or
    // that never takes the keyboard (a panel shown aside), on that frame's
    // opener.
    if (!w->keyLast && w->pressed) {
        const QWidget *pressedIn = w->pressed->window();
        const bool keeps = pressedIn->isVisible() && pressedIn->windowType() != Qt::ToolTip;
        if (pressedIn == window || keeps) {
            if (QWidget *control = controlAt(w->pressed))
                return FocusReturn(control);
        } else if (const FocusReturn *frame = w->frameAround(w->pressed)) {
            return *frame;
        }
    }
    // A key: on the control that holds the keyboard, in the window or in a
    // panel opened from it.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() != window) {
        if (focus->window()->isVisible())
            return FocusReturn(focus);
        if (const FocusReturn *frame = w->frameAround(focus))
            return *frame;
    }
    if (QWidget *own = window->focusWidget())
        return FocusReturn(own);
    return FocusReturn(fallback);
}

void FocusReturn::remember(QWidget *frame, const FocusReturn &opener)
{
    Watch *w = watch();
    if (!w || !frame)
        return;
    w->add(frame, opener);
}

bool FocusReturn::lastInputIn(const QWidget *page)
{
    if (!page)
        return false;
    const FocusReturn last = opener(page->window());
    return last.m_control && page->isAncestorOf(last.m_control);
}

QWidget *FocusReturn::control(Way way) const
{
    if (m_control && m_control->isVisible() && m_control->isEnabled() && m_control->window() == m_window)
        return m_control;
    if (way == Way::itself || !m_window || m_name.isEmpty())
        return nullptr;
    QWidget *best = nullptr;
    int bestDistance = 0;
    for (QWidget *w : m_window->findChildren<QWidget *>(m_name)) {
        if (w == m_control || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus
            || w->accessibleName() != m_accessibleName)
            continue;
        const int distance = (w->mapTo(m_window, w->rect().center()) - m_at).manhattanLength();
        if (!best || distance < bestDistance) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

bool FocusReturn::giveBack(Way way) const
{
    QWidget *target = control(way);
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    ReadingOrder::scrollIntoView(target);
    return true;
}
