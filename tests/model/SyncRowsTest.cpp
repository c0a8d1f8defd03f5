/*
 * Checks that the sync note picks its time by state: a working sync shows only its progress line,
 * a finished one its own time even with no last sync, a failed or default state falls back to the
 * last sync, and no time at all gives the not-yet line. Each case is read in its own interface
 * language.
 */
#include "model/SyncRows.h"

#include "core/L.h"

#include <gtest/gtest.h>

TEST(SyncRows, TheStateNoteTellsTheLastSyncInTheInterfaceLanguage)
{
    const QDateTime at(QDate(2025, 3, 5), QTime(21, 7));
    const QDateTime earlier(QDate(2025, 3, 1), QTime(8, 0));
    struct Case
    {
        bool japanese;
        SyncService::State state;
        std::optional<QDateTime> lastSynced;
        QString note;
    };
    const Case cases[] = {
        {true, {SyncService::StateKind::working, {}, {}}, earlier, QStringLiteral("合わせています…")},
        {true, SyncService::State::done(at), std::nullopt, QStringLiteral("最後に合わせたのは 3月5日 21:07")},
        {false, SyncService::State::done(at), earlier, QStringLiteral("Last synced Mar 5, 9:07 PM")},
        {false, SyncService::State::failed(QStringLiteral("x")), earlier, QStringLiteral("Last synced Mar 1, 8:00 AM")},
        {true, {}, earlier, QStringLiteral("最後に合わせたのは 3月1日 8:00")},
        {false, {}, std::nullopt, QStringLiteral("Not synced yet.")},
    };
    for (const Case &c : cases) {
        Lang::setForTesting(c.japanese);
        EXPECT_EQ(SyncRows::stateNoteFor(c.state, c.lastSynced), c.note);
    }
    // Clears the language override so that later tests read the normal language again.
    Lang::setForTesting(std::nullopt);
}
