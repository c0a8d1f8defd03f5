/*
 * Builds what the calendar settings show and turns picker choices into settings. access maps the
 * platform status onto three blocks. planOptions and recordOptions list the picker entries;
 * planSelection and recordSelection read their tags back from AppSettings, and choosePlan and
 * chooseRecord store them. The plan picker uses an empty tag for no calendar, while the record
 * picker uses kNoRecord to turn writing off and an empty tag for the default calendar. The
 * remaining helpers query the calendar service for the refused-access folder, the default
 * calendar, the shown calendars and the explanatory texts.
 */
#include "model/CalendarChoices.h"

#include "core/AppSettings.h"
#include "core/L.h"

#include <QFileInfo>

namespace CalendarChoices {

Access access(CalendarAccess status)
{
    // NotDetermined and WriteOnly break out of the switch so they share the notYet return after
    // it.
    switch (status) {
    case CalendarAccess::Restricted:
    case CalendarAccess::Denied:
        return Access::refused;
    case CalendarAccess::FullAccess:
        return Access::full;
    case CalendarAccess::NotDetermined:
    case CalendarAccess::WriteOnly:
        break;
    }
    return Access::notYet;
}

namespace {

void appendCalendars(QList<Option> &options, const QList<CalendarService::CalendarGroup> &writable)
{
    // Calendars are listed group by group in the service's order, each labelled with its title and
    // its group's source.
    for (const CalendarService::CalendarGroup &group : writable)
        for (const CalendarInfo &calendar : group.calendars)
            options << Option{calendar.id, L("{0}（{1}）", calendar.title, group.source)};
}

} // namespace

QList<Option> planOptions(const QList<CalendarService::CalendarGroup> &writable)
{
    // The empty tag comes first and stands for no plan calendar.
    QList<Option> options{{QString(), L("書き出さない")}};
    appendCalendars(options, writable);
    return options;
}

QList<Option> recordOptions(const QList<CalendarService::CalendarGroup> &writable,
                            const std::optional<CalendarInfo> &defaultCalendar)
{
    // The default entry's tag, kDefaultCalendar, is empty, the same as an unset
    // calendarIdentifier, so recordSelection returns it when no calendar is chosen.
    QList<Option> options{{kNoRecord, L("書き出さない")},
                          {kDefaultCalendar, defaultCalendar ? L("既定のカレンダー（{0}）", defaultCalendar->title)
                                                             : L("既定のカレンダー")}};
    appendCalendars(options, writable);
    return options;
}

QString planSelection(const AppSettings &settings)
{
    // An unset identifier reads as the empty tag, which matches the first entry of planOptions.
    return settings.planCalendarIdentifier().value_or(QString());
}

void choosePlan(AppSettings &settings, const QString &tag)
{
    // The empty tag clears the identifier; any other tag is stored as given.
    settings.setPlanCalendarIdentifier(tag.isEmpty() ? std::nullopt : std::optional<QString>(tag));
}

QString recordSelection(const AppSettings &settings)
{
    // While writing is turned off, kNoRecord is selected whatever identifier is stored.
    if (!settings.calendarEnabled())
        return kNoRecord;
    return settings.calendarIdentifier().value_or(QString());
}

void chooseRecord(AppSettings &settings, const QString &tag)
{
    if (tag == kNoRecord) {
        // The calendar chosen before stays, for when writing is turned on again.
        settings.setCalendarEnabled(false);
    } else {
        settings.setCalendarEnabled(true);
        // An empty tag means the default calendar and clears the stored identifier.
        settings.setCalendarIdentifier(tag.isEmpty() ? std::nullopt : std::optional<QString>(tag));
    }
}

std::optional<QString> refusedFolder(const CalendarService &calendars)
{
    // Without a store there is no folder to offer.
    if (!calendars.store())
        return std::nullopt;
    // Returns the first folder that exists as a directory, in the store's order.
    for (const QString &folder : calendars.store()->accountFolders())
        if (QFileInfo(folder).isDir())
            return folder;
    return std::nullopt;
}

std::optional<CalendarInfo> defaultCalendar(const CalendarService &calendars)
{
    // Returns nullopt unless access is full and a store exists.
    if (calendars.authorization() != CalendarAccess::FullAccess || !calendars.store())
        return std::nullopt;
    return calendars.store()->defaultCalendarForNewEvents();
}

QStringList allIdentifiers(const QList<CalendarService::CalendarGroup> &groups)
{
    QStringList ids;
    for (const CalendarService::CalendarGroup &group : groups)
        for (const CalendarInfo &calendar : group.calendars)
            ids << calendar.id;
    return ids;
}

bool isShown(const AppSettings &settings, const QString &id)
{
    const QStringList shown = settings.visibleCalendarIDs();
    // An empty list means nothing was chosen, so every calendar is shown.
    return shown.isEmpty() || shown.contains(id);
}

QString writeBackNote(const AppSettings &settings, const CalendarService &calendars)
{
    // The chosen calendar is named only when it is among the writable ones. Otherwise the note
    // falls back to the default calendar, named when it is known, and then to an unnamed default.
    if (const std::optional<QString> chosen = settings.calendarIdentifier()) {
        for (const CalendarService::CalendarGroup &group : calendars.writableCalendarsBySource())
            for (const CalendarInfo &calendar : group.calendars)
                if (calendar.id == *chosen)
                    return L("坐った記録は「{0}」へ書きます。", calendar.title);
    }
    if (const std::optional<CalendarInfo> calendar = defaultCalendar(calendars))
        return L("坐った記録は、既定の「{0}」へ書きます。ふだん見ている暦と違うなら、上で選び直してください。",
                 calendar->title);
    return L("坐った記録は、既定のカレンダーへ書きます。");
}

QString titleCaption(bool showsTitle)
{
    return showsTitle ? L(
               "「◯ "
               "見積書を仕上げる」と書きます。共有しているカレンダーなら、何に取りかかっていたかが相手にも見えます。")
                      : L("「◯ 味わう」とだけ書きます。何をしていたかは残りません。");
}

QString unreadableNote(const QList<UnreadableItem> &items)
{
    // No items give an empty string, so no heading is shown.
    if (items.isEmpty())
        return QString();
    QStringList lines{L("読めなかったため、出していない項目があります。ファイルはそのままです。")};
    for (const UnreadableItem &item : items) {
        QString reason;
        switch (item.reason) {
        case UnreadableItem::Reason::CannotOpen:
            reason = L("開けません");
            break;
        case UnreadableItem::Reason::NotCalendar:
            reason =
                item.kind == CollectionKind::Reminders ? L("リマインダーとして読めません") : L("予定として読めません");
            break;
        case UnreadableItem::Reason::NoUid:
            reason = L("UID がありません");
            break;
        case UnreadableItem::Reason::TooLarge:
            reason = L("大きすぎて読めません");
            break;
        }
        // An item without a title is named by its file name.
        const QString name = item.title.isEmpty() ? QFileInfo(item.path).fileName() : item.title;
        lines << L("・{0} / {1}（{2}）", item.calendarTitle, name, reason);
    }
    // The heading comes first, then one line per item.
    return lines.join(QLatin1Char('\n'));
}

} // namespace CalendarChoices
