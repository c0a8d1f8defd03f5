#include "views/ink/ReaderEventThinning.h"

#include "platform/access/AtSpiSupplement.h"
#include "views/ink/ComboAccessible.h"
#include "views/ink/InkAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

QAccessible::UpdateHandler g_listener = nullptr;

// Hands an event on: to the test's listener, else to the platform's bridge
// (where Qt would have sent it without a handler).
void pass(QAccessibleEvent *event)
{
    // A new name or description goes beside the bridge, which sends it in
    // a form a reader cannot speak.
    bool told = false;
    if (event->type() == QAccessible::NameChanged || event->type() == QAccessible::DescriptionChanged)
        told = AtSpiSupplement::textChanged(event->accessibleInterface(), event->type() == QAccessible::NameChanged
                                                                              ? QAccessible::Name
                                                                              : QAccessible::Description);
    if (g_listener) {
        g_listener(event);
        return;
    }
    if (told)
        return;
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility *platform = integration ? integration->accessibility() : nullptr)
        platform->notifyAccessibilityUpdate(event);
}

// The widgets shown in this turn of the event loop, in the order Qt told
// them (a parent after its children), each with whether it was told at
// once (a window, an announcer), and whether the turn's end is due.
struct Shown
{
    QPointer<QWidget> widget;
    bool told = false;
};
QList<Shown> &shownThisTurn()
{
    static QList<Shown> list;
    return list;
}
bool g_flushQueued = false;

void flush();

// The widgets whose showing is yet to be told, for a quick look up.
QSet<const QWidget *> &untold()
{
    static QSet<const QWidget *> set;
    return set;
}

void noteShown(QWidget *widget, bool told)
{
    shownThisTurn().append(Shown{widget, told});
    if (!told)
        untold().insert(widget);
    if (g_flushQueued)
        return;
    g_flushQueued = true;
    QMetaObject::invokeMethod(
        qApp, [] { flush(); }, Qt::QueuedConnection);
}

bool isAnnouncer(const QWidget *widget)
{
    const QVariant role = widget->property(InkAccessible::kRole);
    return role.isValid() && role.toInt() == int(QAccessible::Notification);
}

// Whether no reader can have read the widget as it stands: never shown
// yet, or shown in this turn (it or what holds it), its showing still to
// be told.
bool unread(const QWidget *widget)
{
    if (!widget->testAttribute(Qt::WA_WState_Created))
        return true;
    if (untold().isEmpty())
        return false;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (untold().contains(w))
            return true;
    return false;
}

bool shownWithin(const QWidget *widget, const QSet<const QWidget *> &shown)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (shown.contains(up))
            return true;
    return false;
}

// The turn is over: the outermost of the widgets shown in it are told.
void flush()
{
    g_flushQueued = false;
    const QList<Shown> shown = std::exchange(shownThisTurn(), {});
    untold().clear();
    QSet<const QWidget *> all;
    for (const Shown &s : shown)
        if (s.widget)
            all.insert(s.widget.data());
    for (const Shown &s : shown) {
        QWidget *w = s.widget.data();
        if (s.told || !w || !w->isVisible() || shownWithin(w, all))
            continue;
        QAccessibleEvent event(w, QAccessible::ObjectShow);
        pass(&event);
    }
}

// The names and descriptions last told, kept on the object: Qt tells every
// naming, also to the name a control already has, and a reader says each
// new description of the control it is at, the same one again too.
const char *const kToldName = "readerToldName";
const char *const kToldDescription = "readerToldDescription";

// Whether the event tells a name or a description the reader was told
// already; notes the new one otherwise.
bool toldAlready(QWidget *widget, QAccessibleEvent *event)
{
    const bool name = event->type() == QAccessible::NameChanged;
    if (!name && event->type() != QAccessible::DescriptionChanged)
        return false;
    QAccessibleInterface *object = event->accessibleInterface();
    if (!object)
        return false;
    const QString text = object->text(name ? QAccessible::Name : QAccessible::Description);
    const char *key = name ? kToldName : kToldDescription;
    const QVariant told = widget->property(key);
    if (told.isValid() && told.toString() == text)
        return true;
    widget->setProperty(key, text);
    return false;
}

bool changesWhatIsRead(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::ValueChanged:
    case QAccessible::StateChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::LocationChanged:
    case QAccessible::TableModelChanged:
    case QAccessible::VisibleDataChanged:
        return true;
    default:
        return false;
    }
}

