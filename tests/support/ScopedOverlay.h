#pragma once

#include <QString>

// An overlay mounted over a folder for the life of the object: what the
// folder shows is `upper` over `lower`, and what is written there goes into
// `upper`. A folder reached this way has another device than its layers, so
// that no comparison of identities tells it is one of them. Mounting needs
// root (or CAP_SYS_ADMIN); without it mounted() is false and why() says so.
class ScopedOverlay
{
public:
    // work: an empty folder on the file system of upper, made when missing.
    ScopedOverlay(const QString &lower, const QString &upper, const QString &work, const QString &onto);
    ~ScopedOverlay();
    ScopedOverlay(const ScopedOverlay &) = delete;
    ScopedOverlay &operator=(const ScopedOverlay &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }

private:
    QString m_onto;
    QString m_why;
    bool m_mounted = false;
};
