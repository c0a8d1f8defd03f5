/*
 * Pure rules for the sweep screen, each reading the optional sweep state and returning a value to
 * show, so the pages hold none of these rules themselves. pageOf and advanced work on the sweep's
 * current step: the first maps the step kind to a page, the second moves to the following step.
 * The opening count, the look-back button label and the review position depend on how many targets
 * the sweep carries. heading joins Totonoe's numerals and labels by index. shownIndex turns a date
 * and a count of asks into a wrapping index for suggestionLine.
 */
#include "views/daily/SweepFlow.h"

#include "core/L.h"
#include "stores/Totonoe.h"

#include <algorithm>

namespace SweepFlow {

using Kind = ::Sweeping::Step::Kind;

Page pageOf(const Sweeping &sweeping)
{
    if (!sweeping)
        return Page::none;
    switch (sweeping->step.kind) {
    case Kind::opening:
        return Page::opening;
    case Kind::looking:
        return Page::looking;
    case Kind::asking:
        return Page::asking;
    case Kind::tidying:
        return Page::tidying;
    case Kind::resting:
        return Page::resting;
    case Kind::standing:
        return Page::standing;
    }
    // Reached only for a kind value outside the listed enumerators.
    return Page::none;
}

Sweeping advanced(const Sweeping &sweeping)
{
    if (!sweeping)
        return std::nullopt;
    ::Sweeping next = *sweeping;
    // The copy keeps every target; only the step is replaced, and Step::following is told how many
    // targets there are.
    next.step = ::Sweeping::Step::following(sweeping->step, int(sweeping->targets.size()));
    return next;
}

QString countLine(const Sweeping &sweeping)
{
    if (sweeping && !sweeping->targets.isEmpty())
        return L(QStringLiteral("抱えているもの {0} 件を、ひとつずつ"), int(sweeping->targets.size()));
    return L(QStringLiteral("抱えているもので、払うものはありません"));
}

QString lookbackNext(const Sweeping &sweeping)
{
    if (sweeping && !sweeping->targets.isEmpty())
        return L(QStringLiteral("払いへ"));
    return L(QStringLiteral("次へ"));
}

QString position(const Sweeping &sweeping)
{
    if (!sweeping || sweeping->step.kind != Kind::asking)
        return QString();
    // The step index counts from 0, so index 2 with seven targets reads "3 / 7".
    return QStringLiteral("%1 / %2").arg(sweeping->step.index + 1).arg(sweeping->targets.size());
}

QString heading(int index)
{
    const QStringList &numerals = Totonoe::numerals();
    const QStringList &labels = Totonoe::labels();
    if (index < 0 || index >= numerals.size() || index >= labels.size())
        return QString();
    return numerals.at(index) + QLatin1Char(' ') + labels.at(index);
}

double barWidth(int minutes, int total, double available)
{
    // A total below 1 gives a zero share instead of dividing by zero; 30 of 120 minutes in 200
    // points gives 50, and 0 minutes gives the 1-point floor.
    const double fraction = total >= 1 ? double(minutes) / double(total) : 0.0;
    return std::max(1.0, fraction * available);
}

Suggestions surroundings()
{
    return {1,
            L(QStringLiteral("身のまわりを整える")),
            L(QStringLiteral("身のまわりにも、ひとつ手を入れませんか。")),
            Totonoe::surroundings(),
            L(QStringLiteral("全部でなくてよい。ひとつだけ。")),
            L(QStringLiteral("次へ"))};
}

Suggestions oneself()
{
    return {2,
            L(QStringLiteral("自分を整える")),
            L(QStringLiteral("自分にも、少し手を入れませんか。")),
            Totonoe::oneself(),
            L(QStringLiteral("道場では、この日に髪を剃り、風呂を焚きました。")),
            L(QStringLiteral("標へ"))};
}

int shownIndex(int count, const QDateTime &on, int offset, const QTimeZone &zone)
{
    // A count of 0 is treated as 1, so the modulo below never divides by zero.
    const int n = std::max(count, 1);
    // The offset only grows from 0; a negative one would still land in the list.
    const int sum = Totonoe::start(count, on, zone) + offset % n + n;
    // Count 5, start 3, offset 4: 3 + 4 + 5 = 12, and 12 % 5 = 2.
    return sum % n;
}

QString suggestionLine(const Suggestions &page, const QDateTime &on, int offset, const QTimeZone &zone)
{
    // Without items there is nothing to index, so the line is empty.
    if (page.items.isEmpty())
        return QString();
    const QString &item = page.items.at(shownIndex(int(page.items.size()), on, offset, zone));
    return L(QStringLiteral("今日は、{0}。"), item);
}

QString guideShown(const QString &guide)
{
    return guide.isEmpty() ? QStringLiteral("\u3000") : guide;
}

} // namespace SweepFlow
