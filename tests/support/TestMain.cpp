// Test entry: every test program runs headless with a throw-away home, data,
// config and cache folder, so no test ever touches the user's real files, and
// with no session bus, so no test reaches the desktop.
#include "core/AppSettings.h"
#include "platform/files/Preferences.h"
#include "support/ThrowAwayHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef QUILLMERE_SANITIZE
#include <cstdio>
#include <unistd.h>

// The sanitizers' options (read before main, so they hold for the listing of
// the tests too): the first report ends the process, with its stack; the
// leak checker passes over what the system's libraries keep for the life of
// the process (the suppressions file says which and why).
#ifdef QUILLMERE_SYMBOLIZER
#define QUILLMERE_SYMBOLIZER_OPTION ":external_symbolizer_path=" QUILLMERE_SYMBOLIZER
#else
#define QUILLMERE_SYMBOLIZER_OPTION ""
#endif
#define QUILLMERE_ASAN_OPTIONS "halt_on_error=1:detect_leaks=1:check_initialization_order=1" QUILLMERE_SYMBOLIZER_OPTION
#define QUILLMERE_UBSAN_OPTIONS "halt_on_error=1:print_stacktrace=1" QUILLMERE_SYMBOLIZER_OPTION
#define QUILLMERE_LSAN_OPTIONS "suppressions=" QUILLMERE_LEAK_SUPPRESSIONS ":print_suppressions=0"
extern "C" const char *__asan_default_options()
{
    return QUILLMERE_ASAN_OPTIONS;
}
extern "C" const char *__ubsan_default_options()
{
    return QUILLMERE_UBSAN_OPTIONS;
}
extern "C" const char *__lsan_default_options()
{
    return QUILLMERE_LSAN_OPTIONS;
}

namespace {

// The programs a test starts (the program itself, the snapshot tool) run
// under the same options, given in their environment (options already there
// come after, and win). Their standard error goes where the test puts it,
// so their reports go to files of their own, in a folder for this process.
void passSanitizerOptionsOn(const QByteArray &reports)
{
    const QByteArray log = ":log_path=" + reports + "/report";
    const auto pass = [](const char *name, const QByteArray &options) {
        const QByteArray given = qgetenv(name);
        qputenv(name, given.isEmpty() ? options : options + ':' + given);
    };
    pass("ASAN_OPTIONS", QUILLMERE_ASAN_OPTIONS + log);
    pass("UBSAN_OPTIONS", QUILLMERE_UBSAN_OPTIONS + log);
    pass("LSAN_OPTIONS", QUILLMERE_LSAN_OPTIONS);
}

// Shows what the started programs reported; true when they reported anything.
bool showReportsOfStartedPrograms(const QString &reports)
{
    const QFileInfoList found = QDir(reports).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : found) {
        QFile report(file.filePath());
        if (report.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s:\n%s\n", qPrintable(file.filePath()), report.readAll().constData());
    }
    return !found.isEmpty();
}

} // namespace
#endif

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillmere-test-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    pointHomeAt(root);
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    // Always offscreen; a test entry may give the offscreen platform its
    // options (the screen it stands for), which are kept.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-bus");
#ifdef QUILLMERE_SANITIZE
    const QByteArray reports = QUILLMERE_SANITIZER_REPORTS "/" + QByteArray::number(getpid());
    QDir().mkpath(QString::fromUtf8(reports));
    passSanitizerOptionsOn(reports);
#endif

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    AppSettings::resetSharedInstance();
    Preferences::resetStandard();
#ifdef QUILLMERE_SANITIZE
    if (showReportsOfStartedPrograms(QString::fromUtf8(reports)))
        rc = 1;
#endif
    return rc;
}
