#include "views/ink/FocusRing.h"

#include "views/ink/FocusFrame.h"
#include "views/ink/UserKey.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QKeyEvent>

namespace {

bool g_keyboardLast = false;
int g_falling = 0;

constexpr const char *kFell = "focusFell";

bool fellOn(const QAbstractButton *button)
{
    return button->property(kFell).toBool();
}

class Watch : public QObject
{
public:
    using QObject::QObject;

private:
    static void noteFocus(QAbstractButton *button, const QFocusEvent *event)
    {
        // Back from another window or a popup, the focus is as it was.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return;
        if (event->type() == QEvent::FocusIn) {
            button->setProperty(kFell, !FocusRing::givenByUser(event));
            return;
        }
        const QWidget *popup = QApplication::activePopupWidget();
        if (!popup || popup == button->window())
            button->setProperty(kFell, false);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every scrolling page shows its focus too.
        if (event->type() == QEvent::Polish) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(watched))
                FocusFrame::attach(area);
            return false;
        }
        // A button the focus fell to (nobody chose it) takes no Space or
        // Return until the user gives it the focus: the key was meant for
        // what went. The program's own buttons (InkButton) keep this
        // themselves; this keeps it for every other one.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                noteFocus(button, static_cast<QFocusEvent *>(event));
            return false;
        }
        // The user's input only (a screen reader's copies of the user's
        // keys too); what the program sends itself is not the user.
        if (!UserKey::isUsers(watched, event))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            g_keyboardLast = true;
            if (auto *button = qobject_cast<QAbstractButton *>(watched); button && fellOn(button)) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
                    return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            g_keyboardLast = false;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

namespace FocusRing {

void watch()
{
    static Watch *watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new Watch(qApp);
    qApp->installEventFilter(watch);
}

bool keyboardLast()
{
    return g_keyboardLast;
}

bool shows(const QFocusEvent *event)
{
    if (g_falling)
        return g_keyboardLast;
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::MenuBarFocusReason:
        return true;
    case Qt::MouseFocusReason:
        return false;
    default:
        return g_keyboardLast;
    }
}

bool shows(const QFocusEvent *event, bool before)
{
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return before;
    return shows(event);
}

bool givenByUser(const QFocusEvent *event)
{
    if (g_falling)
        return g_keyboardLast;
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return g_keyboardLast;
    default:
        return true;
    }
}

Falling::Falling()
{
    ++g_falling;
}

Falling::~Falling()
{
    --g_falling;
}

} // namespace FocusRing
