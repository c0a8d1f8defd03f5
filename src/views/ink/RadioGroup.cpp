/*
 * Makes a set of buttons act as one radio group for the keyboard: one button, the checked one or
 * else the first shown and enabled, takes Tab focus, and the rest take focus by click only. Adding
 * a button marks it as a radio and watches its toggling, showing, hiding and enabling to choose
 * that stop again. Its arrow keys are filtered: Left/Up and Right/Down check the previous or next
 * usable button, wrapping around, and move the focus there.
 */
#include "views/ink/RadioGroup.h"

#include "views/ink/InkAccessible.h"

#include <QAbstractButton>
#include <QKeyEvent>

RadioGroup::RadioGroup(QObject *parent)
    : QObject(parent)
{
}

void RadioGroup::add(QAbstractButton *button)
{
    InkAccessible::setRadio(button);
    m_buttons << button;
    button->installEventFilter(this);
    connect(button, &QAbstractButton::toggled, this, &RadioGroup::refresh);
    refresh();
}

QList<QAbstractButton *> RadioGroup::buttons() const
{
    QList<QAbstractButton *> found;
    for (const QPointer<QAbstractButton> &b : m_buttons)
        if (b)
            found << b;
    return found;
}

// Hidden or disabled buttons are skipped; where none is usable the result is null and refresh()
// gives every button ClickFocus.
QAbstractButton *RadioGroup::tabStop() const
{
    QAbstractButton *first = nullptr;
    for (QAbstractButton *b : buttons()) {
        if (b->isHidden() || !b->isEnabled())
            continue;
        if (b->isChecked())
            return b;
        if (!first)
            first = b;
    }
    return first;
}

void RadioGroup::refresh()
{
    QAbstractButton *stop = tabStop();
    for (QAbstractButton *b : buttons())
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::move(QAbstractButton *from, int step)
{
    const QList<QAbstractButton *> all = buttons();
    const int at = int(all.indexOf(from));
    if (at < 0)
        return;
    for (int n = 1; n < all.size(); ++n) {
        // Wraps both ways: with 4 buttons, at 0 and step -1, n=1 gives ((-1 % 4) + 4) % 4 = 3, the
        // last button.
        QPointer<QAbstractButton> next = all.at(((at + step * n) % all.size() + all.size()) % all.size());
        if (next->isHidden() || !next->isEnabled())
            continue;
        // Chosen first, so that the button the focus lands on reads as
        // chosen when it is announced. A choice may build its page anew
        // (the text size): then the focus goes to the new page's button of
        // the same name.
        const QString name = next->objectName();
        const QPointer<QWidget> window = next->window();
        if (!next->isChecked())
            next->click();
        // The click may have deleted the button (the QPointer is null then) or hidden it, so the
        // focus goes to a visible button of the same object name in the window; where several
        // match, the last one found wins.
        QAbstractButton *target = next && next->isVisible() ? next.data() : nullptr;
        if (!target && window && !name.isEmpty())
            for (QAbstractButton *b : window->findChildren<QAbstractButton *>(name))
                if (b->isVisible())
                    target = b;
        if (target)
            target->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
}

bool RadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::EnabledChange:
        refresh();
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrows held with Ctrl, Alt or Meta pass through to the button unhandled.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) {
            move(button, -1);
            return true;
        }
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) {
            move(button, +1);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
