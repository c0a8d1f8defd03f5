#pragma once

#include "support/ScopedMount.h"

#include <QFile>
#include <sys/mount.h>

// One folder mounted over another for the life of the object (as `mount
// --bind` does), to see how the program meets one folder reached by two
// paths.
class ScopedBindMount : public ScopedMount
{
public:
    ScopedBindMount(const QString &from, const QString &onto)
        : ScopedMount(onto, {QFile::encodeName(from), nullptr, MS_BIND, {}, "a bind mount"})
    {
    }
};
