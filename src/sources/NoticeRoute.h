#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <optional>

class NotificationCenter;

// Hands taps on plan notices to the application through planTapped. While
// nobody is connected to it, the last tapped plan is kept instead, for the
// application to take once it has connected (takePending), so a tap that
// arrives before the application is ready is not lost. Main thread only.
class NoticeRoute : public QObject
{
    Q_OBJECT
public:
    struct Tap
    {
        QUuid planID;
        QString day; // day key "yyyy-MM-dd"
        bool operator==(const Tap &) const = default;
    };

    explicit NoticeRoute(QObject *parent = nullptr);

    // The process-wide route.
    static NoticeRoute &shared();

    // Routes the taps of this center (not owned) to this route.
    void listen(NotificationCenter *center);

    // The tap kept while nobody heard planTapped; takePending also forgets it.
    std::optional<Tap> pending() const { return m_pending; }
    std::optional<Tap> takePending() { return std::exchange(m_pending, std::nullopt); }

    // A tapped notice's user info: a plan notice ("planID" a UUID text, "day"
    // a text) is told through planTapped when anyone is connected, else kept
    // as the pending tap, replacing an earlier one. Returns false for any
    // other notice (phase end, day prompts, notices shown at once), which
    // changes nothing.
    bool route(const QVariantMap &userInfo);

signals:
    void planTapped(const QUuid &planID, const QString &day);

private:
    std::optional<Tap> m_pending;
};
