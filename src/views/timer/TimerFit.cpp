#include "views/timer/TimerFit.h"

#include "core/Kiv.h"
#include "views/timer/CompletionView.h"
#include "views/timer/RunningColumn.h"
#include "views/timer/TimerControls.h"
#include "views/timer/TimerFace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

TimerFit::TimerFit(const Screen &screen)
    : m_screen(screen)
{
}

void TimerFit::fit()
{
    const Screen &s = m_screen;
    if (!s.scroll || m_fitting || !s.column->face()->placedFace())
        return;
    m_fitting = true;
    if (!s.column->isVisibleTo(s.screen)) {
        placeCompletion();
        m_fitting = false;
        return;
    }
    // The room without a scroll bar, and what the column holds at its full
    // width; where even the last level does not fit, the scroll bar's
    // width is taken from it and the column measured again.
    const QSize view = viewWithoutBar();
    const int chrome = s.header->sizeHint().height() + s.foot->sizeHint().height();
    const int room = view.height() - chrome;
    // The sitting places the controls for every look of the run; a window
    // dragged about a height keeps the level the sitting settled at.
    const TimerViewState::Face look = s.column->sitFace();
    // Where the window kept its size and only the room changed (the foot
    // giving up its second line as a run begins), the level is found
    // afresh: the room did not move under a dragging hand.
    const QSize window = s.screen->window()->size();
    const bool held = window != m_window || room == m_room;
    m_window = window;
    const std::optional<RunningFit::Level> settled = m_levelLook == look && held ? m_level : std::nullopt;
    RunningFit::Column sit;
    RunningFit::Column column;
    RunningFit::Level level = RunningFit::Level::whole;
    RunningFit::Layout layout;
    RunningFit::Layout sitting;
    int laidWidth = 0;
    auto lay = [&](int width) {
        laidWidth = width;
        // The sitting places the controls as it stands in this window: it
        // is measured again without the scroll bar's width only where it
        // scrolls itself, not where another look does.
        if (sit.rows.empty() || sitting.scrolls) {
            sit = s.column->measureSit(width);
            level = RunningFit::settle(sit, room, settled);
            sitting = RunningFit::at(sit, level, room);
        }
        if (s.column->face()->placedLarge().value_or(true)) {
            column = sit;
            layout = sitting;
        } else {
            column = s.column->measureColumn(width);
            layout = RunningFit::pinned(column, room, sitting.controls);
        }
    };
    lay(view.width());
    if (layout.scrolls)
        lay(view.width() - barWidth());
    showBar(layout.scrolls);
    if (column != m_measured || sit != m_measuredSit || room != m_room || level != m_level || look != m_levelLook) {
        m_measured = column;
        m_measuredSit = sit;
        m_room = room;
        m_level = level;
        m_levelLook = look;
        apply(layout, laidWidth);
        s.body->setMinimumHeight(chrome + layout.height);
        settle();
    }
    m_fitting = false;
}

