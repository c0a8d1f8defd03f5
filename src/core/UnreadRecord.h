#pragma once

#include "core/KivJSON.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

// An element of a stored list (a round, a task, a day's note, a day's plan)
// that did not read: its own bytes exactly as they were written, and why it
// did not read. It costs only itself: the rest of its list is read as usual,
// and whoever holds it writes those bytes back unchanged wherever its list
// is written (a 20-digit number, a key written twice, "1.50e3" stay as they
// were), so that it is never lost and a build or a machine that can read it
// still has it.
struct UnreadRecord
{
    QByteArray text;
    KivJSON::DecodeError why;

    bool operator==(const UnreadRecord &) const = default;

    // Its value as JSON reads it (what a JSON value can hold of it).
    QJsonValue json() const;

    // Why it did not read, in the interface language.
    QString reason() const { return why.message(); }

    // The unread records of two copies of one list, each once (by its bytes),
    // in the order of their bytes: the same whichever copy comes first.
    static QList<UnreadRecord> joined(const QList<UnreadRecord> &a, const QList<UnreadRecord> &b);

    // A digest of a set of unread records (their bytes, in any order): equal
    // for the same set, different when any record comes or goes.
    static QByteArray digest(const QList<UnreadRecord> &unread);

    // What the user is told about the unread records of one file or list:
    // how many, and why (the first few reasons); empty when there are none.
    // where names the file or the copy they were found in.
    static QString note(const QString &where, const QList<UnreadRecord> &unread);
};
