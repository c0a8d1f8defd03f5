// What the program sets in its own environment for its start (the platform
// plugin under GNOME on Wayland, no shared memory with the X server) is
// there while Qt reads it and gone afterwards: a program opened from here
// gets the user's values, set or unset, as the user started it.
#include "platform/desktop/StartEnvironment.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <optional>

namespace {

const char *const kNames[] = {"QT_QPA_PLATFORM", "QT_XCB_NO_MITSHM", "XDG_CURRENT_DESKTOP", "WAYLAND_DISPLAY",
                              "DISPLAY"};

// The process's environment for these names, put back as it was.
struct KeptEnvironment
{
    QList<std::optional<QByteArray>> values;
    KeptEnvironment()
    {
        for (const char *name : kNames)
            values << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    ~KeptEnvironment()
    {
        for (int i = 0; i < values.size(); ++i) {
            if (values[i])
                qputenv(kNames[i], *values[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
};

void setOrUnset(const char *name, const char *value)
{
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
}

// "QT_QPA_PLATFORM|QT_XCB_NO_MITSHM" as `environment` reads them, "-" for unset.
QString seen(const std::function<QByteArray(const char *)> &environment)
{
    return QString::fromUtf8(environment("QT_QPA_PLATFORM") + '|' + environment("QT_XCB_NO_MITSHM"));
}

QByteArray ours(const char *name)
{
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray("-");
}

// What a program started now gets.
QByteArray child(const char *name)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("printf %s \"${%1--}\"").arg(QString::fromLatin1(name))});
    process.waitForFinished(5000);
    return process.readAllStandardOutput();
}

TEST(StartEnvironmentTest, WhatTheStartSetsIsNotPassedOn)
{
    const struct
    {
        const char *what;
        const char *desktop;
        const char *platform; // the user's
        const char *noShm;    // the user's
        const char *atStart;  // as Qt reads them
        const char *after;    // as programs opened later get them
    } cases[] = {
        {"GNOME on Wayland", "GNOME", nullptr, nullptr, "xcb|1", "-|-"},
        {"KDE on Wayland", "KDE", nullptr, nullptr, "-|1", "-|-"},
        {"the user's choices stand and stay", "GNOME", "wayland", "0", "wayland|0", "wayland|0"},
        {"an empty choice of the user's comes back empty", "ubuntu:GNOME", "", nullptr, "xcb|1", "|-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KeptEnvironment kept;
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qputenv("DISPLAY", ":0");
        setOrUnset("QT_QPA_PLATFORM", c.platform);
        setOrUnset("QT_XCB_NO_MITSHM", c.noShm);
        char program[] = "quillmere";
        char *argv[] = {program, nullptr};

        StartEnvironment::prepare(1, argv);
        EXPECT_EQ(seen(ours).toStdString(), c.atStart);
        StartEnvironment::restore();
        EXPECT_EQ(seen(ours).toStdString(), c.after);
        EXPECT_EQ(seen(child).toStdString(), c.after);
    }
}

} // namespace
