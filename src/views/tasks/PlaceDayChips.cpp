#include "views/tasks/PlaceDayChips.h"

#include "core/L.h"
#include "model/TaskPlacement.h"
#include "views/ink/ChipButton.h"
#include "views/ink/FlowLayout.h"
#include "views/ink/TextBlock.h"

#include <QVBoxLayout>

PlaceDayChips::PlaceDayChips(TaskPlacement &placement, const QString &hint, QWidget *parent)
    : QWidget(parent)
    , m_placement(placement)
{
    setObjectName(QStringLiteral("tasks.placeChips"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    // The hint follows the heading on its line, or goes to the next and
    // wraps there where a narrowed panel has no room for both.
    auto *heading = new FlowLayout(6);
    auto *title = TextBlock::label(L(QStringLiteral("いつに置く")), Kiv::font(10), {Kiv::Colour::inkSoft});
    auto *note = TextBlock::label(hint.isEmpty() ? L(QStringLiteral("向き合う日。時刻は一日の頁で")) : hint,
                                  Kiv::font(9), {Kiv::Colour::inkFaint});
    note->setMaxLines(3);
    heading->addWidget(title);
    heading->addWidget(note);
    column->addLayout(heading);

    // The chips wrap where a narrowed panel has no room for them in a line.
    auto *chips = new FlowLayout(5);
    m_today = new ChipButton;
    m_today->setObjectName(QStringLiteral("tasks.place.today"));
    m_tomorrow = new ChipButton;
    m_tomorrow->setObjectName(QStringLiteral("tasks.place.tomorrow"));
    m_other = new ChipButton;
    m_other->setObjectName(QStringLiteral("tasks.place.other"));
    m_calendar = new ChipButton;
    m_calendar->setObjectName(QStringLiteral("tasks.place.calendar"));
    m_calendar->setSymbol(Symbol::calendar);
    m_calendar->setName(L(QStringLiteral("暦から日を選ぶ")));
    // Named with its group, as the chips beside it: the due day has a
    // calendar chip too.
    m_calendar->setAccessibleName(
        L(QStringLiteral("{0}：{1}"), L(QStringLiteral("いつに置く")), L(QStringLiteral("暦から日を選ぶ"))));
    m_calendar->setCheckable(false); // it opens the calendar: a plain button
    for (ChipButton *chip : {m_today, m_tomorrow, m_other, m_calendar})
        chips->addWidget(chip);
    column->addLayout(chips);

    connect(m_today, &ChipButton::clicked, this, [this] { m_placement.toggleNear(false); });
    connect(m_tomorrow, &ChipButton::clicked, this, [this] { m_placement.toggleNear(true); });
    connect(m_other, &ChipButton::clicked, this, [this] {
        if (m_placement.tapOther())
            emit calendarRequested();
    });
    connect(m_calendar, &ChipButton::clicked, this, &PlaceDayChips::calendarRequested);
    connect(&m_placement, &TaskPlacement::changed, this, &PlaceDayChips::refresh);
    refresh();
}

void PlaceDayChips::refresh()
{
    const PlaceChipLine line = m_placement.chipLine();
    // Named with their group: the due day's chips read alike.
    const QString group = L(QStringLiteral("いつに置く"));
    const auto named = [&group](ChipButton *chip, const QString &text) {
        chip->setText(text);
        chip->setAccessibleName(L(QStringLiteral("{0}：{1}"), group, text));
    };
    named(m_today, line.todayText);
    m_today->setLit(line.todayLit);
    named(m_tomorrow, line.tomorrowText);
    m_tomorrow->setLit(line.tomorrowLit);
    m_other->setVisible(line.firstOther.has_value());
    named(m_other, line.otherText);
    m_other->setLit(true);
}
