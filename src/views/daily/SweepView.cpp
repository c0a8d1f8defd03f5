#include "views/daily/SweepView.h"

#include "core/L.h"
#include "model/SweepModel.h"
#include "platform/time/Clock.h"
#include "views/daily/SweepFit.h"
#include "views/daily/SweepFlow.h"
#include "views/daily/SweepGuidePage.h"
#include "views/daily/SweepHeadings.h"
#include "views/daily/SweepLine.h"
#include "views/daily/SweepLookbackPage.h"
#include "views/daily/SweepOpeningPage.h"
#include "views/daily/SweepParts.h"
#include "views/daily/SweepReviewPage.h"
#include "views/daily/SweepSuggestionPage.h"
#include "views/ink/Announcer.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/KivBackground.h"
#include "views/ink/ScrollPage.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QFocusEvent>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The least space above the page, and between the page's buttons and the
// stop button.
constexpr int kTop = 14;
constexpr int kStopGap = 14;
// The space below the stop button.
constexpr int kFoot = 18;

// The height a widget's layout takes at a width, as its texts stand now:
// the rows nested in it (a widget with a layout of its own) are told
// first that what they hold may have changed, since they would learn it
// only when the layouts next run.
int heightAt(QWidget *widget, int width)
{
    for (QWidget *inner : widget->findChildren<QWidget *>())
        if (inner->layout() && !inner->isHidden()) {
            inner->layout()->invalidate();
            inner->updateGeometry();
        }
    QLayout *layout = widget->layout();
    if (layout)
        layout->invalidate();
    if (layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    return widget->sizeHint().height();
}

// The scroll area of the page: it asks for the whole height of the page at
// its width, so that the flexible spacers around it centre the page and
// its actions, and gives way down to nothing, so that in a short window it
// is the page that scrolls, never the actions below it.
class SweepScroll : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        QWidget *page = widget();
        if (!page)
            return QScrollArea::sizeHint();
        const int width = viewport()->width() > 0 ? viewport()->width() : page->sizeHint().width();
        QLayout *column = page->layout();
        const int height =
            column && column->hasHeightForWidth() ? column->totalHeightForWidth(width) : page->sizeHint().height();
        return {page->sizeHint().width(), height};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The bar keeps its place whether there is anything to scroll or not
    // (it draws nothing then), balanced by as much on the left: the page's
    // width never changes with it, so a page that the bar makes taller
    // never loses the bar again, and the page stays centred.
    void keepBarPlace()
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setViewportMargins(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), 0, 0, 0);
        // Where the page scrolls, the keys scroll it too: Tab comes to it,
        // and its bar, drawn in indigo, shows that the keys are there. A
        // ring round the whole area would run across the page's margins and
        // through the lines its edges cut. A page with nothing to scroll
        // hands the keyboard on.
        setProperty("ownFocusRing", true);
        setProperty("barShowsFocus", true);
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int most) {
            setFocusPolicy(most > 0 ? Qt::TabFocus : Qt::NoFocus);
            if (most <= 0 && hasFocus())
                focusNextChild();
        });
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QScrollArea::focusInEvent(event);
        verticalScrollBar()->update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QScrollArea::focusOutEvent(event);
        verticalScrollBar()->update();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A page shown, or one whose text changed, asks for another height.
        if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

} // namespace

