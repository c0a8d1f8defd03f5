#include "core/SpokenText.h"

#include <QRegularExpression>

namespace {

// Kana, ideographs and their marks, and the full-width forms: what an
// English voice cannot read.
bool isJapaneseScript(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0x3400 && u <= 0x4DBF)
           || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// The Japanese marks said as English ones; spaces around them are tidied
// afterwards.
QString markSaid(QChar c)
{
    switch (c.unicode()) {
    case u'〜':
    case u'～':
        return QStringLiteral(" to ");
    case u'・':
    case u'、':
    case u'，':
        return QStringLiteral(", ");
    case u'。':
        return QStringLiteral(". ");
    case u'「':
    case u'『':
        return QStringLiteral(" “");
    case u'」':
    case u'』':
        return QStringLiteral("” ");
    case u'（':
        return QStringLiteral(" (");
    case u'）':
        return QStringLiteral(") ");
    case u'：':
        return QStringLiteral(": ");
    case u'　':
        return QStringLiteral(" ");
    default:
        return {};
    }
}

std::optional<QString> englishOf(const QString &run)
{
    if (std::optional<QString> said = English::text(run + QStringLiteral("|読み上げ")))
        return said;
    return English::text(run);
}

// The words of a text as a reader hears them: runs of letters and digits,
// in one case.
QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += c.toCaseFolded();
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// Whether `said` only repeats the words right before or right after it.
bool repeats(const QString &said, const QString &before, const QString &after)
{
    const QStringList words = wordsOf(said);
    if (words.isEmpty())
        return false;
    const QStringList ahead = wordsOf(before);
    const QStringList behind = wordsOf(after);
    return (ahead.size() >= words.size() && ahead.mid(ahead.size() - words.size()) == words)
           || (behind.size() >= words.size() && behind.mid(0, words.size()) == words);
}

QString tidied(QString text)
{
    static const QRegularExpression spaces(QStringLiteral("[ \\t]{2,}"));
    static const QRegularExpression beforeMark(QStringLiteral(" +([,.:;)”])"));
    static const QRegularExpression afterOpen(QStringLiteral("([(“]) +"));
    static const QRegularExpression lineEnds(QStringLiteral(" *\\n *"));
    text.replace(spaces, QStringLiteral(" "));
    text.replace(beforeMark, QStringLiteral("\\1"));
    text.replace(afterOpen, QStringLiteral("\\1"));
    text.replace(lineEnds, QStringLiteral("\n"));
    return text.trimmed();
}

} // namespace

QString spokenForm(const QString &shown)
{
    if (Lang::isJapanese())
        return shown;
    qsizetype i = 0;
    while (i < shown.size() && !isJapaneseScript(shown.at(i)))
        ++i;
    if (i == shown.size())
        return shown;
    // A whole text the table knows (a sentence kept in Japanese).
    if (const std::optional<QString> whole = englishOf(shown))
        return *whole;
    QString out = shown.left(i);
    while (i < shown.size()) {
        const QChar c = shown.at(i);
        if (!isJapaneseScript(c)) {
            out += c;
            ++i;
            continue;
        }
        if (const QString mark = markSaid(c); !mark.isEmpty()) {
            out += mark;
            ++i;
            continue;
        }
        // A word: Japanese script up to the next mark or other letter.
        qsizetype end = i;
        while (end < shown.size() && isJapaneseScript(shown.at(end)) && markSaid(shown.at(end)).isEmpty())
            ++end;
        const QString word = shown.mid(i, end - i);
        if (const std::optional<QString> english = englishOf(word)) {
            if (!repeats(*english, out, shown.mid(end)))
                out += QLatin1Char(' ') + *english + QLatin1Char(' ');
            else if (end < shown.size() && shown.at(end).isSpace() && (out.isEmpty() || out.back().isSpace()))
                ++end; // the line it stood on goes with it
        } else {
            out += word; // the user's own
        }
        i = end;
    }
    return tidied(out);
}

QString recordTitleSaid(const QString &title)
{
    for (const QString &word : {QStringLiteral("味わう"), QStringLiteral("経行"), QStringLiteral("茶礼")})
        if (title == word)
            return L(word);
    return title;
}
