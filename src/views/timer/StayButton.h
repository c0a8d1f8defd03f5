#pragma once

#include "views/timer/DwellButton.h"

class RunModel;

// During the walking break of a rounds run: "Stay with “{title}”" for the
// task of the round just ended. A click leaves the rounds run and begins
// the quick mode on that task (RunModel::stay: a dwell, then a begin). It
// follows the run model and shows only while the run offers it.
class StayButton : public DwellButton
{
    Q_OBJECT
public:
    explicit StayButton(RunModel &run, QWidget *parent = nullptr);

    // The title it stays with (empty while not offered).
    QString title() const { return m_title; }

    void refresh();

private:
    RunModel &m_run;
    QString m_title;
};
