/*
 * Builds the sheet that retimes one plan: its title, a hint when the plan had a day but no time, a
 * time-and-length chooser capped at limit, and the shared editor buttons. Confirming passes the
 * chooser's start and minutes to move and closes the sheet; remove is handed to the editor buttons
 * with its label.
 */
#include "views/day/PlanEditor.h"

#include "core/L.h"
#include "model/DayPageRules.h"
#include "views/day/DayStyle.h"
#include "views/day/TimeAndLength.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QVBoxLayout>

PlanEditor::PlanEditor(const DayPlan &plan, int limit, std::optional<int> now, Move move, std::function<void()> remove,
                       QWidget *parent)
    : DaySheet(QStringLiteral("day.planEditor"), 14, parent)
{
    setWindowTitle(L(QStringLiteral("時刻を直す")));
    auto *title = TextBlock::label(plan.title, Kiv::font(16, Kiv::Design::serif), Tone{Kiv::Colour::ink}, this);
    title->setMaxLines(2);
    column()->addWidget(title);
    // An untimed plan gets a note that entering a time places it on the timeline.
    if (!plan.timed) {
        auto *hint = new TextBlock(L(QStringLiteral("日だけ決めてありました。時刻を入れると、帯に並びます。")),
                                   Kiv::font(10), Tone{Kiv::Colour::inkFaint}, this);
        hint->setObjectName(QStringLiteral("day.planEditor.untimedHint"));
        hint->setBreaksByPhrase(true);
        column()->addWidget(hint);
    }
    m_chooser = new TimeAndLength(QStringLiteral("planEditor"), this);
    // The start comes from the rules for this plan and the present minute; the length is the
    // plan's own.
    m_chooser->set(DayPageRules::planEditorStart(plan, now), plan.minutes, limit);
    column()->addWidget(m_chooser);

    InkButton *ok = addEditorButtons(QStringLiteral("planEditor"), L(QStringLiteral("外す|予定")), std::move(remove));
    // move is moved into the lambda, which owns it for as long as the connection lives.
    connect(ok, &InkButton::clicked, this, [this, move = std::move(move)] {
        move(m_chooser->start(), m_chooser->minutes());
        accept();
    });
}

int PlanEditor::start() const
{
    return m_chooser->start();
}

int PlanEditor::minutes() const
{
    return m_chooser->minutes();
}
