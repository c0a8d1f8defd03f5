#pragma once

#include <QString>

// One folder reached by two paths that resolve differently, as a bind mount
// makes it, without mounting anything: each path goes through a link into
// a tree deeper than the longest path the C library resolves (PATH_MAX), so
// that resolving either path by name stops part way and the two never
// compare equal, while the kernel opens both. The tree goes with the object.
class TwoPaths
{
public:
    // Makes the folder called leaf at the bottom of a deep tree in root.
    TwoPaths(const QString &root, const QString &leaf);
    ~TwoPaths();
    TwoPaths(const TwoPaths &) = delete;
    TwoPaths &operator=(const TwoPaths &) = delete;

    // "<root>/first/<leaf>" and "<root>/second/<leaf>"; empty when the tree
    // could not be made (error says why).
    QString first() const { return m_first; }
    QString second() const { return m_second; }
    QString error() const { return m_error; }

private:
    QString m_root;
    QString m_first;
    QString m_second;
    QString m_error;
};
