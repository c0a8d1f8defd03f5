/*
 * Sets up the default calendar account on disk and later renames a list that still carries the
 * calendar's name. make() creates a calendar folder and a list folder under the account and writes
 * a displayname file into each. nameEarlierList() rewrites the list's displayname, but only when
 * the file holds exactly the old name.
 */
#include "platform/calendar/DefaultAccount.h"

#include "platform/files/DataFile.h"

#include <QDir>
#include <QFile>

namespace {

const QString kCalendarFolder = QStringLiteral("calendar");
const QString kListFolder = QStringLiteral("reminders");
const QString kCalendarName = QStringLiteral("Quillmere");
const QString kListName = QStringLiteral("Quillmere tasks");
const QString kEarlierListName = QStringLiteral("Quillmere");

// The path of a collection's name file; for example, account "/a" and folder "reminders" give
// "/a/reminders/displayname".
QString displayName(const QString &account, const QString &folder)
{
    return account + QLatin1Char('/') + folder + QStringLiteral("/displayname");
}

} // namespace

namespace DefaultAccount {

bool make(const QString &account, QString *error)
{
    QString writeError;
    // The steps short-circuit. If a mkpath fails, no name is written and writeError stays empty,
    // so trimmed() drops the space it leaves at the end of the message.
    const bool made =
        QDir().mkpath(account + QLatin1Char('/') + kCalendarFolder)
        && QDir().mkpath(account + QLatin1Char('/') + kListFolder)
        && DataFile::writeAtomically(displayName(account, kCalendarFolder), kCalendarName.toUtf8(), false, &writeError)
        && DataFile::writeAtomically(displayName(account, kListFolder), kListName.toUtf8(), false, &writeError);
    if (!made && error)
        *error = QStringLiteral("cannot set up the calendar folder %1 %2").arg(account, writeError).trimmed();
    return made;
}

void nameEarlierList(const QString &account)
{
    const QString name = displayName(account, kListFolder);
    QFile file(name);
    // Reading one byte past the old name's length means a file holding that name plus anything
    // more compares unequal and is left alone.
    if (!file.open(QIODevice::ReadOnly) || file.read(kEarlierListName.size() + 1) != kEarlierListName.toUtf8())
        return;
    file.close();
    QString error;
    if (!DataFile::writeAtomically(name, kListName.toUtf8(), false, &error))
        qWarning("cannot name the list %s: %s", qPrintable(name), qPrintable(error));
}

} // namespace DefaultAccount
