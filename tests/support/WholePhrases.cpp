/*
 * Strips the '|' marks from the phrased text and notes each mark's offset as a place where a line
 * may begin or end. Offset 0 and the text's end are noted too. Each place is then widened over the
 * blanks beside it. The lines are walked in order through the text, and a finding is reported for
 * any line that is not the next part of the text, or that begins or ends outside the noted places.
 */
#include "support/WholePhrases.h"

#include <QSet>

namespace WholePhrases {

QStringList broken(const QString &phrased, const QStringList &lines)
{
    QString text;
    QSet<qsizetype> ends{0};
    for (const QChar c : phrased) {
        if (c == QLatin1Char('|'))
            ends.insert(text.size());
        else
            text += c;
    }
    ends.insert(text.size());
    // A line may begin after the blanks that follow an end, and end before
    // the blanks that come before one.
    for (const qsizetype end : QSet<qsizetype>(ends)) {
        for (qsizetype at = end; at < text.size() && text.at(at).isSpace(); ++at)
            ends.insert(at + 1);
        for (qsizetype at = end; at > 0 && text.at(at - 1).isSpace(); --at)
            ends.insert(at - 1);
    }
    QStringList found;
    qsizetype from = 0;
    for (const QString &line : lines) {
        // A line cut with U+2026 is matched without the ellipsis, its end is not checked, and it
        // is the last line looked at.
        const bool cut = line.endsWith(QChar(0x2026));
        const QString own = cut ? line.chopped(1) : line;
        // The lines come without their blanks, so the blanks between two lines are skipped here.
        while (from < text.size() && text.at(from).isSpace())
            ++from;
        if (!text.mid(from).startsWith(own)) {
            found << QStringLiteral("'%1' is not the text's own after '%2'").arg(line, text.left(from));
            // Once a line does not match, the offsets for the lines after it mean nothing, so the
            // check stops.
            break;
        }
        const qsizetype end = from + own.size();
        if (!ends.contains(from))
            found << QStringLiteral("'%1' begins inside a phrase (%2)").arg(line, lines.join(QLatin1Char('/')));
        if (!cut && !ends.contains(end))
            found << QStringLiteral("'%1' ends inside a phrase (%2)").arg(line, lines.join(QLatin1Char('/')));
        if (cut)
            break;
        from = end;
    }
    return found;
}

} // namespace WholePhrases
