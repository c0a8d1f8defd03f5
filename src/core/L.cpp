/*
 * Decides the interface language once per run and turns Japanese text keys into shown text. lookup
 * takes the part of a key before "|" as the Japanese text, swaps in the English text when the
 * language is not Japanese, fills "{0}", "{1}", ... in order, and in English makes "1 days" and
 * its kin singular. The date and stamp helpers build on monthDay and withTimeOfDay, and each asks
 * Lang::isJapanese, which caches its answer in g_japanese.
 */
#include "core/L.h"

#include "core/AppSettings.h"

#include <QLocale>
#include <QTime>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace {
// Empty until isJapanese is first called; setForTesting overwrites it, and setting it back to
// nothing makes the next call decide again.
std::optional<bool> g_japanese;

bool decideJapanese()
{
    // The process-wide settings: made here when the language is the first
    // thing asked, so an earlier build's value is carried over first.
    if (const std::optional<QString> lang = AppSettings::sharedInstance().kivLang())
        return *lang == QStringLiteral("ja");
    const QStringList preferred = QLocale::system().uiLanguages();
    // An empty list of preferred languages counts as Japanese.
    const QString first = preferred.isEmpty() ? QStringLiteral("ja") : preferred.first();
    return first.startsWith(QStringLiteral("ja"));
}

// "1 days" → "1 day" where the 1 is not part of a longer number.
QString singular(QString text)
{
    // Most texts have no "1 " at all: they are not scanned five times (nor
    // the expressions compiled for them).
    if (!text.contains(QStringLiteral("1 ")))
        return text;
    // Compiled once, on the first text that holds "1 ". The lookbehind keeps "11 days" and "2.1
    // days" plural, and \b keeps "1 daysx" as it is.
    static const std::array<QRegularExpression, 5> patterns = [] {
        std::array<QRegularExpression, 5> out;
        const char *words[] = {"days", "sits", "tasks", "records", "things"};
        for (int i = 0; i < 5; ++i)
            out[size_t(i)] = QRegularExpression(QStringLiteral("(?<![0-9.])1 ") + QString::fromLatin1(words[i])
                                                + QStringLiteral("\\b"));
        return out;
    }();
    static const std::array<QString, 5> replacements = {QStringLiteral("1 day"), QStringLiteral("1 sit"),
                                                        QStringLiteral("1 task"), QStringLiteral("1 record"),
                                                        QStringLiteral("1 thing")};
    for (size_t i = 0; i < patterns.size(); ++i)
        text.replace(patterns[i], replacements[i]);
    return text;
}
} // namespace

namespace Lang {
bool isJapanese()
{
    if (!g_japanese)
        g_japanese = decideJapanese();
    return *g_japanese;
}

void setForTesting(std::optional<bool> japanese)
{
    g_japanese = japanese;
}
} // namespace Lang

namespace TextDetail {

QString textOfDouble(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The shortest form that reads back to the same double, with ".0" added when it has neither a
    // point nor an exponent: 2 gives "2.0", 2.5 stays "2.5", 1e20 gives "1e+20".
    QString s = QString::number(d, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}

QString lookup(const QString &key, const QStringList &args, bool withArgs)
{
    // Empty parts are dropped, so "真偽値|値の種類" gives "真偽値". A key with no English text keeps this
    // Japanese part even in English.
    const QStringList parts = key.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QString text = parts.isEmpty() ? key : parts.first();
    const bool japanese = Lang::isJapanese();
    if (!japanese) {
        if (auto english = English::text(key))
            text = *std::move(english);
    }
    for (int i = 0; i < args.size(); ++i)
        text.replace(QLatin1Char('{') + QString::number(i) + QLatin1Char('}'), args[i]);
    // Singular forms are made only when arguments were given, since only a filled number can make
    // "1 days".
    if (withArgs && !japanese)
        text = singular(text);
    return text;
}

} // namespace TextDetail

QString monthDay(int month, int day)
{
    if (Lang::isJapanese())
        return QStringLiteral("%1月%2日").arg(month).arg(day);
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 is written as "13/5" rather than indexing past the table.
    if (month >= 1 && month <= 12)
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(months[month - 1])).arg(day);
    return QStringLiteral("%1/%2").arg(month).arg(day);
}

QString withTimeOfDay(const QString &day, const QTime &time)
{
    if (Lang::isJapanese())
        return day + QLatin1Char(' ') + time.toString(QStringLiteral("H:mm"));
    return day + QStringLiteral(", ")
           + QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("h:mm AP"));
}

QString dateTimeShown(const QDateTime &date)
{
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    if (Lang::isJapanese())
        return withTimeOfDay(QStringLiteral("%1年%2").arg(day.year()).arg(monthDay(day.month(), day.day())),
                             local.time());
    return withTimeOfDay(QStringLiteral("%1, %2").arg(monthDay(day.month(), day.day())).arg(day.year()), local.time());
}

QString stampShown(const QString &text)
{
    if (Lang::isJapanese())
        return text;
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0)
        return text;
    // "10月4日 10:06" gives the stamp "10月4日", then "10月4" after removing 日, then the numbers 10 and
    // 4, so the result is "Oct 4 10:06". Any other count of numbers leaves the text unchanged.
    QString stamp = text.left(space);
    stamp.remove(QStringLiteral("日"));
    QList<int> numbers;
    for (const QString &part : stamp.split(QStringLiteral("月"), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (ok)
            numbers << n;
    }
    if (numbers.size() != 2)
        return text;
    return monthDay(numbers[0], numbers[1]) + text.mid(space);
}
