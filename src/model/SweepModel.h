#pragma once

#include "model/Sweeping.h"
#include "stores/LocalTask.h"
#include "stores/Lookback.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class AppCollaborators;
class AppModel;

// What the sweep screen shows and does: the sweep under way and its quiet
// task under review, the look-back since the last sweep, the guide last
// set, and the operations of its pages (moving on, answering a review,
// ending or abandoning the sweep). It keeps nothing of its own and forwards
// to the application model; changed() tells of every change of the sweep.
class SweepModel : public QObject
{
    Q_OBJECT
public:
    SweepModel(AppModel &model, AppCollaborators &parts, QObject *parent = nullptr);
    // The model's own (made on first use); none without a model.
    static SweepModel *of(AppModel *model);

    std::optional<Sweeping> sweeping() const;
    // A step on, or nothing to abandon the sweep (the day stays unswept).
    void setSweeping(const std::optional<Sweeping> &sweeping);
    // The quiet task of the review under way, if any.
    std::optional<LocalTask> sweepingTask() const;

    // The rounds since the last sweep, and the morning and evening words of
    // the same days.
    Lookback::Summary lookback() const;
    QList<Lookback::DayWords> lookbackWords(const Lookback::Summary &summary) const;
    // The text of the guide set at the last sweep, if any.
    std::optional<QString> lastGuide() const;

    // Keeps the quiet task under review, or sets it down.
    void answer(bool keep);
    // Ends the sweep with the guide and tells the user so.
    void end(const std::optional<QString> &guide, const QString &notice);

signals:
    void changed();

private:
    AppModel &m_model;
    AppCollaborators &m_parts;
};
