/*
 * Keeps the chosen task titles in click order, matched through TaskTitle::same. From that list it
 * derives each row's position, the run's estimated length, the summary line and whether confirm is
 * allowed, and then hands the list to the run model.
 */
#include "views/timer/RoundsChoice.h"

#include "core/L.h"
#include "core/Mode.h"
#include "core/TaskTitle.h"
#include "model/RunModel.h"

#include <algorithm>

namespace {

qsizetype indexOf(const QStringList &chosen, const QString &title)
{
    for (qsizetype i = 0; i < chosen.size(); ++i)
        if (TaskTitle::same(chosen.at(i), title))
            return i;
    return -1;
}

} // namespace

void RoundsChoice::toggle(const QString &title)
{
    const qsizetype at = indexOf(m_chosen, title);
    // A match removes the stored entry even when its spelling differs from the clicked title, so a
    // title is never held twice.
    if (at >= 0)
        m_chosen.removeAt(at);
    else
        m_chosen << title;
}

std::optional<int> RoundsChoice::position(const QString &title) const
{
    const qsizetype at = indexOf(m_chosen, title);
    if (at < 0)
        return std::nullopt;
    // Positions start at 1: the first chosen title gives 1.
    return int(at) + 1;
}

int RoundsChoice::minutes(int rounds)
{
    // 3 rounds give 10 × 3 + 1 × 2 = 32 minutes. Zero or negative counts give 0 rather than a
    // negative length.
    return rounds < 1 ? 0 : kRoundMinutes * rounds + kBreakMinutes * (rounds - 1);
}

QString RoundsChoice::span() const
{
    // Minutes become seconds for spanString.
    return spanString(minutes(int(m_chosen.size())) * 60.0);
}

QString RoundsChoice::summary() const
{
    if (m_chosen.isEmpty())
        return L(QStringLiteral("まだ選んでいません"));
    return L(QStringLiteral("{0}つ ・ およそ {1}"), m_chosen.size(), span());
}

bool RoundsChoice::canConfirm() const
{
    // Titles that are blank after trimming don't count, so a choice made only of blanks cannot be
    // confirmed.
    return std::any_of(m_chosen.begin(), m_chosen.end(), [](const QString &t) { return !t.trimmed().isEmpty(); });
}

void RoundsChoice::confirm(RunModel &run) const
{
    run.beginRounds(m_chosen);
}

QString RoundsChoice::explanation()
{
    return L(QStringLiteral(
                 "選んだ順に、{0}分ずつ。あいだに {1}分。\n早く済んだら「了とする」か「手を離す」で次へ回ります。"),
             kRoundMinutes, kBreakMinutes);
}
