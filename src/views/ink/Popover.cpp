#include "views/ink/Popover.h"

#include "views/ink/ActiveFrame.h"
#include "views/ink/PopoverFit.h"
#include "views/ink/PopupPanel.h"
#include "views/ink/ReadingOrder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

Popover::Popover(QWidget *anchor)
    : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint)
    , m_anchor(anchor)
{
    // A sheet of paper with rounded corners and the cards' soft shadow
    // where the desktop composes windows; cut to its outline where not.
    PopupPanel::prepare(this);
    const int edge = 1 + PopupPanel::room(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(edge, edge, edge, edge);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Popover::setContent(QWidget *content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    layout()->addWidget(content);
}

QPoint Popover::placement(const QRect &anchor, const QSize &size, const QRect &screen, Qt::Edge edge, int gap)
{
    return PopoverFit::placement(anchor, size, screen, screen, edge, gap);
}

QPoint Popover::placement(const QRect &anchor, const QSize &size, const QRect &window, const QRect &screen,
                          Qt::Edge edge, int gap)
{
    return PopoverFit::placement(anchor, size, window, screen, edge, gap);
}

namespace {
// The one popover open aside, if any.
QPointer<Popover> g_aside;
} // namespace

void Popover::open(Qt::Edge edge, QWidget *first)
{
    if (m_aside) {
        // Shown aside already: shown again as a popover that takes the keys.
        m_switching = true;
        hide();
        setAside(false);
        m_switching = false;
    }
    FocusReturn::install();
    m_pressedOutside = false;
    m_focusBefore = QApplication::focusWidget();
    m_opener = FocusReturn::opener(m_anchor ? m_anchor->window() : nullptr, m_anchor);
    FocusReturn::remember(this, m_opener);
    place(edge);
    show();
    watchAnchor(true);
    // The active frame a reader is told of, before the keyboard comes in.
    if (m_anchor)
        ActiveFrame::opened(this, m_anchor->window());
    // The keyboard on a control, not on the paper: a reader says where it
    // is, within the popover named by its title.
    if (first && isAncestorOf(first))
        first->setFocus(Qt::OtherFocusReason);
    else if (m_content)
        ReadingOrder::focusInto(m_content);
    if (m_content && !ReadingOrder::holdsFocus(this))
        m_content->setFocus(Qt::PopupFocusReason);
}

void Popover::openAside(Qt::Edge edge)
{
    if (isVisible())
        return;
    if (g_aside && g_aside != this)
        g_aside->close();
    setAside(true);
    FocusReturn::install();
    m_opener = FocusReturn::opener(m_anchor ? m_anchor->window() : nullptr, m_anchor);
    FocusReturn::remember(this, m_opener);
    place(edge);
    qApp->installEventFilter(this);
    show();
    watchAnchor(true);
}

void Popover::watchAnchor(bool watch)
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    if (!watch || !m_anchor)
        return;
    for (QWidget *w = m_anchor; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        if (w->isWindow())
            break;
    }
}

bool Popover::isAnchorOrAbove(QObject *object) const
{
    for (const QPointer<QWidget> &w : m_watched)
        if (w == object)
            return true;
    return false;
}

void Popover::setAside(bool aside)
{
    if (aside == m_aside)
        return;
    m_aside = aside;
    // A tool-tip window is never made active, by this program or by the
    // window manager, so the keyboard stays with the window beneath.
    setWindowFlags(aside ? Qt::ToolTip | Qt::FramelessWindowHint : Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating, aside);
    if (aside)
        g_aside = this;
    else if (g_aside == this)
        g_aside = nullptr;
}

bool Popover::eventFilter(QObject *watched, QEvent *event)
{
    // The anchor and what holds it: where it moves, the popover follows;
    // where it goes out of sight, the popover closes.
    if (isVisible() && isAnchorOrAbove(watched)) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide) {
            close();
        } else if ((type == QEvent::Move || type == QEvent::Resize) && m_anchor) {
            if (m_anchor->visibleRegion().isEmpty())
                close();
            else
                place(m_edge);
        }
    }
    // Installed on the application only while shown aside.
    if (!m_aside || !isVisible())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel: {
        // A menu opened from the popover's own buttons is its own popup.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() != this && !QApplication::activePopupWidget())
            close();
        return false;
    }
    case QEvent::KeyPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !m_anchor || widget->window() != m_anchor->window() || QApplication::activePopupWidget())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Tab towards what the panel covers reaches the panel first.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && widget == QApplication::focusWidget()
            && coversNextStop(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))) {
            open(m_edge);
            return true;
        }
        return false;
    }
    case QEvent::ApplicationStateChange:
        if (watched == qApp && QGuiApplication::applicationState() != Qt::ApplicationActive)
            close();
        return false;
    default:
        return false;
    }
}

