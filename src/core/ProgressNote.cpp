/*
 * Keeps a task's notes as the user's own text plus progress lines, each starting with the
 * stopwatch mark, a local day and a space. merged rewrites or appends the line for one day,
 * userText strips every such line, and replacingUserText puts new user text ahead of the kept
 * progress lines.
 */
#include "core/TaskSource.h"

namespace ProgressNote {

namespace {
const QString kStopwatch = QStringLiteral("⏱");

// Only spaces, tabs and other space separators; a line holding a line or
// paragraph separator (or any other break) is not blank.
bool isBlankLine(const QString &line)
{
    for (QChar c : line)
        if (c != QLatin1Char('\t') && c.category() != QChar::Separator_Space)
            return false;
    return true;
}
} // namespace

QString dayString(const QDateTime &date)
{
    // Uses the local calendar day, so a session just after local midnight counts toward the new
    // day.
    return date.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString line(const TaskProgress &progress)
{
    return kStopwatch + QLatin1Char(' ') + dayString(progress.day) + QStringLiteral(" 集中")
           + QString::number(progress.sessions) + QStringLiteral("回 ") + QString::number(progress.minutes)
           + QStringLiteral("分（Quillmere）");
}

QString merged(const std::optional<QString> &notes, const TaskProgress &progress)
{
    QString newLine = line(progress);
    if (!notes || notes->isEmpty())
        return newLine;
    // Only the first line matching this day's prefix is replaced; lines for other days stay as
    // they are.
    const QString prefix = kStopwatch + QLatin1Char(' ') + dayString(progress.day) + QLatin1Char(' ');
    QStringList lines = notes->split(QLatin1Char('\n'));
    for (QString &l : lines) {
        if (l.startsWith(prefix)) {
            l = newLine;
            return lines.join(QLatin1Char('\n'));
        }
    }
    // Trailing blank lines are dropped so the new line follows the text directly: "note", "", ""
    // becomes "note" and then the new line.
    while (!lines.isEmpty() && isBlankLine(lines.last()))
        lines.removeLast();
    lines.append(newLine);
    return lines.join(QLatin1Char('\n'));
}

QString userText(const std::optional<QString> &notes)
{
    if (!notes)
        return QString();
    QStringList kept;
    for (const QString &l : notes->split(QLatin1Char('\n')))
        if (!l.startsWith(kStopwatch))
            kept << l;
    return kept.join(QLatin1Char('\n')).trimmed();
}

std::optional<QString> replacingUserText(const QString &text, const std::optional<QString> &notes)
{
    QStringList progress;
    for (const QString &l : notes.value_or(QString()).split(QLatin1Char('\n')))
        if (l.startsWith(kStopwatch))
            progress << l;
    QStringList out;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        out << trimmed;
    out << progress;
    const QString joined = out.join(QLatin1Char('\n'));
    // Gives nothing rather than an empty string when there is neither user text nor any progress
    // line.
    if (joined.isEmpty())
        return std::nullopt;
    return joined;
}

} // namespace ProgressNote
