#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class RunModel;

// What the completion view of a finished rounds run offers: the run is
// complete, and, while any of its tasks is still open, a question and one
// button per such task (RunModel::roundsToDwell), each calling
// RunModel::dwell with its title.
struct DwellChoices
{
    QString heading;                 // "One round complete."
    std::optional<QString> question; // only when there are titles
    QStringList titles;

    static DwellChoices of(const RunModel &run);
};