void Popover::place(Qt::Edge edge)
{
    m_edge = edge;
    QRect anchorRect;
    QRect windowRect;
    QScreen *screen = nullptr;
    if (m_anchor) {
        anchorRect = QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        const QWidget *window = m_anchor->window();
        windowRect = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
        screen = m_anchor->screen();
    }
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    fitWidth(windowRect, area);
    adjustSize();
    // The sheet is placed; the window around it keeps room for the shadow.
    const int room = PopupPanel::room(this);
    const QSize sheet = size() - QSize(2 * room, 2 * room);
    const QPoint at = placement(anchorRect, sheet, windowRect, area, edge) - QPoint(room, room);
    if (at != pos())
        move(at);
}

void Popover::fitWidth(const QRect &window, const QRect &screen)
{
    if (!m_content)
        return;
    if (m_ownWidths) {
        m_content->setMinimumWidth(m_ownWidths->first);
        m_content->setMaximumWidth(m_ownWidths->second);
        m_ownWidths.reset();
    }
    // The sheet's edge around the content (its shadow's room aside).
    const int edge = 2 * (layout()->contentsMargins().left() - PopupPanel::room(this));
    const int wanted =
        std::clamp(m_content->sizeHint().width(), m_content->minimumWidth(), m_content->maximumWidth()) + edge;
    const int least = std::max(m_content->minimumSizeHint().width(), 0) + edge;
    const int width = PopoverFit::width(wanted, least, window, screen);
    if (width >= wanted)
        return;
    m_ownWidths = std::pair(m_content->minimumWidth(), m_content->maximumWidth());
    m_content->setFixedWidth(width - edge);
}

void Popover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PopupPanel::draw(painter, QSizeF(size()), PopupPanel::room(this));
}

void Popover::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (!PopupPanel::isTranslucent(this))
        setMask(PopupPanel::mask(size()));
}

bool Popover::focusNextPrevChild(bool next)
{
    return ReadingOrder::focusNext(this, next);
}

void Popover::mousePressEvent(QMouseEvent *event)
{
    // A popup is told of a press outside it, which closes it.
    if (!rect().contains(event->position().toPoint()))
        m_pressedOutside = true;
    QFrame::mousePressEvent(event);
}

void Popover::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void Popover::hideEvent(QHideEvent *event)
{
    const bool hadKeyboard = !m_aside && !m_switching;
    QFrame::hideEvent(event);
    if (!m_switching)
        watchAnchor(false);
    if (m_aside)
        qApp->removeEventFilter(this);
    if (!m_switching) {
        ActiveFrame::closed(this);
        // Once the closing is over (the popover may go with it): back to
        // its opener, unless a click elsewhere took the keyboard there.
        if (hadKeyboard)
            QTimer::singleShot(0, qApp, [opener = m_opener, before = m_focusBefore] {
                QWidget *now = QApplication::focusWidget();
                if (now && now != before && now->isVisible())
                    return;
                opener.giveBack();
            });
        emit dismissed();
    }
}

bool Popover::coversNextStop(bool forward) const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_anchor)
        return false;
    const QList<QWidget *> stops = ReadingOrder::stops(m_anchor->window());
    const qsizetype at = stops.indexOf(focus);
    if (at < 0 || stops.size() < 2)
        return false;
    QWidget *next = stops[(at + (forward ? 1 : stops.size() - 1)) % stops.size()];
    const QRect sheet = geometry().marginsRemoved(
        QMargins(PopupPanel::room(this), PopupPanel::room(this), PopupPanel::room(this), PopupPanel::room(this)));
    return QRect(next->mapToGlobal(QPoint(0, 0)), next->size()).intersects(sheet);
}
