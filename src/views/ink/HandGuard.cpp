#include "views/ink/HandGuard.h"

#include "platform/time/Clock.h"
#include "views/ink/ControlMeaning.h"
#include "views/ink/GuardMoment.h"
#include "views/ink/UserKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace {

HandGuard *installed = nullptr;

// The event that asks for a look once the change under way is done.
const QEvent::Type kLook = QEvent::Type(QEvent::registerEventType());
// The event that ends the answer to the user's aim.
const QEvent::Type kSettled = QEvent::Type(QEvent::registerEventType());
// How long one piece of work that changes the screen may take: changes
// further apart are timed each on its own.
constexpr qint64 kOneWorkMs = 50;

qint64 now()
{
    return Clock::current().nowMSecs();
}

// The keys that press the focused control.
bool presses(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

bool modifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Whether a focus that came for this reason is the user's own move: Tab
// and the arrows of a group give it with Tab's reasons, a click and a
// shortcut with theirs.
bool movedByUser(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

// The top-level widget of a window of widgets.
QWidget *widgetOf(const QWindow *window)
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops)
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

} // namespace

void HandGuard::install()
{
    if (installed || !qApp)
        return;
    installed = new HandGuard(qApp);
    qApp->installEventFilter(installed);
}

qint64 HandGuard::changeAt() const
{
    return m_lookWaits ? m_changeAt : now();
}

void HandGuard::changed()
{
    const qint64 at = now();
    // What the page does in answer to the user's aim is part of the aim.
    const bool answers = m_answering;
    if (m_lookWaits) {
        m_batchAnswers = m_batchAnswers && answers;
        // A look waits for the work under way; a change well after the one
        // it waits for (the clock moved on meanwhile) is timed anew.
        if (at - m_changeAt > kOneWorkMs)
            m_changeAt = at;
        return;
    }
    m_lookWaits = true;
    m_changeAt = at;
    m_batchAnswers = answers;
    QCoreApplication::postEvent(this, new QEvent(kLook));
}

void HandGuard::customEvent(QEvent *event)
{
    if (event->type() == kLook && m_lookWaits)
        look();
    if (event->type() == kSettled) {
        m_settledPosted = false;
        if (m_lookWaits)
            look();
        m_answering = false;
    }
}

QWidget *HandGuard::topAt(const QPoint &place) const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (!m_pointerTop || m_pointerTop->windowHandle() != m_pointerWindow)
        m_pointerTop = m_pointerWindow ? widgetOf(m_pointerWindow) : nullptr;
    if (m_pointerTop && m_pointerTop->isVisible() && m_pointerTop->frameGeometry().contains(place))
        return m_pointerTop;
    // The window it was over went (rare): ask the desktop.
    return QApplication::topLevelAt(place);
}

void HandGuard::look()
{
    const qint64 at = changeAt();
    m_lookWaits = false;
    if (m_pointer.place()) {
        const QPoint place = m_pointer.place()->toPoint();
        const ControlMeaning::Stood there = ControlMeaning::at(topAt(place), place);
        if (std::exchange(m_batchAnswers, false))
            m_pointer.aim(*m_pointer.place(), there.thing);
        else
            m_pointer.see(there.thing, at);
        m_pointerControl = there.repaints;
    }
    if (const QWidget *focus = QApplication::focusWidget()) {
        const ControlMeaning::Stood there = ControlMeaning::of(focus);
        m_keys.see(there.thing, at);
        m_keyControl = there.repaints;
    }
}

void HandGuard::aimAt(const QPointF &global, bool answered)
{
    const ControlMeaning::Stood there = ControlMeaning::at(topAt(global.toPoint()), global.toPoint());
    m_pointer.aim(global, there.thing);
    m_pointerControl = there.repaints;
    // What the page does in answer to the move (a control it shows on
    // hover) or to the wheel (a page that scrolls) is what the user aimed
    // at, until the work the move set off is done.
    m_answering = answered;
    // The changes a waiting look is for came before the aim, which saw them.
    m_batchAnswers = answered;
    if (answered && !m_settledPosted) {
        m_settledPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kSettled));
    }
}

