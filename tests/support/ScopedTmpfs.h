#pragma once

#include "support/ScopedMount.h"

// A small tmpfs mounted over a folder for the life of the object, to see how
// the program meets a full or read-only file system.
class ScopedTmpfs : public ScopedMount
{
public:
    // readOnly mounts it read-only.
    ScopedTmpfs(const QString &folder, qint64 bytes, bool readOnly = false);

    // Fills the file system until it refuses another byte (a file "filler").
    void fill() const;
    // Mounts it again read-only or writable, keeping what it holds.
    bool setReadOnly(bool readOnly) const;

private:
    static unsigned long flags(bool readOnly);
};
