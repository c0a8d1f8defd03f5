/*
 * Builds the day's timeline once: a header with the calendar buttons, the legend, the hint, a box
 * of list rows, the empty-reason text, a column header, and 24 SlotRows, each holding an upper and
 * a lower SlotHalf. refresh() compares the model's line with the one last shown, the width class
 * and the actions pointer, and returns early when all match. Otherwise it sets what the calendar
 * access allows, rebuilds the all-day and untimed rows only when events or plans differ, and hands
 * each hour's model to its row and halves. settleOpeningStop then turns the halves' opening
 * buttons into a single Tab stop, which eventFilter moves along by Up, Down, Home and End.
 * resizeEvent only flips m_wide and emits wideChanged; the owner has to call refresh again.
 */
#include "views/day/DayTimeline.h"
#include "views/day/SlotHalf.h"

#include "core/L.h"
#include "views/day/DayLegend.h"
#include "views/day/DayStyle.h"
#include "views/day/SlotRow.h"
#include "views/day/UntimedPlanRow.h"
#include "views/ink/FocusFrame.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

DayTimeline::DayTimeline(const DayPageModel &page, bool snapshot, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
    , m_snapshot(snapshot)
{
    setObjectName(QStringLiteral("day.line"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 4);
    auto *heading =
        TextBlock::label(L(QStringLiteral("今日のならび")), Kiv::font(13), Tone{Kiv::Colour::inkSoft}, this);
    heading->setMaxLines(2); // beside the calendar button in a narrow page
    InkAccessible::setHeading(heading, 2);
    // No narrower than its longest word, so that its two lines hold it.
    double widest = 0;
    // Words are split at spaces; a heading without spaces counts as one word, so its whole width
    // becomes the minimum.
    for (const QString &word : heading->text().split(QLatin1Char(' ')))
        widest = std::max(widest, QFontMetricsF(heading->font()).horizontalAdvance(word));
    heading->setMinimumWidth(int(std::ceil(widest)));
    header->addWidget(heading, 1);
    // This stretch and the heading's stretch of 1 push the calendar buttons to the right edge.
    header->addStretch(1);
    m_readButton = DayStyle::button(L(QStringLiteral("カレンダーを読む")), DayStyle::text(12, Kiv::Colour::indigo),
                                    QStringLiteral("day.readCalendars"), this);
    m_settingsButton =
        DayStyle::button(L(QStringLiteral("{0}を開く"), L(QStringLiteral("設定"))),
                         DayStyle::text(12, Kiv::Colour::indigo), QStringLiteral("day.calendarSettings"), this);
    header->addWidget(m_readButton);
    header->addWidget(m_settingsButton);
    // The timeline does not act on calendars itself; both buttons only forward their clicks as
    // signals.
    connect(m_readButton, &InkButton::clicked, this, &DayTimeline::readCalendarsRequested);
    connect(m_settingsButton, &InkButton::clicked, this, &DayTimeline::calendarSettingsRequested);
    column->addLayout(header);

    auto *legend = new QHBoxLayout;
    legend->setSpacing(12);
    legend->addWidget(new DayLegend(this));
    legend->addStretch(1);
    column->addLayout(legend);

    auto *hint =
        new TextBlock(L(QStringLiteral("空いているところを押すと置けます。過ぎたところには、行ったことも書けます")),
                      Kiv::font(10), Tone{Kiv::Colour::inkGhost}, this);
    hint->setObjectName(QStringLiteral("day.placingHint"));
    // The hint's text is also given to every opening as its accessible description.
    m_hint = hint;
    hint->setBreaksByPhrase(true);
    column->addSpacing(3);
    column->addWidget(hint);
    column->addSpacing(8);

    // Holds the all-day events and untimed plans; rebuildLists empties and refills it.
    m_lists = new QWidget(this);
    m_listsLayout = new QVBoxLayout(m_lists);
    m_listsLayout->setContentsMargins(0, 0, 0, 0);
    m_listsLayout->setSpacing(0);
    column->addWidget(m_lists);

    // Empty until refresh sets a reason for the calendar access it sees.
    m_reason = new TextBlock(QString(), Kiv::font(12), Tone{Kiv::Colour::inkFaint}, this);
    m_reason->setObjectName(QStringLiteral("day.emptyReason"));
    m_reason->setBreaksByPhrase(true);
    m_reason->setContentsMargins(0, 10, 0, 10);
    column->addWidget(m_reason);

    m_columnHeader = new QWidget(this);
    auto *heads = new QHBoxLayout(m_columnHeader);
    // Over the hour rows' two columns, where they stand.
    heads->setContentsMargins(SlotHalf::columnsLeft(), 0, 0, 6);
    heads->setSpacing(SlotHalf::kColumnGap);
    const QFont headFont = Kiv::tracked(Kiv::font(13, Kiv::Design::serif), 4, 0.48);
    for (const auto &[key, tone] : {std::pair{QStringLiteral("予定"), Kiv::Colour::planned},
                                    std::pair{QStringLiteral("したこと"), Kiv::Colour::actual}}) {
        auto *head = TextBlock::label(L(key), headFont, Tone{tone}, m_columnHeader);
        head->setMaximumWidth(SlotHalf::columnWidthMax());
        heads->addWidget(head, 1);
    }
    heads->addStretch(0);
    // Hidden until refresh finds the page wide.
    m_columnHeader->setVisible(false);
    column->addWidget(m_columnHeader);

    // The hour rows are made once and never rebuilt. Each SlotRow receives its two halves, and
    // m_halves keeps them at 2h (upper) and 2h + 1 (lower), as refresh indexes them.
    for (int h = 0; h < 24; ++h) {
        auto *upper = new SlotHalf(true, snapshot);
        auto *lower = new SlotHalf(false, snapshot);
        auto *row = new SlotRow(h, upper, lower, snapshot, this);
        m_rows << row;
        m_halves << upper << lower;
        column->addWidget(row);
    }
}

// WriteOnly has its own text; Restricted and Denied share one. Any other access, FullAccess
// included, gets the prompt to read the calendars, though refresh hides the reason under full
// access.
QString DayTimeline::emptyReason(CalendarAccess access)
{
    const QString path = L(QStringLiteral("設定 → カレンダー"));
    switch (access) {
    case CalendarAccess::WriteOnly:
        return L(QStringLiteral("カレンダーのフォルダは、書き込みだけが許されています。\n{0} "
                                "で、読み書きできるフォルダを選んでください。"),
                 path);
    case CalendarAccess::Restricted:
    case CalendarAccess::Denied:
        return L(QStringLiteral("カレンダーへのアクセスが断られています。\n{0} "
                                "で許可してください。\nここに並ぶのはカレンダーのフォルダの予定です ── Google "
                                "カレンダーも、CalDAV を同期する道具でフォルダに写してあれば一緒に出ます。"),
                 path);
    default:
        return L(QStringLiteral("右上の「カレンダーを読む」を押すと、今日の予定がここに並びます"));
    }
}

void DayTimeline::refresh(const DayLineActions *actions)
{
    const DayPageModel::Line input = m_page.line();
    // Worked out before m_input is replaced; the first refresh always counts the lists as changed.
    const bool listsChanged = !m_haveInput || input.events != m_input.events || input.plans != m_input.plans;
    // Skipped only when the input, the width class last built and the actions pointer all match. A
    // resize that crossed the width mark thus builds again.
    if (m_haveInput && input == m_input && m_builtWide == m_wide && actions == m_actions)
        return; // nothing the timeline shows has changed
    // Counts only the passes that got past the check above.
    ++m_builds;
    m_builtWide = m_wide;
    m_haveInput = true;
    m_input = input;
    m_actions = actions;
    // Full access hides the reason and both buttons; any refused access shows the settings button;
    // every other access shows the read button.
    const bool full = input.access == CalendarAccess::FullAccess;
    const bool denied = input.access == CalendarAccess::Restricted || input.access == CalendarAccess::Denied
                        || input.access == CalendarAccess::WriteOnly;
    m_readButton->setVisible(!full && !denied);
    m_settingsButton->setVisible(denied);
    m_reason->setVisible(!full);
    m_reason->setText(full ? QString() : emptyReason(input.access));
    m_columnHeader->setVisible(m_wide);
    if (listsChanged)
        rebuildLists();

    // Only timed plans go into the hour rows; untimed ones appear in the lists.
    QList<DayPlan> timed;
    for (const DayPlan &p : input.plans)
        if (p.timed)
            timed << p;
    const QList<SlotRowModel> rows =
        DayLineRules::rows(input.events, timed, input.deeds, input.calendarDeeds, input.today, input.nowMinute);
    // DayLineRules::rows is indexed 0 to 23 here, one model per hour.
    for (int h = 0; h < 24; ++h) {
        m_rows[h]->set(rows[h], actions);
        // Each half draws the entries that begin in it; built again only
        // when they differ.
        m_halves[2 * h]->build(rows[h], m_wide, actions);
        m_halves[2 * h + 1]->build(rows[h], m_wide, actions);
    }
    // Run last, because building the halves makes and hides the opening buttons it chooses among.
    settleOpeningStop();
}

QList<InkButton *> DayTimeline::openings() const
{
    QList<InkButton *> out;
    // An opening is a visible InkButton whose name starts with day.opening and that has a start
    // property; hidden ones are never stops.
    for (InkButton *b : findChildren<InkButton *>())
        if (b->objectName().startsWith(QLatin1String("day.opening")) && !b->isHidden()
            && b->property("start").isValid())
            out << b;
    // Sorted by start minute; at an equal start, the plan opening (asDeed false) comes before the
    // deed opening. The stable sort keeps findChildren order for any other ties.
    std::stable_sort(out.begin(), out.end(), [](const InkButton *a, const InkButton *b) {
        const int sa = a->property("start").toInt(), sb = b->property("start").toInt();
        if (sa != sb)
            return sa < sb;
        return a->property("asDeed").toBool() < b->property("asDeed").toBool();
    });
    return out;
}

void DayTimeline::settleOpeningStop()
{
    // A still snapshot takes no keyboard, so no stop is given.
    if (m_snapshot)
        return;
    const QList<InkButton *> all = openings();
    // The user's choice is kept only while it is still a shown opening; the QPointer turns null if
    // that button was deleted.
    if (!m_stopChosen || !m_stop || !all.contains(m_stop.data())) {
        m_stopChosen = false;

        // Otherwise the first opening is used. On today, the first whose half hour ends after now
        // is used instead: at 9:10 (550), the 9:00 opening (540 + 30 = 570) is chosen, while 8:30
        // (510 + 30 = 540) is not.
        m_stop = all.isEmpty() ? nullptr : all.first();
        // Today, the half hour of the present time, or the next free one.
        if (m_input.today)
            for (InkButton *b : all)
                if (b->property("start").toInt() + 30 > m_input.nowMinute) {
                    m_stop = b;
                    break;
                }
    }
    // Each button is set up once, marked by dayOpeningWatched. Focus policy is set on every pass,
    // so only the stop takes Tab; the rest still take clicks.
    for (InkButton *b : all) {
        if (!b->property("dayOpeningWatched").toBool()) {
            b->setProperty("dayOpeningWatched", true);
            b->setAccessibleDescription(m_hint->text());
            b->setProperty("focusGroup", QStringLiteral("day.openings"));
            b->installEventFilter(this);
        }
        b->setFocusPolicy(b == m_stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool DayTimeline::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any object that is not a watched opening go to the base handler.
    auto *button = qobject_cast<InkButton *>(watched);
    if (!button || !button->property("dayOpeningWatched").toBool())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // A slot the keyboard comes to from elsewhere says what the open
        // slots do, the page's hint; the arrows then go from slot to slot
        // by their times alone. Each description is set before the keyboard
        // arrives (the arrows below, FocusOut): a slot that changed what it
        // says as it took the keyboard would read as changed under the key.
        m_stopChosen = true;
        // Reaching a different opening moves the stop to it, so a later Tab comes back there.
        if (button != m_stop) {
            m_stop = button;
            settleOpeningStop();
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Restores the hint that an arrow move cleared on arrival, so the next arrival from
        // elsewhere reads it again.
        if (button->accessibleDescription() != m_hint->text())
            button->setAccessibleDescription(m_hint->text());
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key with any modifier but the keypad one passes on untouched.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const QList<InkButton *> all = openings();
        // If the button is no longer among the openings, at is -1 and nothing moves, though the
        // key is still eaten.
        const qsizetype at = all.indexOf(button);
        qsizetype to = -1;
        // Up and down go along the day; left and right stay the page's
        // (they change the day).
        switch (key->key()) {
        case Qt::Key_Up:
            to = at - 1;
            break;
        case Qt::Key_Down:
            to = at + 1;
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            // On an empty list this is -1, which the bounds check below refuses.
            to = all.size() - 1;
            break;
        default:
            return false;
        }
        // Up at the first opening or Down at the last leaves the focus where it is.
        if (at >= 0 && to >= 0 && to < all.size() && to != at) {
            InkButton *next = all[to];
            m_stop = next;
            m_stopChosen = true;
            settleOpeningStop();
            // Cleared so an arrow step does not read the hint again; FocusOut puts it back.
            next->setAccessibleDescription(QString());
            // A keyboard reason is given, as if Tab had moved the focus.
            next->setFocus(Qt::TabFocusReason);
            // Only the nearest enclosing scroll area is asked to bring the button into view.
            for (QWidget *w = next->parentWidget(); w; w = w->parentWidget())
                if (auto *area = qobject_cast<QScrollArea *>(w)) {
                    area->ensureWidgetVisible(next);
                    break;
                }
        }
        // The four keys are eaten even at either end, so they never reach the page's scroll area.
        return true; // up and down stay within the day
    }
    return QWidget::eventFilter(watched, event);
}

void DayTimeline::rebuildLists()
{
    // Each row widget and its layout item are deleted; the row's children go with it.
    while (QLayoutItem *item = m_listsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Only all-day events are listed here; timed events belong to the hour rows.
    for (const DayEvent &e : m_input.events) {
        if (!e.isAllDay)
            continue;
        auto *line = new QWidget(m_lists);
        line->setObjectName(QStringLiteral("day.allDay"));
        // Reached by Tab as the timed events are, and read as one line.
        line->setFocusPolicy(Qt::StrongFocus);
        FocusFrame::attach(line);
        InkAccessible::setRole(line, QAccessible::ListItem); // an item of the day, as the timed events are
        // The name carries the all-day label too, so a screen reader hears the line as one item.
        line->setAccessibleName(L(QStringLiteral("終日")) + QLatin1Char(' ') + e.title);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 4);
        row->setSpacing(8);
        row->addWidget(TextBlock::label(L(QStringLiteral("終日")), Kiv::font(10), Tone{Kiv::Colour::inkFaint}, line));
        row->addWidget(TextBlock::label(e.title, Kiv::font(12), Tone{Kiv::Colour::inkSoft}, line), 1);
        m_listsLayout->addWidget(line);
        showNow(line);
    }
    // The lambdas capture this pointer and the plan by value, not the timeline's member.
    const DayLineActions *actions = m_actions;
    for (const DayPlan &p : m_input.plans) {
        if (p.timed)
            continue;
        auto *row = new UntimedPlanRow(
            p, [actions, p] { actions->start(p); }, [actions, p] { actions->edit(p); }, m_lists);
        m_listsLayout->addWidget(row);
        showNow(row);
    }
}

void DayTimeline::showNow(QWidget *line)
{
    // Shown at once, not at the layout's queued show, so the timeline has
    // its height when the page scrolls to the hour.
    if (m_lists->isVisible())
        line->show();
}

void DayTimeline::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width class flips at DayLineRules::kWideFrom. Only a crossing emits wideChanged, and
    // nothing is rebuilt here.
    const bool wide = event->size().width() >= DayLineRules::kWideFrom;
    if (wide == m_wide)
        return;
    m_wide = wide;
    emit wideChanged(wide);
}
