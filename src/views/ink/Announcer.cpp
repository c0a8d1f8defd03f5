#include "views/ink/Announcer.h"

#include "core/SpokenText.h"
#include "views/ink/InkAccessible.h"

#include <QAccessible>

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setProperty(InkAccessible::kRole, int(QAccessible::Notification));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Shown, so a reader takes it as present, but with no size: nothing to
    // see, nothing to click, no room taken in a layout.
    setFixedSize(0, 0);
}

Announcer *Announcer::of(QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *found = window->findChild<Announcer *>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly))
        return found;
    // Made unseen: it appears with its first sentence (announce()), so that
    // a reader hears that sentence once, not once as it appears and again.
    return new Announcer(window);
}

void Announcer::announce(const QString &shown)
{
    // Said in the interface's language, whatever script the screen keeps.
    const QString text = spokenForm(shown);
    if (text.isEmpty())
        return;
    m_text = text;
    setAccessibleName(text); // the name-changed event
    if (isHidden()) {
        show(); // appearing is the showing event
    } else {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    emit announced(text);
}
