#include "core/UnreadRecord.h"

#include "core/L.h"

QList<UnreadRecord> UnreadRecord::joined(const QList<UnreadRecord> &a, const QList<UnreadRecord> &b)
{
    QList<UnreadRecord> out = a;
    for (const UnreadRecord &r : b) {
        bool held = false;
        for (const UnreadRecord &o : out)
            held = held || o.json == r.json;
        if (!held)
            out.append(r);
    }
    return out;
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
    if (unread.size() > kReasons)
        why += QStringLiteral("; …");
    return L("{0} の {1} 件を読めませんでした（{2}）。そのまま残してあり、ほかはすべて読みました。", where,
             unread.size(), why);
}
