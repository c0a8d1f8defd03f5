#pragma once

#include "platform/calendar/IcalDocument.h"

#include <QSet>
#include <memory>

typedef struct icalcomponent_impl icalcomponent;
class IcalSource;

// A calendar file as libical reads it (see IcalDocument): the parsed
// components, for editing and writing back, and an index of what the
// readers give, kept when the components are let go.
class IcalFile final : public IcalDocument
{
public:
    static std::unique_ptr<IcalFile> parse(const QByteArray &bytes, Form form);
    static std::unique_ptr<IcalFile> create(Kind kind, const QString &uid, const QDateTime &now);

    // A calendar read from `source` (when given) is written as that source
    // with its changes patched in (see IcalSource).
    IcalFile(icalcomponent *calendar, bool joined, std::shared_ptr<const IcalSource> source = {});
    ~IcalFile() override;

    bool keepsEvents() const override;
    bool canEdit() const override { return m_cal != nullptr && !m_zonesOnly; }
    QByteArray serialize() const override;
    QStringList uids() const override;
    std::optional<Kind> kindOf(const QString &uid) const override;
    bool holds(Kind kind) const override;
    QStringList unidentified() const override;
    bool isJoined() const override { return m_joined; }
    bool canWriteBack(const QString &uid) const override;
    bool isRecurring(const QString &uid) const override;
    QList<CalendarEvent> occurrences(const QDateTime &from, const QDateTime &to,
                                     ReadShare *share = nullptr) const override;
    std::optional<std::pair<qint64, qint64>> eventSpan() const override;
    std::optional<CalendarEvent> firstEvent(const QString &uid) const override;
    void applyEvent(const QString &uid, const CalendarEvent &event, const QDateTime &now) override;
    bool removeOccurrence(const QString &uid, const QDateTime &occurrenceDate, const QDateTime &now) override;
    void removeItem(const QString &uid) override;
    QList<Reminder> reminders() const override;
    std::optional<Reminder> reminder(const QString &uid) const override;
    bool isCancelled(const QString &uid) const override;
    void applyReminder(const QString &uid, const Reminder &reminder, const QDateTime &now) override;
    std::unique_ptr<IcalDocument> completeOccurrence(const QString &uid, const QString &nextUid,
                                                     const QDateTime &completedAt, const QDateTime &now) override;

private:
    struct Index;

    void reindex();
    void releaseComponents();
    void letEventsGo();
    icalcomponent *master(const QString &uid) const;
    icalcomponent *overrideFor(const QString &uid, const QDateTime &occurrenceDate) const;
    // Whether an occurrence of the series, as given, is what the series
    // itself gives there (its texts, availability and times).
    bool sameAsSeries(icalcomponent *master, const CalendarEvent &event) const;

    icalcomponent *m_cal = nullptr;
    std::shared_ptr<const IcalSource> m_source; // the file as read, for a whole parse
    icalcomponent *m_made = nullptr;            // the item create() made, until it is first written
    bool m_zonesOnly = false;                   // the items were let go; m_cal keeps the zones they are read in
    bool m_joined = false;
    QSet<QString> m_lossy; // items that lost a part in reading
    bool m_lossyFile = false;
    std::unique_ptr<Index> m_index;
};
