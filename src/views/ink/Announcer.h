#pragma once

#include <QWidget>

// Says a short sentence to a screen reader without moving the focus: the
// end of a phase, a task's new place in the list. It is an empty, unseen
// widget whose accessible role is a notification; announce() names it with
// the sentence and tells the reader it showed (AT-SPI: the name changed and
// the notification is showing, which Orca reads out once), and raises an
// alert for the platforms that read those. Qt before 6.8 has no
// announcement event of its own.
class Announcer : public QWidget
{
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    // The announcer of the window that holds `widget` (made on first use).
    static Announcer *of(QWidget *widget);

    void announce(const QString &text);
    // The last sentence said (empty before the first).
    QString text() const { return m_text; }

signals:
    // Each sentence said, as it is said.
    void announced(const QString &text);

private:
    QString m_text;
};
