/*
 * Composes a task row's visible and spoken texts from the item, plus the placed days and now for
 * the placed-day part. subtitle() and readOut() draw on the same facts: the first joins them on
 * one line, and the second puts one per line and ends with helpText(). The note used throughout is
 * the user part that ProgressNote::userText takes from the item's notes.
 */
#include "model/TodoRowText.h"

#include "core/L.h"
#include "model/PlaceDay.h"

namespace TodoRowText {

bool isLocal(const TaskRef &ref)
{
    // Any source other than exactly "local" counts as an outside task.
    return ref.source == QStringLiteral("local");
}

QString dueText(const TodoItem &item)
{
    if (!item.due)
        return QString();
    return PlaceDay::monthDay(*item.due);
}

QString subtitle(const TodoItem &item, const QList<QDateTime> &placedDays, const QDateTime &now)
{
    QStringList parts;
    if (!item.listName.isEmpty())
        parts << item.listName;
    if (item.due)
        parts << L(QStringLiteral("{0}まで"), dueText(item));
    if (!placedDays.isEmpty())
        parts << L(QStringLiteral("{0}に置いた"), PlaceDay::dayLabel(placedDays.first(), now));
    return parts.join(QStringLiteral(" ・ "));
}

QString readOut(const TodoItem &item, const QList<QDateTime> &placedDays, const QDateTime &now)
{
    QStringList lines;
    // An outside task opens with the reminders list it came from; a local task has no such line.
    if (!isLocal(item.ref))
        lines << (item.listName.isEmpty() ? L(QStringLiteral("リマインダーから"))
                                          : L(QStringLiteral("リマインダー「{0}」から"), item.listName));
    if (item.due)
        lines << L(QStringLiteral("{0}まで"), dueText(item));
    if (!placedDays.isEmpty())
        lines << L(QStringLiteral("{0}に置いた"), PlaceDay::dayLabel(placedDays.first(), now));
    // The help text always ends the read-out, so it has at least one line even with no facts.
    lines << helpText(item);
    return lines.join(QLatin1Char('\n'));
}

bool hasUserNote(const TodoItem &item)
{
    return !ProgressNote::userText(item.notes).isEmpty();
}

QString helpText(const TodoItem &item)
{
    QString base = isLocal(item.ref) ? L(QStringLiteral("押すと、始める・いつまでに・置く"))
                                     : L(QStringLiteral("押すと、始める・覚え書き（名前と期限は向こうで）"));
    const QString note = ProgressNote::userText(item.notes);
    if (note.isEmpty())
        return base;
    return L(QStringLiteral("{0}\n\n覚え書き: {1}"), base, note);
}

QString noteHelp(const TodoItem &item)
{
    return hasUserNote(item) ? L(QStringLiteral("覚え書きを直す")) : L(QStringLiteral("覚え書きを書く"));
}

} // namespace TodoRowText
