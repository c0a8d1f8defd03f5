#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// A typed preferences file: one JSON object in "<config>/Quillmere/<name>.json",
// written whole and atomically once a change has settled: kSettleMs after the
// last change, or kLongestWaitMs after the first one not yet written while
// changes keep coming (a slider dragged end to end writes about once a
// second, and once when it stops, rather than at each of its steps). The
// values read at once from memory; flush() writes what waits now, and the
// program's end does so (through retrySave) whichever way it ends. Defaults
// are registered in code and never written unless set. Another "domain" is
// another such file. A change that could not be saved stays in memory, is
// told through saveFailed, and is written with the whole file at the next
// change.
class Preferences : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kSettleMs = 250;
    static constexpr qint64 kLongestWaitMs = 1000;

    // name is the file name without ".json"; the standard domain is "preferences".
    explicit Preferences(const QString &name = QStringLiteral("preferences"), QObject *parent = nullptr);
    // Writes what still waits to be written.
    ~Preferences() override;

    // The standard domain of this process, made on first use.
    static Preferences &standard();
    // Forgets the standard domain so that the next call reads the file again
    // (tests that change the config folder call this).
    static void resetStandard();

    QString filePath() const { return m_path; }
    bool fileExists() const;

    void registerDefaults(const QJsonObject &defaults);

    // The stored value, else the registered default, else undefined.
    QJsonValue value(const QString &key) const;
    // Whether a value is stored (registered defaults do not count).
    bool contains(const QString &key) const { return m_values.contains(key); }
    QStringList storedKeys() const { return m_values.keys(); }

    void setValue(const QString &key, const QJsonValue &value);
    void remove(const QString &key);

    // Typed reads: nothing when the key is absent or holds another type.
    std::optional<QString> string(const QString &key) const;
    std::optional<double> number(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<QStringList> stringList(const QString &key) const;

    // The last save failure, empty when the last save worked.
    QString lastError() const { return m_lastError; }
    // Whether values set or removed are not on disk yet because the last
    // save failed (a change waiting to settle does not count).
    bool hasUnsaved() const { return m_unsaved; }
    // Writes a change that waits to settle now, as its settled write would
    // (a failure is told through saveFailed). Returns whether nothing waits.
    bool flush();
    // Writes the whole file now when anything waits: a change not yet
    // settled (as flush does), or one whose save failed, quietly (no
    // saveFailed). Returns whether nothing waits now.
    bool retrySave();
    // The file existed but did not read at load: where it was kept aside
    // (an empty text when it could not be moved). Nothing when it read, or
    // was missing.
    std::optional<QString> keptAsideAs() const { return m_keptAsideAs; }

signals:
    void changed(const QString &key);
    // A save did not reach the disk; error says why.
    void saveFailed(const QString &error);
    // hasUnsaved changed.
    void unsavedChanged();

private:
    void load();
    void save();
    void writeSoon();
    void armSettle(qint64 ms);
    void settle(quint64 wait);
    bool write(QString *error);

    QString m_path;
    QJsonObject m_values;
    QJsonObject m_defaults;
    QString m_lastError;
    std::optional<QString> m_keptAsideAs;
    bool m_unsaved = false;
    // A change waits to settle: when the first and the last of them came
    // (milliseconds on the current clock), and the number of the last wait
    // armed to look at it.
    bool m_writeDue = false;
    quint64 m_settleWait = 0;
    qint64 m_firstChangeMs = 0;
    qint64 m_lastChangeMs = 0;
};
