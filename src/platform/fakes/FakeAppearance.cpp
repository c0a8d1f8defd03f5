/*
 * Holds one appearance and emits changed() only when set() is given a different one.
 */
#include "platform/fakes/FakeAppearance.h"

FakeAppearance::FakeAppearance(Appearance start, QObject *parent)
    : AppearanceSource(parent)
    , m_current(start)
{
}

void FakeAppearance::set(Appearance appearance)
{
    if (appearance == m_current)
        return;
    m_current = appearance;
    emit changed(appearance);
}
