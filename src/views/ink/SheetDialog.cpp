#include "views/ink/SheetDialog.h"

#include "core/Kiv.h"
#include "views/ink/ActiveFrame.h"
#include "views/ink/ReadingOrder.h"
#include "views/ink/ScrollPage.h"
#include "views/ink/SheetFit.h"
#include "views/ink/SheetShade.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// The sheet's own edge, a hairline inside its frame.
constexpr int kEdge = 1;
} // namespace

SheetDialog::SheetDialog(QWidget *owner, int width)
    : QDialog(nullptr)
    , m_width(width)
{
    QWidget *window = owner->window();
    m_shade = new SheetShade(window);
    m_shade->hide();
    // A widget of the window, not a window: shown with its shade.
    setParent(m_shade, Qt::Widget);
    hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    column->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sheet.scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Its content takes the keyboard, not the scroll area around it.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_body = new ScrollPage;
    m_body->setObjectName(QStringLiteral("sheet.body"));
    m_scroll->setWidget(m_body);
    // The sheet lays the paper; the scroll area and the content show it.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    column->addWidget(m_scroll);

    m_body->installEventFilter(this);
    window->installEventFilter(this);
    // It goes with its owner, whose closures it may hold, handing the
    // keyboard back to nothing of what goes with it.
    connect(owner, &QObject::destroyed, this, [this] {
        m_leaving = true;
        m_opener = FocusReturn();
    });
    connect(owner, &QObject::destroyed, m_shade, [shade = m_shade] { delete shade; });
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { keepFocus(now); });
}

SheetDialog::~SheetDialog()
{
    // Going while up (its owner or window going): the focus moves no more
    // into it, and goes back where it was.
    disconnect(m_focusWatch);
    m_leaving = true;
    ActiveFrame::closed(this);
    handBackFocus(FocusReturn::Way::itself);
    // The shade goes with the sheet (or is what is taking it).
    m_shade->deleteLater();
}

void SheetDialog::handBackFocus(FocusReturn::Way way)
{
    // A move of the program's: the opener shows its focus ring when the user
    // works with the keyboard (its ring went when the sheet took it).
    if (ReadingOrder::holdsFocus(this))
        m_opener.giveBack(way);
}

void SheetDialog::setWantedHeight(int height)
{
    m_height = height;
    if (isVisible())
        place();
}

void SheetDialog::setFoot(QWidget *foot)
{
    m_foot = foot;
    foot->setParent(this);
    // Its own height, never more: the content takes the rest.
    QSizePolicy policy = foot->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Fixed);
    foot->setSizePolicy(policy);
    auto *column = static_cast<QBoxLayout *>(layout());
    column->addWidget(foot);
    column->setStretchFactor(m_scroll, 1);
    foot->installEventFilter(this);
    if (isVisible())
        place();
}

void SheetDialog::setGivesWay(std::function<void(int width, int room)> giveWay)
{
    m_giveWay = std::move(giveWay);
    if (isVisible())
        place();
}

void SheetDialog::setVisible(bool visible)
{
    if (visible) {
        FocusReturn::install();
        const FocusReturn opener = FocusReturn::opener(window());
        QWidget *control = opener.control();
        if (control && control != this && !isAncestorOf(control)) {
            m_opener = opener;
            FocusReturn::remember(this, opener);
        }
        m_leaving = false;
        m_shade->show();
        m_shade->raise();
        place();
        QDialog::setVisible(true);
        // A reader is told the sheet is the active frame (and the window
        // under it not) before the keyboard comes in: it then names the
        // sheet once and reads it once, not the window again.
        ActiveFrame::opened(this, window());
        // The keyboard goes in, unless a control of the sheet took it.
        if (hasFocus())
            clearFocus();
        ReadingOrder::focusInto(this);
        return;
    }
    if (isHidden()) {
        QDialog::setVisible(false);
        return;
    }
    m_leaving = true;
    // The window (or the sheet under this one) is the active frame again
    // before the keyboard goes back to it.
    ActiveFrame::closed(this);
    // The keyboard goes back to the control that opened the sheet; if that
    // is gone, the window hands it on (focusNextPrevChild).
    handBackFocus(FocusReturn::Way::orStandIn);
    QDialog::setVisible(false);
    m_shade->hide();
}

