#include "views/ink/ControlMeaning.h"

#include "views/ink/Pressable.h"
#include "views/ink/Reveal.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QMenu>

namespace {

// The kinds of thing a press can meet, kept apart.
enum class Kind : std::size_t { control = 1, entry, outside };

bool pressable(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || dynamic_cast<const Pressable *>(widget);
}

// The widget a press on `deepest` acts on: the button or pressable it is
// part of, else the nearest widget that takes the keyboard by a click,
// else its window.
const QWidget *controlOf(const QWidget *deepest)
{
    for (const QWidget *w = deepest; w; w = w->parentWidget())
        if (pressable(w) || (w->focusPolicy() & Qt::ClickFocus) || w->isWindow())
            return w;
    return deepest;
}

// A button or a pressable says what it does in its text, its name and its
// description; another widget (a field, a list, a page that takes a press)
// is what it is, whatever it shows.
ControlMeaning::Stood stood(const QWidget *control)
{
    const std::size_t identity = qHashMulti(std::size_t(Kind::control),
                                            QLatin1String(control->metaObject()->className()), control->objectName());
    if (!pressable(control))
        return {identity, qobject_cast<const QMenu *>(control)};
    const auto *button = qobject_cast<const QAbstractButton *>(control);
    return {qHashMulti(identity, button ? button->text() : QString(), control->accessibleName(),
                       control->accessibleDescription()),
            control};
}

} // namespace

namespace ControlMeaning {

Stood at(const QWidget *top, const QPoint &global)
{
    if (!top)
        return {};
    const QPoint local = top->mapFromGlobal(global);
    if (!top->rect().contains(local))
        return {
            qHashMulti(std::size_t(Kind::outside), QLatin1String(top->metaObject()->className()), top->objectName()),
            nullptr};
    if (const auto *menu = qobject_cast<const QMenu *>(top)) {
        const QAction *entry = menu->actionAt(local);
        if (!entry)
            return stood(menu);
        return {qHashMulti(std::size_t(Kind::entry), menu->objectName(), entry->objectName(), entry->text()), menu};
    }
    // A panel opening there brings what it opens onto.
    const QWidget *deepest = Reveal::comingAt(top, global);
    if (!deepest)
        deepest = top->childAt(local);
    return stood(controlOf(deepest ? deepest : top));
}

Stood of(const QWidget *focus)
{
    if (!focus)
        return {};
    return stood(focus);
}

} // namespace ControlMeaning
