/*
 * Builds the reminders settings rows: the access block mapped from the source's authorization, and
 * the first account folder that is a directory on disk, left empty when none is.
 */
#include "model/RemindersRows.h"

#include "sources/RemindersTaskSource.h"

#include <QFileInfo>

RemindersRows RemindersRows::of(const RemindersTaskSource &reminders)
{
    RemindersRows rows;
    rows.access = CalendarChoices::access(reminders.authorization());
    for (const QString &folder : reminders.store().accountFolders()) {
        if (QFileInfo(folder).isDir()) {
            rows.folder = folder;
            break;
        }
    }
    return rows;
}
