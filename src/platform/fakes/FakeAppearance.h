#pragma once

#include "platform/desktop/AppearanceSource.h"

// An appearance set by hand: tests and still pictures force light or dark.
class FakeAppearance : public AppearanceSource
{
    Q_OBJECT
public:
    explicit FakeAppearance(Appearance start = Appearance::light, QObject *parent = nullptr);

    Appearance current() const override { return m_current; }
    // Emits changed() when the value differs.
    void set(Appearance appearance);

private:
    Appearance m_current;
};
