/*
 * Gives unread records their JSON view, merges two lists of them and digests a set of them for the
 * notices. joined and digest both sort and drop duplicates by bytes, so neither result depends on
 * the order of its input; note builds the user's message from at most three reasons.
 */
#include "core/UnreadRecord.h"

#include "core/L.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

QJsonValue UnreadRecord::json() const
{
    // The bytes are wrapped in brackets so any JSON value parses as an array's element; text that
    // does not parse leaves the array empty and gives a null value.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]");
    return doc.array().isEmpty() ? QJsonValue() : doc.array().first();
}

namespace {
bool byText(const UnreadRecord &x, const UnreadRecord &y)
{
    return x.text < y.text;
}
bool sameText(const UnreadRecord &x, const UnreadRecord &y)
{
    return x.text == y.text;
}
} // namespace

QList<UnreadRecord> UnreadRecord::joined(const QList<UnreadRecord> &a, const QList<UnreadRecord> &b)
{
    QList<UnreadRecord> out;
    out.reserve(a.size() + b.size());
    out << a << b;
    // std::unique only drops neighbours, so the sort must come first; only the bytes are compared.
    std::sort(out.begin(), out.end(), byText);
    out.erase(std::unique(out.begin(), out.end(), sameText), out.end());
    return out;
}

QByteArray UnreadRecord::digest(const QList<UnreadRecord> &unread)
{
    // Each record's own digest, in order, digested: the set's digest does
    // not depend on the order the records were found in.
    QList<QByteArray> each;
    each.reserve(unread.size());
    for (const UnreadRecord &r : unread)
        each << QCryptographicHash::hash(r.text, QCryptographicHash::Sha256);
    // A record listed twice counts once, so the digest is that of the set.
    std::sort(each.begin(), each.end());
    each.erase(std::unique(each.begin(), each.end()), each.end());
    QCryptographicHash all(QCryptographicHash::Sha256);
    for (const QByteArray &d : each)
        all.addData(d);
    return all.result().toHex();
}

QString UnreadRecord::note(const QString &where, const QList<UnreadRecord> &unread)
{
    if (unread.isEmpty())
        return QString();
    // A few reasons say what is wrong; a long list of them says nothing more.
    constexpr qsizetype kReasons = 3;
    QStringList reasons;
    for (qsizetype i = 0; i < unread.size() && i < kReasons; ++i)
        reasons << unread[i].reason();
    QString why = reasons.join(QStringLiteral("; "));
    // With five unread records the note names the first three reasons, adds "; …" and still counts
    // five.
    if (unread.size() > kReasons)
        why += QStringLiteral("; …");
    return L("{0} の {1} 件を読めませんでした（{2}）。そのまま残してあり、ほかはすべて読みました。", where,
             unread.size(), why);
}
