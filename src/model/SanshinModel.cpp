#include "model/SanshinModel.h"

#include "model/AppModel.h"
#include "platform/time/Clock.h"

SanshinModel::SanshinModel(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(&model, &AppModel::dayChanged, this, &SanshinModel::dayChanged);
}

Isshin SanshinModel::today()
{
    return Isshin::of(Clock::current().now());
}

void SanshinModel::askForGlossary()
{
    m_model.setGlossaryRequest(m_model.glossaryRequest() + 1);
}