bool SheetDialog::event(QEvent *event)
{
    // The window's shortcuts rest while the sheet is up: the key goes to
    // the sheet's focus widget instead, unless a shortcut of the sheet's
    // own answers to it.
    if (event->type() == QEvent::ShortcutOverride && isVisible()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!ownsShortcut(key)) {
            key->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

bool SheetDialog::eventFilter(QObject *watched, QEvent *event)
{
    const bool relaid = (watched == m_body || (m_foot && watched == m_foot)) && event->type() == QEvent::LayoutRequest;
    const bool resized = watched == m_shade->parentWidget() && event->type() == QEvent::Resize;
    if ((relaid || resized) && isVisible())
        place();
    return QDialog::eventFilter(watched, event);
}

void SheetDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Close)) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
    // No key goes on to the page behind.
    event->accept();
}

void SheetDialog::changeEvent(QEvent *event)
{
    // Not a window, it is named by its title for a reader all the same
    // (unless named otherwise).
    if (event->type() == QEvent::WindowTitleChange && (accessibleName().isEmpty() || accessibleName() == m_named)) {
        m_named = windowTitle();
        setAccessibleName(m_named);
    }
    QDialog::changeEvent(event);
}

void SheetDialog::paintEvent(QPaintEvent *)
{
    // Raised paper, lifted above the page behind in either appearance.
    QPainter p(this);
    p.fillRect(rect(), Kiv::paperRaised());
    p.setPen(QPen(Kiv::hairline(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

bool SheetDialog::focusNextPrevChild(bool next)
{
    // Closing, the window hands the keyboard on.
    if (m_leaving || isHidden())
        return QWidget::focusNextPrevChild(next);
    return ReadingOrder::focusNext(this, next);
}

void SheetDialog::place()
{
    if (m_placing)
        return;
    const QScopedValueRollback<bool> placing(m_placing, true);
    const QWidget *window = m_shade->parentWidget();
    const int width = SheetFit::width(m_width, window->width());
    const int inner = width - 2 * kEdge;
    // A foot laid out at the sheet's width may take another height (its
    // buttons going under each other): placed again once it has.
    int foot = -1;
    for (int pass = 0; pass < 3 && foot != footHeight(inner); ++pass) {
        foot = footHeight(inner);
        if (m_giveWay)
            m_giveWay(inner, SheetFit::frame(window->size(), width, window->height()).height() - 2 * kEdge - foot);
        const int height = m_height > 0 ? m_height : contentHeight(inner) + foot + 2 * kEdge;
        const QRect frame = SheetFit::frame(window->size(), width, height);
        // Sized to its content at the full width, it shows a scroll bar
        // only where the window is too short for that: a bar that came for
        // a moment would take its width, wrap the content's lines sooner
        // and keep itself.
        if (m_height <= 0) {
            const auto bar = frame.height() < height ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
            if (m_scroll->verticalScrollBarPolicy() != bar)
                m_scroll->setVerticalScrollBarPolicy(bar);
        }
        setGeometry(frame);
        if (layout())
            layout()->activate();
    }
}

int SheetDialog::footHeight(int width) const
{
    if (!m_foot)
        return 0;
    const QLayout *column = m_foot->layout();
    if (column && column->hasHeightForWidth())
        return column->totalHeightForWidth(width);
    return column ? column->totalSizeHint().height() : m_foot->sizeHint().height();
}

int SheetDialog::contentHeight(int width) const
{
    const QLayout *layout = m_body->layout();
    if (!layout)
        return m_body->sizeHint().height();
    if (layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    return std::max(layout->totalSizeHint().height(), layout->totalMinimumSize().height());
}

bool SheetDialog::ownsShortcut(const QKeyEvent *key) const
{
    const QKeySequence pressed(key->keyCombination());
    auto answers = [&pressed](const QList<QKeySequence> &keys) {
        return std::any_of(keys.cbegin(), keys.cend(), [&pressed](const QKeySequence &sequence) {
            return sequence.matches(pressed) == QKeySequence::ExactMatch;
        });
    };
    const QList<QAction *> actions = findChildren<QAction *>();
    if (std::any_of(actions.cbegin(), actions.cend(),
                    [&](const QAction *action) { return action->isEnabled() && answers(action->shortcuts()); }))
        return true;
    const QList<QShortcut *> shortcuts = findChildren<QShortcut *>();
    return std::any_of(shortcuts.cbegin(), shortcuts.cend(),
                       [&](const QShortcut *shortcut) { return shortcut->isEnabled() && answers(shortcut->keys()); });
}

void SheetDialog::keepFocus(QWidget *now)
{
    if (m_leaving || !isVisible() || !now || now->window() != window() || isAncestorOf(now))
        return;
    // Another sheet of the window holds it: that one keeps it.
    for (const QWidget *up = now->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const SheetDialog *>(up))
            return;
    if (now == this)
        clearFocus();
    ReadingOrder::focusInto(this);
}