void TimerFit::apply(const RunningFit::Layout &layout, int width)
{
    m_screen.column->applyLayout(layout, width);
    // The column stands where the sitting's, with all it may hold, would
    // stand centred: what a paused round adds below the controls comes
    // into room kept for it, and the controls stand where they stood.
    m_screen.topGap->changeSize(0, layout.top, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_screen.bottomGap->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_screen.body->layout()->invalidate();
}

void TimerFit::placeCompletion()
{
    forgetColumn();
    const int room = completionRoom();
    if (!m_screen.completion->isVisibleTo(m_screen.screen)) {
        showBar(false);
        placeCompletionAt(RunningFit::kOuterGap, room);
        return;
    }
    // Centred in the room; but where its row of ways on would stand over
    // the place the sitting's controls hold in this room (the main button
    // a moment ago), moved up or down just clear of it, so that a click
    // meant for Pause never lets the run go. Where the room is too short
    // for that, the brush circle gives way first. The completion as it
    // stands tells where its ways on stand with the circle and without.
    const int height = completionHeight();
    const int centred = std::max(RunningFit::kOuterGap, (room - height) / 2);
    showBar(false);
    placeCompletionAt(centred, room);
    const Standing standing = standingAt(centred, height);
    Clear clear = clearOfControls(room);
    for (const bool mark : {true, false}) {
        clear.take(standing, mark);
        if (const std::optional<int> top = clearTop(clear)) {
            m_screen.body->setMinimumHeight(0);
            m_screen.completion->setMarkShown(mark);
            placeCompletionAt(*top, room);
            return;
        }
    }
    clear.take(standing, false);
    placeCompletionScrolled(clear);
}

void TimerFit::forgetColumn()
{
    if (!m_level)
        return;
    m_level.reset();
    m_levelLook.reset();
    m_measured = {};
    m_measuredSit = {};
    m_room = -1;
    m_screen.body->setMinimumHeight(0);
}

int TimerFit::completionRoom() const
{
    return viewWithoutBar().height() - m_screen.header->sizeHint().height() - m_screen.foot->sizeHint().height();
}

int TimerFit::completionHeight() const
{
    const CompletionView *completion = m_screen.completion;
    if (!completion->isVisibleTo(m_screen.screen))
        return 0;
    return completion->hasHeightForWidth() ? completion->heightForWidth(viewWithoutBar().width())
                                           : completion->sizeHint().height();
}

void TimerFit::placeCompletionAt(int top, int room)
{
    // The gap below the completion as large as the room leaves it.
    const Screen &s = m_screen;
    s.topGap->changeSize(0, top, QSizePolicy::Minimum, QSizePolicy::Fixed);
    s.bottomGap->changeSize(0, std::clamp(room - top - completionHeight(), 0, RunningFit::kOuterGap),
                            QSizePolicy::Minimum, QSizePolicy::Expanding);
    s.body->layout()->invalidate();
    settle();
}

TimerFit::Standing TimerFit::standingAt(int centred, int height) const
{
    const CompletionView *completion = m_screen.completion;
    return {height, completion->pos().y() - centred, completion->actionsArea(), completion->markShown(),
            completion->markRoom()};
}

TimerFit::Clear TimerFit::clearOfControls(int room) const
{
    // The controls as the column last stood (hidden, it keeps its place).
    const QWidget *controls = m_screen.column->controls()->controls();
    Clear clear;
    clear.room = room;
    // Never touching the header above or the foot's controls below: as far
    // from them as the rows of this text size stand apart.
    clear.edge = RunningFit::closedGapAt(Kiv::scale());
    clear.pauseTop = controls->mapTo(m_screen.body, QPoint(0, controls->layout()->contentsMargins().top())).y();
    clear.pauseBottom = controls->mapTo(m_screen.body, QPoint(0, controls->height())).y();
    return clear;
}

void TimerFit::Clear::take(const Standing &standing, bool mark)
{
    const int change = (int(mark) - int(standing.markShown)) * standing.markRoom;
    height = standing.height + change;
    actions = standing.actions.isEmpty() ? QRect() : standing.actions.translated(0, standing.offset + change);
}

void TimerFit::placeCompletionScrolled(const Clear &clear)
{
    // Too short even so (the least window at the largest text): without
    // the circle, at the top of the room where its ways on stand clear of
    // the controls' place there, else below that place; the screen scrolls
    // to it.
    const Screen &s = m_screen;
    s.completion->setMarkShown(false);
    showBar(true);
    const QRect atTop = clear.actions.translated(0, RunningFit::kOuterGap);
    const bool topClear =
        atTop.isEmpty() || atTop.bottom() + clear.edge < clear.pauseTop || atTop.top() > clear.pauseBottom + clear.edge;
    const int top = topClear ? RunningFit::kOuterGap : clear.pauseBottom + 8 - clear.actions.top();
    placeCompletionAt(top, clear.room);
    // Measured as it stands once the scroll bar takes its width (taller,
    // where its lines wrap sooner), so that it never runs into the foot.
    const int narrower = viewWithoutBar().width() - barWidth();
    const CompletionView *completion = s.completion;
    const int scrolled = completion->hasHeightForWidth() ? completion->heightForWidth(narrower) : clear.height;
    s.body->setMinimumHeight(s.header->sizeHint().height() + top + std::max(clear.height, scrolled)
                             + RunningFit::kOuterGap + s.foot->sizeHint().height());
    settle();
}

std::optional<int> TimerFit::clearTop(const Clear &c)
{
    // Only where it stands whole in the room, its gaps kept.
    if (c.height + 2 * std::max(c.edge, 1) > c.room)
        return std::nullopt;
    const int centred = std::max(RunningFit::kOuterGap, (c.room - c.height) / 2);
    const QRect actions = c.actions.translated(0, centred);
    if (actions.isEmpty() || actions.bottom() < c.pauseTop || actions.top() > c.pauseBottom)
        return centred;
    // Clear of it by a little paper where the room allows, else by a pixel.
    for (const auto &[clear, edge] : {std::pair{8, std::max(4, c.edge)}, std::pair{1, c.edge}}) {
        const int up = centred - (actions.bottom() + 1 + clear - c.pauseTop);
        const int down = centred + (c.pauseBottom + clear - actions.top());
        const bool upFits = up >= edge;
        const bool downFits = down + c.height <= c.room - edge;
        if (upFits && (!downFits || centred - up <= down - centred))
            return up;
        if (downFits)
            return down;
    }
    return std::nullopt;
}

QSize TimerFit::viewWithoutBar() const
{
    QScrollArea *scroll = m_screen.scroll;
    QSize view = scroll->maximumViewportSize();
    if (scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        view.rwidth() += barWidth();
    return view;
}

int TimerFit::barWidth() const
{
    return m_screen.scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_screen.scroll);
}

void TimerFit::showBar(bool scrolls)
{
    // The bar shows exactly where the fit decided that the screen scrolls,
    // never because what stood there a moment before was taller: a bar
    // that came by itself would take its width from the column, wrap its
    // lines sooner and so keep itself.
    const Qt::ScrollBarPolicy policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (m_screen.scroll->verticalScrollBarPolicy() != policy)
        m_screen.scroll->setVerticalScrollBarPolicy(policy);
}

void TimerFit::settle()
{
    // The column's layouts run the innermost first, each telling the one
    // around it its new sizes; then the scroll area sizes the column from
    // what it asks.
    QWidget *body = m_screen.body;
    QList<QPair<int, QLayout *>> layouts;
    for (QWidget *w : body->findChildren<QWidget *>())
        if (QLayout *inner = w->layout(); inner && !w->isHidden()) {
            int depth = 0;
            for (QWidget *up = w; up && up != body; up = up->parentWidget())
                ++depth;
            layouts.append({depth, inner});
        }
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[depth, inner] : layouts)
        inner->activate();
    body->layout()->activate();
    if (m_screen.scroll) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_screen.scroll, &request);
    }
}
