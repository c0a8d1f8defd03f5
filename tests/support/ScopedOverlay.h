#pragma once

#include "support/ScopedMount.h"

// An overlay mounted over a folder for the life of the object: what the
// folder shows is `upper` over `lower`, and what is written there goes into
// `upper`. A folder reached this way has another device than its layers, so
// that no comparison of identities tells it is one of them.
class ScopedOverlay : public ScopedMount
{
public:
    // work: an empty folder on the file system of upper; every folder named
    // is made when missing.
    ScopedOverlay(const QString &lower, const QString &upper, const QString &work, const QString &onto);

private:
    static How layers(const QString &lower, const QString &upper, const QString &work);
};