SweepView::SweepView(SweepModel &sweep, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_sweep(sweep)
    , m_context(context)
{
    setObjectName(QStringLiteral("sweep"));
    m_paper = new KivBackground(this);
    m_paper->lower();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The page of the current step and its actions below it, together
    // between two flexible spacers; in a window too short for the page the
    // page gives way and scrolls, while its actions and the stop button
    // stay in view below it.
    auto *body = new ScrollPage;
    body->setObjectName(QStringLiteral("sweep.body"));
    auto *pages = new QVBoxLayout(body);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    // Every page sits in the column; only the current step's is shown, so
    // the hidden ones take no room.
    m_opening = new SweepOpeningPage(body);
    m_looking = new SweepLookbackPage(sweep, body);
    m_asking = new SweepReviewPage(body);
    m_tidying = new SweepSuggestionPage(SweepFlow::surroundings(), QStringLiteral("tidying"), body);
    m_resting = new SweepSuggestionPage(SweepFlow::oneself(), QStringLiteral("resting"), body);
    m_standing = new SweepGuidePage(context, body);
    auto *actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("sweep.actions"));
    auto *actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(0);
    const std::pair<QWidget *, QWidget *> pairs[] = {
        {m_opening, m_opening->actions()}, {m_looking, m_looking->actions()}, {m_asking, m_asking->actions()},
        {m_tidying, m_tidying->actions()}, {m_resting, m_resting->actions()}, {m_standing, m_standing->actions()},
    };
    for (const auto &[page, pageActions] : pairs) {
        page->hide();
        pages->addWidget(page);
        pageActions->hide();
        actionColumn->addWidget(pageActions);
        m_actionsOf.insert(page, pageActions);
    }
    m_headingOf = {{m_opening, m_opening->heading()}, {m_looking, m_looking->heading()},
                   {m_asking, m_asking->heading()},   {m_tidying, m_tidying->heading()},
                   {m_resting, m_resting->heading()}, {m_standing, m_standing->heading()}};
    // Each page's heading heads it for a reader, who can move to it.
    for (SweepLine *heading : std::as_const(m_headingOf))
        InkAccessible::setHeading(heading, 1);
    column->addSpacing(kTop);
    column->addStretch(1);
    if (context.snapshot) {
        column->addWidget(body);
    } else {
        auto *scroll = new SweepScroll(this);
        m_scroll = scroll;
        scroll->setObjectName(QStringLiteral("sweep.scroll"));
        // Never taller than the page: the spacers take the room left over.
        scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->keepBarPlace();
        scroll->setFocusPolicy(Qt::NoFocus); // the pages' own controls take the keys
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(body);
        body->setAutoFillBackground(false);
        column->addWidget(scroll);
    }
    column->addWidget(actions);
    column->addStretch(1);
    m_stop = SweepParts::button(column, L(QStringLiteral("やめる")), Kiv::font(12), {Kiv::Colour::inkFaint}, kStopGap);
    m_stop->setObjectName(QStringLiteral("sweep.stop"));
    column->addSpacing(kFoot);

    connect(m_opening, &SweepOpeningPage::advance, this, &SweepView::advance);
    connect(m_looking, &SweepLookbackPage::advance, this, &SweepView::advance);
    connect(m_asking, &SweepReviewPage::answered, this, [this](bool keep) { m_sweep.answer(keep); });
    for (SweepSuggestionPage *page : {m_tidying, m_resting}) {
        connect(page, &SweepSuggestionPage::another, this, &SweepView::anotherSuggestion);
        connect(page, &SweepSuggestionPage::next, this, &SweepView::nextFromSuggestion);
    }
    connect(m_standing, &SweepGuidePage::edited, this, [this](const QString &text) { m_guide = text; });
    connect(m_standing, &SweepGuidePage::finish, this, &SweepView::finish);
    connect(m_stop, &QAbstractButton::clicked, this, &SweepView::stop);

    connect(&m_sweep, &SweepModel::changed, this, &SweepView::refresh);
    refresh();
}

void SweepView::refresh()
{
    const SweepFlow::Sweeping sweeping = m_sweep.sweeping();
    const QDateTime now = Clock::current().now();
    QWidget *page = nullptr;
    switch (SweepFlow::pageOf(sweeping)) {
    case SweepFlow::Page::none:
        break;
    case SweepFlow::Page::opening:
        m_opening->refresh(sweeping, now);
        page = m_opening;
        break;
    case SweepFlow::Page::looking:
        m_looking->refresh();
        page = m_looking;
        break;
    case SweepFlow::Page::asking:
        m_asking->refresh(sweeping, m_sweep.sweepingTask(), now);
        page = m_asking;
        break;
    case SweepFlow::Page::tidying:
        m_tidying->refresh(now, m_suggestionOffset, false);
        page = m_tidying;
        break;
    case SweepFlow::Page::resting:
        m_resting->refresh(now, m_suggestionOffset, false);
        page = m_resting;
        break;
    case SweepFlow::Page::standing:
        m_standing->setGuide(m_guide);
        page = m_standing;
        break;
    }
    if (page == m_shown) {
        nameScroll();
        fitPage();
        sayPage();
        return;
    }
    // Show the new page before hiding the old, so the keyboard focus is
    // not handed to a page that is going away.
    if (page) {
        page->show();
        // (The review shows its choices only over a task.)
        m_actionsOf.value(page)->setVisible(page != m_asking || m_sweep.sweepingTask());
    }
    if (m_shown) {
        m_shown->hide();
        m_actionsOf.value(m_shown)->hide();
    }
    m_shown = page;
    nameScroll();
    fitPage();
    sayPage();
}

