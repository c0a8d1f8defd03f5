/*
 * Builds an overlay mount from three folders, making each one before the mount so mount(2) finds
 * them.
 */
#include "support/ScopedOverlay.h"

#include <QDir>
#include <QFile>

ScopedOverlay::ScopedOverlay(const QString &lower, const QString &upper, const QString &work, const QString &onto)
    : ScopedMount(onto, layers(lower, upper, work))
{
}

ScopedMount::How ScopedOverlay::layers(const QString &lower, const QString &upper, const QString &work)
{
    for (const QString &folder : {lower, upper, work})
        QDir().mkpath(folder);
    // Source and type are both "overlay", with no flags. With lower /a, upper /b and work /c, the
    // options read lowerdir=/a,upperdir=/b,workdir=/c.
    return {"overlay", "overlay", 0,
            "lowerdir=" + QFile::encodeName(lower) + ",upperdir=" + QFile::encodeName(upper)
                + ",workdir=" + QFile::encodeName(work),
            "an overlay"};
}