// A drop-down the user is not at (its entry changed by the program, or by
// a page built anew): Qt's bridge tells its new entry as a new name and a
// changed selection, and a reader told of a changed selection moves its own
// focus to the entry chosen and says it, wherever the user is. Only the
// new name is told.
// The controls the keyboard came to in this turn of the event loop: a
// reader reads each as it stands when the focus is told, after the turn,
// so a new name or description it is given in the same turn (a tab chosen
// with a click, which describes itself anew) would be said a second time.
QSet<const QWidget *> &focusedThisTurn()
{
    static QSet<const QWidget *> set;
    return set;
}

void noteFocused(const QWidget *widget)
{
    if (focusedThisTurn().isEmpty())
        QMetaObject::invokeMethod(
            qApp, [] { focusedThisTurn().clear(); }, Qt::QueuedConnection);
    focusedThisTurn().insert(widget);
}

// The field taking the keyboard, from its focus-in until its focus is told:
// a field moves its caret and selection as it takes the keyboard (Tab
// selects its text), before Qt tells the focus, and a reader told the caret
// first takes the field for the focus then without saying it. The reader
// reads the caret with the field as its focus is told.
QPointer<QWidget> g_takingFocus;

class FocusInWatch : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            g_takingFocus = static_cast<QWidget *>(watched);
            QMetaObject::invokeMethod(
                qApp, [] { g_takingFocus = nullptr; }, Qt::QueuedConnection);
        }
        return false;
    }
};

bool caretBeforeItsFocus(const QWidget *widget, QAccessible::Event type)
{
    if (type == QAccessible::Focus && widget == g_takingFocus)
        g_takingFocus = nullptr;
    return (type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged)
           && widget == g_takingFocus;
}

bool renamedAsItIsFocused(const QWidget *widget, QAccessible::Event type)
{
    return (type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged)
           && focusedThisTurn().contains(widget);
}

// A drop-down whose entry was chosen in its open list: the reader heard
// the entry there and hears it again with the drop-down as the keyboard
// comes back; the changed selection would say it a third time.
bool chosenInItsList(QWidget *widget, QAccessible::Event type)
{
    return type == QAccessible::ValueChanged && qobject_cast<QComboBox *>(widget)
           && widget->property(ComboAccessible::kChosenInList).toBool();
}

bool changedAwayFromTheUser(QWidget *widget, QAccessible::Event type)
{
    if (type != QAccessible::ValueChanged)
        return false;
    auto *combo = qobject_cast<QComboBox *>(widget);
    return combo && !combo->hasFocus() && !(combo->view() && combo->view()->isVisible());
}

void thin(QAccessibleEvent *event)
{
    QObject *object = event->object();
    if (!object || !object->isWidgetType() || event->child() >= 0) {
        pass(event);
        return;
    }
    auto *widget = static_cast<QWidget *>(object);
    const QAccessible::Event type = event->type();
    if (isAnnouncer(widget)) {
        pass(event);
        return;
    }
    // Not read yet (Qt makes a widget's window state as it first shows; a
    // widget made without a parent is a window until it is placed): a
    // reader reads it as it stands once its showing is told. The keyboard
    // and a window's activation are told whatever.
    if (changesWhatIsRead(type) && unread(widget)) {
        if (type == QAccessible::StateChanged) {
            const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
            if (changed.focused || changed.active)
                pass(event);
        }
        return;
    }
    if (widget->isWindow()) {
        if (type == QAccessible::ObjectShow)
            noteShown(widget, true); // told at once, the parent of what shows with it
        pass(event);
        return;
    }
    if (type == QAccessible::ObjectHide) {
        if (QWidget *parent = widget->parentWidget(); parent && !parent->isVisible())
            return; // the parent's hiding is told
        pass(event);
        return;
    }
    if (type == QAccessible::ObjectShow) {
        noteShown(widget, false);
        return;
    }
    if (type == QAccessible::Focus)
        noteFocused(widget);
    if (caretBeforeItsFocus(widget, type))
        return;
    if (toldAlready(widget, event) || chosenInItsList(widget, type) || renamedAsItIsFocused(widget, type))
        return;
    if (changedAwayFromTheUser(widget, type)) {
        QAccessibleEvent renamed(widget, QAccessible::NameChanged);
        pass(&renamed);
        return;
    }
    pass(event);
}

} // namespace

void ReaderEventThinning::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installUpdateHandler(thin);
    qApp->installEventFilter(new FocusInWatch(qApp));
}

void ReaderEventThinning::setListener(QAccessible::UpdateHandler listener)
{
    g_listener = listener;
}