void SweepView::sayPage()
{
    // Each page that comes (the first as the sweep begins, each after a
    // press, the next task under the same choices) is said whole, as it
    // shows: its step, heading, question, suggestion and notes, then its
    // choices. The keyboard goes on to the page's first button, and a
    // screen reader would otherwise say only that button.
    QString spoken;
    if (m_shown) {
        QStringList lines = InkAccessible::textsIn(m_shown);
        if (const QStringList choices = InkAccessible::controlsIn(m_actionsOf.value(m_shown)); !choices.isEmpty())
            lines << choices.join(QStringLiteral(", "));
        spoken = lines.join(QLatin1Char('\n'));
    }
    if (spoken != m_spoken && !spoken.isEmpty())
        Announcer::of(this)->announce(spoken);
    m_spoken = spoken;
}

void SweepView::nameScroll()
{
    // Read by the page's heading when the keys come to it.
    if (SweepLine *heading = m_headingOf.value(m_shown); heading && m_scroll)
        m_scroll->setAccessibleName(heading->text());
}

void SweepView::fitPage()
{
    SweepLine *heading = m_headingOf.value(m_shown);
    if (!heading || width() <= 0)
        return;
    // The page's width: the screen's, less the scroll bar's place and its
    // balance.
    const int width =
        this->width() - (m_scroll ? 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll) : 0);
    for (SweepHeadings *headings : m_shown->findChildren<SweepHeadings *>())
        headings->fitTo(width);
    for (SweepLine *line : m_shown->findChildren<SweepLine *>())
        if (line != heading)
            line->fitTo(width, 1.0);
    // The room the page has once the paper around it is gone: the screen
    // less its buttons and the stop button below them.
    const int room =
        height() - kTop - heightAt(m_actionsOf.value(m_shown), width) - kStopGap - m_stop->sizeHint().height() - kFoot;
    // A suggestion gives way with its page's title, the two keeping their
    // proportion.
    SweepSuggestionPage *suggestion = m_shown == m_tidying ? m_tidying : m_shown == m_resting ? m_resting : nullptr;
    QWidget *page = m_shown;
    auto giveWay = [heading, suggestion, width](double s) {
        heading->fitTo(width, s);
        if (suggestion)
            suggestion->setSuggestionShare(s);
    };
    const double share = SweepFit::headingShare(
        [&giveWay, page, width](double s) {
            giveWay(s);
            return heightAt(page, width);
        },
        room);
    giveWay(share);
}

void SweepView::advance()
{
    if (!m_sweep.sweeping())
        return;
    m_sweep.setSweeping(SweepFlow::advanced(m_sweep.sweeping()));
}

void SweepView::anotherSuggestion()
{
    ++m_suggestionOffset;
    const QDateTime now = Clock::current().now();
    SweepSuggestionPage *page = m_shown == m_tidying ? m_tidying : m_shown == m_resting ? m_resting : nullptr;
    if (!page)
        return;
    page->refresh(now, m_suggestionOffset, true);
    fitPage();
    // The keyboard stays on the button: the new suggestion is said.
    Announcer::of(this)->announce(page->shown());
}

void SweepView::nextFromSuggestion()
{
    m_suggestionOffset = 0;
    advance();
}

void SweepView::finish()
{
    m_standing->stopWriting();
    m_sweep.end(m_guide, L(QStringLiteral("払いました。下ろしたものは、作務の「放下したもの」にあります。")));
}

void SweepView::stop()
{
    m_sweep.setSweeping(std::nullopt);
}

void SweepView::loadGuide()
{
    m_guide = m_sweep.lastGuide().value_or(QString());
    m_standing->setGuide(m_guide);
}

void SweepView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the screen comes on (not when the window is restored), the
    // guide starts from the one last set, and its page is said once laid
    // out (it is read as it shows).
    if (!event->spontaneous()) {
        loadGuide();
        QMetaObject::invokeMethod(this, &SweepView::sayPage, Qt::QueuedConnection);
    }
}

void SweepView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_paper->setGeometry(rect());
    fitPage();
}
