#include "model/SweepModel.h"

#include "model/AppCollaborators.h"
#include "model/AppModel.h"

#include "platform/time/Clock.h"
#include "stores/DayNoteStore.h"

SweepModel::SweepModel(AppModel &model, AppCollaborators &parts, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_parts(parts)
{
    connect(&model, &AppModel::sweepingChanged, this, &SweepModel::changed);
}

SweepModel *SweepModel::of(AppModel *model)
{
    return model ? &model->sweep() : nullptr;
}

std::optional<Sweeping> SweepModel::sweeping() const
{
    return m_model.sweeping();
}

void SweepModel::setSweeping(const std::optional<Sweeping> &sweeping)
{
    m_model.setSweeping(sweeping);
}

std::optional<LocalTask> SweepModel::sweepingTask() const
{
    return m_model.sweepingTask();
}

Lookback::Summary SweepModel::lookback() const
{
    return m_model.lookback();
}

QList<Lookback::DayWords> SweepModel::lookbackWords(const Lookback::Summary &summary) const
{
    return Lookback::words(m_parts.days().notes(), summary.from, summary.to);
}

std::optional<QString> SweepModel::lastGuide() const
{
    if (const auto last = m_parts.days().lastGuide(Clock::current().now()))
        return last->text;
    return std::nullopt;
}

void SweepModel::answer(bool keep)
{
    m_model.answerSweep(keep);
}

void SweepModel::end(const std::optional<QString> &guide, const QString &notice)
{
    m_model.endSweep(guide);
    m_model.showNotice(notice);
}
