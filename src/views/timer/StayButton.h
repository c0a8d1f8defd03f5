#pragma once

#include "views/timer/DwellButton.h"

#include <utility>

class RunModel;

// During the walking break of a rounds run: "Stay with “{title}”" for the
// task of the round just ended. A click leaves the rounds run and begins
// the quick mode on that task (RunModel::stay: a dwell, then a begin). It
// follows the run model and shows only while the run offers it. Where its
// text is too wide it is the title that is cut, inside its quotes: the
// button still says what it does.
class StayButton : public DwellButton
{
    Q_OBJECT
public:
    explicit StayButton(RunModel &run, QWidget *parent = nullptr);

    // The title it stays with (empty while not offered).
    QString title() const { return m_title; }

    void refresh();

    // Never narrower than its words with an ellipsis for the title.
    QSize minimumSizeHint() const override;

protected:
    // Cut inside the quotes, so that it keeps its verb.
    QString shownText(const QFontMetricsF &metrics, double room) const override;

private:
    // The words around the title, as the label's text sets them.
    std::pair<QString, QString> words() const;

    RunModel &m_run;
    QString m_title;
};
