#pragma once

#include <QString>

// One folder mounted over another for the life of the object (as `mount
// --bind` does), to see how the program meets one folder reached by two
// paths. Mounting needs root (or CAP_SYS_ADMIN); without it mounted() is
// false and why() says so, and the test skips.
class ScopedBindMount
{
public:
    // Makes the folder mounted onto when it is missing.
    ScopedBindMount(const QString &from, const QString &onto);
    ~ScopedBindMount();
    ScopedBindMount(const ScopedBindMount &) = delete;
    ScopedBindMount &operator=(const ScopedBindMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }

private:
    QString m_onto;
    QString m_why;
    bool m_mounted = false;
};
