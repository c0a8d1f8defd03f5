#pragma once

#include "platform/files/SerialWrites.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <unistd.h>

// What tests put on disk and read back as a user's machine holds it:
// whole files and symbolic links, their folders made as needed.
namespace FilesOnDisk {

inline void write(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What the file holds; empty when it cannot be read.
inline QByteArray contents(const QString &path)
{
    // What the program's stores are writing lands first.
    SerialWrites::waitForAll();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A symbolic link at `at` to `target` (which need not exist).
inline void link(const QString &target, const QString &at)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(at).absolutePath()));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
}

} // namespace FilesOnDisk
