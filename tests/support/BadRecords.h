#pragma once

#include "core/Models.h"
#include "core/UnreadRecord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Records that do not read, one of each kind a file from an older build, a
// hand edit or another machine may hold, and a long history of good ones to
// hide them in.
namespace BadRecords {

struct Kind
{
    const char *name;
    QJsonObject json;
    // Why it does not read, in English.
    QString reason;
};

// One bad round of each kind: ends before it starts, longer than a year,
// from year 1 to year 9999, a negative year, numbers for times, a missing
// field, an unknown phase.
QList<Kind> rounds();

// count good rounds, one every 40 minutes from 1 January 2020, titled
// "round <n>".
QList<SessionRecord> goodRounds(int count);

// The text of a history file: the good rounds with the bad ones spread
// among them, each bad one as its own element.
QByteArray historyText(const QList<SessionRecord> &good, const QList<Kind> &bad);

// The text of a bundle from another device holding that history (no tasks,
// no days), as a shared copy or an exported file.
QByteArray bundleText(const QString &device, const QList<SessionRecord> &good, const QList<Kind> &bad);

// The JSON of the bad rounds, in one order whatever order they were kept in,
// for comparing with what a reader kept.
QList<QJsonValue> jsonOf(const QList<Kind> &bad);
QList<QJsonValue> jsonOf(const QList<UnreadRecord> &unread);

// Expects the bad rounds kept, each as it stood and with its reason.
void expectKept(const QList<UnreadRecord> &unread, const QList<Kind> &bad);

} // namespace BadRecords
