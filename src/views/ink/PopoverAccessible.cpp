#include "views/ink/PopoverAccessible.h"

#include "core/SpokenText.h"
#include "views/ink/ActiveFrame.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/Popover.h"
#include "views/ink/SheetDialog.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
#include <algorithm>

namespace {

// The open popovers and menus (the tray's) that Qt leaves out of the
// application's windows (a popover open aside is a window Qt lists
// already), then the sheets up inside a window, each a frame of its own
// to a reader.
QList<QWidget *> openPopups()
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if ((qobject_cast<Popover *>(w) || qobject_cast<QMenu *>(w)) && w->isVisible() && w->windowType() == Qt::Popup)
            found << w;
    for (QWidget *frame : ActiveFrame::frames())
        if (qobject_cast<SheetDialog *>(frame) && frame->isVisible())
            found << frame;
    return found;
}

// The application: its windows as Qt lists them, then the open popovers.
class ApplicationAccessible : public QAccessibleApplication
{
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(openPopups().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QWidget *> popups = openPopups();
        return index - windows < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(index - windows))
                                               : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int found = QAccessibleApplication::indexOfChild(child);
        if (found >= 0 || !child)
            return found;
        const qsizetype popup = openPopups().indexOf(qobject_cast<QWidget *>(child->object()));
        return popup < 0 ? -1 : QAccessibleApplication::childCount() + int(popup);
    }
};

// The first text in reading order under an element: a popover's title.
QString firstText(QAccessibleInterface *iface, int depth = 0)
{
    if (!iface || depth > 12)
        return {};
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        if (role == QAccessible::StaticText || role == QAccessible::Heading) {
            QString text = child->text(QAccessible::Name).trimmed();
            if (!text.isEmpty())
                return text;
        }
        if (QString inner = firstText(child, depth + 1); !inner.isEmpty())
            return inner;
    }
    return {};
}

// A frame of its own to a reader (a popover, a sheet): a dialog, the
// active frame while it holds the keyboard (ActiveFrame).
class FrameInterface : public QAccessibleWidget
{
public:
    explicit FrameInterface(QWidget *frame)
        : QAccessibleWidget(frame, QAccessible::Dialog)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.active = ActiveFrame::isActive(widget());
        return s;
    }

    QString text(QAccessible::Text t) const override { return InkAccessible::said(t, QAccessibleWidget::text(t)); }
};

// A popover: a dialog among the application's windows, named by its title.
class PopoverInterface : public FrameInterface
{
public:
    explicit PopoverInterface(QWidget *popover)
        : FrameInterface(popover)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString given = widget()->accessibleName();
            return given.isEmpty() ? firstText(const_cast<PopoverInterface *>(this)) : spokenForm(given);
        }
        return FrameInterface::text(t);
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

// A sheet (SheetDialog): a dialog named by its title. Drawn inside its
// window, to a reader it is a frame of its own among the application's
// while it is up, as a popover is: a reader that finds it inside the
// window names the window before it and reads the sheet as part of the
// window's page. It is the active frame while it is the top one up over
// its window.
class SheetInterface : public FrameInterface
{
public:
    explicit SheetInterface(QWidget *sheet)
        : FrameInterface(sheet)
    {
    }

    QAccessibleInterface *parent() const override
    {
        if (ActiveFrame::frames().contains(widget()))
            return QAccessible::queryAccessibleInterface(qApp);
        return QAccessibleWidget::parent();
    }
};

// The shade behind a sheet: while the sheet is a frame of its own, it is
// not also a part of the window under it.
class SheetShadeInterface : public QAccessibleWidget
{
public:
    explicit SheetShadeInterface(QWidget *shade)
        : QAccessibleWidget(shade)
    {
    }

    int childCount() const override { return inFrame() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return inFrame() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return inFrame() ? -1 : QAccessibleWidget::indexOfChild(child);
    }

private:
    bool inFrame() const
    {
        const QList<QWidget *> frames = ActiveFrame::frames();
        return std::any_of(frames.cbegin(), frames.cend(),
                           [this](const QWidget *frame) { return frame->parentWidget() == widget(); });
    }
};

// A window of the program (one given the window role): not the active
// frame while a popover open over it is (ActiveFrame), though the desktop
// keeps it activated.
class WindowInterface : public QAccessibleWidget
{
public:
    explicit WindowInterface(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (ActiveFrame::isCovered(widget()))
            s.active = false;
        return s;
    }
};

QAccessibleInterface *popoverFactory(const QString &className, QObject *object)
{
    if (!object)
        return nullptr;
    if (object == qApp && className == QLatin1String("QApplication"))
        return new ApplicationAccessible;
    if (className == QLatin1String("Popover") && object->isWidgetType())
        return new PopoverInterface(static_cast<QWidget *>(object));
    if (className == QLatin1String("SheetDialog") && object->isWidgetType())
        return new SheetInterface(static_cast<QWidget *>(object));
    if (className == QLatin1String("SheetShade") && object->isWidgetType())
        return new SheetShadeInterface(static_cast<QWidget *>(object));
    // A window of the program: given its role before it is first named
    // (InkAccessible::setRole), and asked for by its own class before
    // another factory makes it a plain widget of that role.
    if (object->isWidgetType() && className == QLatin1String(object->metaObject()->className())) {
        const QVariant role = object->property(InkAccessible::kRole);
        if (role.isValid() && role.toInt() == int(QAccessible::Window))
            return new WindowInterface(static_cast<QWidget *>(object));
    }
    return nullptr;
}

} // namespace

void PopoverAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(popoverFactory);
}
