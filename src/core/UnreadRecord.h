#pragma once

#include "core/KivJSON.h"

#include <QJsonValue>
#include <QList>
#include <QString>

// An element of a stored list (a round, a task, a day's note) that did not
// read: its JSON exactly as it stood, and why it did not read. It costs only
// itself: the rest of its list is read as usual, and whoever holds it writes
// it back unchanged wherever its list is written, so that it is never lost
// and a build or a machine that can read it still has it.
struct UnreadRecord
{
    QJsonValue json;
    KivJSON::DecodeError why;

    bool operator==(const UnreadRecord &) const = default;

    // Why it did not read, in the interface language.
    QString reason() const { return why.message(); }

    // a, then those of b that a does not hold already (same JSON): the
    // unread records of two copies of one list, each kept once.
    static QList<UnreadRecord> joined(const QList<UnreadRecord> &a, const QList<UnreadRecord> &b);

    // What the user is told about the unread records of one file or list:
    // how many, and why (the first few reasons); empty when there are none.
    // where names the file or the copy they were found in.
    static QString note(const QString &where, const QList<UnreadRecord> &unread);
};