bool HandGuard::pointerEvent(QWindow *window, QEvent *event)
{
    const auto *e = static_cast<const QSinglePointEvent *>(event);
    const QPointF global = e->globalPosition();
    const int stray = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    switch (event->type()) {
    case QEvent::Enter:
        // A window came under the pointer: one that opened, or the one
        // under a popup that closed. The hand aims by moving; where an
        // enter says the pointer is may be stale.
        m_pointerWindow = window;
        changed();
        return false;
    case QEvent::MouseMove:
        m_pointerWindow = window;
        if (m_pointer.aims(global, stray))
            aimAt(global, true);
        return false;
    case QEvent::Wheel:
        // The page scrolls under the pointer as the user watches.
        m_pointerWindow = window;
        aimAt(global, true);
        return false;
    case QEvent::MouseButtonPress: {
        m_keyMoves = false;
        m_pointerWindow = window;
        // What answered the aim so far was seen; what the press does is
        // not.
        if (m_lookWaits)
            look();
        m_answering = false;
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (m_pointer.aims(global, stray)) {
            aimAt(global, false);
            m_pressHeld = m_pointer.press(now(), interval);
            return false;
        }
        look();
        m_pressHeld = m_pointer.press(now(), interval);
        if (m_pressHeld)
            m_releaseHeld = window;
        return m_pressHeld;
    }
    case QEvent::MouseButtonDblClick:
        // It goes as the press it follows went.
        return m_pressHeld;
    case QEvent::MouseButtonRelease:
        if (m_releaseHeld && m_releaseHeld == window) {
            m_releaseHeld = nullptr;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void HandGuard::focusIn(QWidget *widget, const QFocusEvent *event)
{
    const ControlMeaning::Stood there = ControlMeaning::of(widget);
    m_keyControl = there.repaints;
    // A window the user comes back to gives the keyboard back where it
    // was; one that has just opened puts it where the program chose.
    const bool back = event->reason() == Qt::ActiveWindowFocusReason && widget->window() != m_opened;
    if (event->reason() == Qt::ActiveWindowFocusReason)
        m_opened = nullptr;
    if (m_keyMoves || back || movedByUser(event->reason()))
        m_keys.lookAnew(there.thing);
    else
        m_keys.see(there.thing, now());
}

bool HandGuard::keyEvent(QObject *watched, QKeyEvent *event)
{
    if (!UserKey::isUsers(watched, event))
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    if (modifier(event->key()))
        return false;
    if (!presses(event->key())) {
        // A key that moves the keyboard or works the control it is on (Tab,
        // an arrow, Escape, a letter): the user knows where the keyboard
        // is, and a focus that moves while the key is down is their move.
        // Its release ends that, and so does the end of the work it set
        // off, should the release not come.
        if (press && !m_keyMoves) {
            m_keyMoves = true;
            if (const QWidget *focus = QApplication::focusWidget())
                m_keys.lookAnew(ControlMeaning::of(focus).thing);
            QMetaObject::invokeMethod(
                this, [this] { m_keyMoves = false; }, Qt::QueuedConnection);
        } else if (!press) {
            m_keyMoves = false;
        }
        return false;
    }
    m_keyMoves = false;
    // Weighed where the focused control takes it.
    QWidget *focus = QApplication::focusWidget();
    if (watched != focus)
        return false;
    if (!press) {
        if (m_heldKey == 0 || event->key() != m_heldKey)
            return false;
        if (!event->isAutoRepeat())
            m_heldKey = 0;
        return true;
    }
    if (m_lookWaits)
        look();
    m_keys.see(ControlMeaning::of(focus).thing, now());
    if (focus->testAttribute(Qt::WA_InputMethodEnabled) || !GuardMoment::holdsKey(m_keys.changedAt(), now()))
        return false;
    m_heldKey = event->key();
    return true;
}

void HandGuard::shown(QWidget *widget)
{
    // A window that opens under the still pointer takes its presses.
    const std::optional<QPointF> &place = m_pointer.place();
    if (widget->isWindow()) {
        if (place && widget->frameGeometry().contains(place->toPoint()))
            m_pointerWindow = widget->windowHandle();
        if (widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip)
            m_opened = widget;
    }
    changed();
}

bool HandGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // Weighed where the window takes it, before the window gives the
        // keyboard to the widget under the pointer.
        if (watched->isWindowType() && event->spontaneous())
            return pointerEvent(static_cast<QWindow *>(watched), event);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyEvent(watched, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            focusIn(static_cast<QWidget *>(watched), static_cast<const QFocusEvent *>(event));
        return false;
    case QEvent::Show:
        if (watched->isWidgetType())
            shown(static_cast<QWidget *>(watched));
        return false;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        if (watched->isWidgetType())
            changed();
        return false;
    case QEvent::Paint:
        if (watched == m_pointerControl || watched == m_keyControl)
            changed();
        return false;
    default:
        return false;
    }
}
