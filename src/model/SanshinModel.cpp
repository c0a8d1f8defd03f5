/*
 * Relays the day turn as dayChanged(), gives the present moment's mind by the program's clock, and
 * forwards glossary requests to the callback.
 */
#include "model/SanshinModel.h"

#include "model/DayTurn.h"
#include "platform/time/Clock.h"

SanshinModel::SanshinModel(const DayTurn &turn, OpenGlossary openGlossary, QObject *parent)
    : QObject(parent)
    , m_openGlossary(std::move(openGlossary))
{
    connect(&turn, &DayTurn::turned, this, &SanshinModel::dayChanged);
}

Isshin SanshinModel::today()
{
    return Isshin::of(Clock::current().now());
}

void SanshinModel::askForGlossary()
{
    m_openGlossary();
}
