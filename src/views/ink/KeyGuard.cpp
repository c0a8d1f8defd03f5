/*
 * Application-wide event filter that swallows activation keys on a control the program has just
 * focused by itself. moved records the control and the time, and asks GuardMoment::answers whether
 * the move followed the user's last input, m_inputAt. eventFilter keeps m_inputAt current, judges
 * Space, Return or Enter on the moved control through stakesAround and GuardMoment::holdsKey, and
 * swallows the matching release.
 */
#include "views/ink/KeyGuard.h"

#include "platform/time/Clock.h"
#include "views/ink/ClickGuard.h"
#include "views/ink/GuardMoment.h"
#include "views/ink/ReadingOrder.h"
#include "views/ink/UserKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWidget>

namespace {

bool presses(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The stakes of the control, or of the guarded control it is part of.
std::optional<GuardMoment::Stakes> stakesAround(const QWidget *control)
{
    // Walks up the parents until the first widget with stakes, never going past the enclosing
    // window.
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (const std::optional<GuardMoment::Stakes> stakes = ClickGuard::stakesOf(w))
            return stakes;
        if (w->isWindow())
            break;
    }
    return std::nullopt;
}

} // namespace

KeyGuard *KeyGuard::instance()
{
    // Created lazily as a child of qApp and deleted along with it; before an application exists
    // every caller gets nullptr and does nothing.
    static KeyGuard *guard = nullptr;
    if (!guard && qApp) {
        guard = new KeyGuard(qApp);
        qApp->installEventFilter(guard);
    }
    return guard;
}

void KeyGuard::install()
{
    instance();
}

void KeyGuard::moved(QWidget *control)
{
    KeyGuard *guard = instance();
    if (!guard || !control)
        return;
    guard->m_moved = control;
    // The time is taken before answers is computed, because answers compares it with m_inputAt.
    guard->m_movedAt = Clock::current().nowMSecs();
    guard->m_answers = GuardMoment::answers(guard->m_inputAt, guard->m_movedAt);
}

void KeyGuard::moveFocus(QWidget *control)
{
    // The control is dereferenced without a check, so it must not be null.
    control->setFocus(Qt::OtherFocusReason);
    moved(control);
}

void KeyGuard::focusInto(QWidget *page)
{
    ReadingOrder::focusInto(page);
    // Notes the move only if the page actually took the keyboard.
    if (page && ReadingOrder::holdsFocus(page))
        moved(QApplication::focusWidget());
}

bool KeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    // The user took the keyboard on from there.
    if (event->type() == QEvent::FocusOut && watched == m_moved && m_heldKey == 0) {
        m_moved = nullptr;
        return false;
    }
    // The user's input only (a screen reader's copies of the user's keys
    // too); what the program sends itself is not the user.
    if (!UserKey::isUsers(watched, event))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Mouse presses only update the input time; they are never swallowed.
        m_inputAt = Clock::current().nowMSecs();
        return false;
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const qint64 now = Clock::current().nowMSecs();
        m_inputAt = now;
        if (!m_moved || watched != m_moved || !presses(key->key()))
            return false;
        const std::optional<GuardMoment::Stakes> stakes = stakesAround(m_moved);
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        // A press that passes disarms the guard, so later presses on the same control act
        // normally.
        if (!stakes || !GuardMoment::holdsKey(*stakes, m_answers, m_movedAt, now, interval)) {
            m_moved = nullptr;
            return false;
        }
        m_heldKey = key->key();
        return true;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (m_heldKey == 0 || key->key() != m_heldKey || watched != m_moved)
            return false;
        // Auto-repeat releases are swallowed too, but only the real release ends the hold.
        if (!key->isAutoRepeat())
            m_heldKey = 0;
        return true;
    }
    default:
        return false;
    }
}
