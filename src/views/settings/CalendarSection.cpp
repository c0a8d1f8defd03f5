/*
 * Builds the calendar settings as five rows: calendars shown on the day page, where plans are
 * written, where records are written, the access-refused help, and the access-not-yet help. Each
 * row comes from addColumn() and is kept so refresh() can show only the rows that match the
 * model's access state. refresh() reads one CalendarRows snapshot from the model and updates
 * switches, folder links, pickers and notes from it. It runs on every model change, on the
 * followed settings, and after a folder is added. Status messages go to a status line in each of
 * three rows, so one is visible whichever row is shown.
 */
#include "views/settings/CalendarSection.h"

#include "core/L.h"
#include "model/SettingsModel.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/ink/ToggleSwitch.h"
#include "views/settings/PickerRow.h"
#include "views/settings/SettingsStyle.h"
#include "views/settings/ToggleRow.h"

#include <QDir>
#include <QVBoxLayout>

namespace {

// The web calendar's page for making a new calendar.
const QUrl kCreateCalendar(QStringLiteral("https://calendar.google.com/calendar/r/settings/createcalendar"));

// A path under the home folder is shown with "~", e.g. home /home/a and /home/a/cal give ~/cal,
// and home itself gives "~".
QString shownPath(const QString &path)
{
    const QString home = QDir::homePath();
    // Testing for home plus '/' keeps /home/ab from passing as inside /home/a.
    if (path == home || path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    // Paths outside home get the platform's native separators.
    return QDir::toNativeSeparators(path);
}

// Turns the model's options into the picker's (tag, text) pairs, keeping their order.
PickerRow::Options asOptions(const QList<CalendarChoices::Option> &options)
{
    PickerRow::Options out;
    for (const CalendarChoices::Option &o : options)
        out << qMakePair(o.tag, o.text);
    return out;
}

} // namespace

CalendarSection::CalendarSection(SettingsModel &model, const ViewContext &context, const QString &header,
                                 QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.calendar"));
    QVBoxLayout *shown = addColumn();
    // addColumn() has just appended this row, so last() is its whole widget, hidden or shown as a
    // unit in refresh().
    m_shownRow = rows().last();
    buildShown(shown);
    QVBoxLayout *plans = addColumn();
    m_plansRow = rows().last();
    buildPlans(plans);
    QVBoxLayout *records = addColumn();
    m_recordsRow = rows().last();
    buildRecords(records);
    QVBoxLayout *refused = addColumn();
    m_refusedRow = rows().last();
    buildRefused(refused);
    QVBoxLayout *notYet = addColumn();
    m_notYetRow = rows().last();
    buildNotYet(notYet);

    // Any model change refreshes the section, not only the settings listed below.
    connect(&m_model, &SettingsModel::changed, this, &CalendarSection::refresh);
    follow(
        m_model, [this] { refresh(); }, AppSettings::kCalendarEnabled, AppSettings::kCalendarIdentifier,
        AppSettings::kPlanCalendarIdentifier, AppSettings::kVisibleCalendarIDs, AppSettings::kCalendarShowsTitle);
    refresh();
}

CalendarSection::~CalendarSection()
{
    // The model outlives the window.
    disconnect(&m_model, &SettingsModel::changed, this, nullptr);
}

void CalendarSection::buildShown(QVBoxLayout *column)
{
    auto *heading = SettingsStyle::description(L("一日の頁に出すカレンダー"));
    column->addWidget(heading);
    m_groups = new QWidget;
    auto *groups = new QVBoxLayout(m_groups);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(6);
    column->addWidget(m_groups);
    column->addWidget(SettingsStyle::caption(
        L("Google カレンダーは、CalDAV を同期する道具でフォルダに写し、下でそのフォルダを足すと、ここに並びます。")));

    column->addSpacing(4);
    column->addWidget(SettingsStyle::description(L("カレンダーのフォルダ")));
    m_folders = new QWidget;
    auto *folders = new QVBoxLayout(m_folders);
    folders->setContentsMargins(0, 0, 0, 0);
    folders->setSpacing(2);
    column->addWidget(m_folders);
    // Shown by showFolders() once the list is non-empty.
    m_folders->setVisible(false); // until there are folders
    auto *add = SettingsStyle::button(L("フォルダを足す…"), QStringLiteral("settings.calendar.addFolder"));
    connect(add, &InkButton::clicked, this, &CalendarSection::chooseFolder);
    column->addLayout(SettingsStyle::buttonRow({add}));
    auto *status = SettingsStyle::errorText();
    status->setObjectName(QStringLiteral("settings.calendar.status"));
    // One of three status lines, one each in the shown, refused and not-yet rows; showStatus()
    // writes them all.
    m_statusLines << status;
    column->addWidget(status);

    m_unreadable = SettingsStyle::description(QString());
    m_unreadable->setObjectName(QStringLiteral("settings.calendar.unreadable"));
    column->addWidget(m_unreadable);
}

void CalendarSection::buildPlans(QVBoxLayout *column)
{
    column->addWidget(SettingsStyle::caption(L("予定としたことは、それぞれ専用の Google "
                                               "カレンダーに分けておくのがおすすめです。名前は「Ondrevel_"
                                               "予定」「Ondrevel_したこと」のように。作ると、下の一覧に出てきます。")));
    auto *create = SettingsStyle::link(L("Google カレンダーで作る"), QStringLiteral("settings.calendar.create"));
    connect(create, &InkButton::clicked, this, [this] { m_context.desk().openUrl(kCreateCalendar); });
    column->addLayout(SettingsStyle::buttonRow({create}));
    m_planPicker = new PickerRow(L("予定を書き出す先"));
    m_planPicker->setObjectName(QStringLiteral("settings.calendar.planPicker"));
    connect(m_planPicker, &PickerRow::chosen, this, [this](const QString &tag) { m_model.choosePlanCalendar(tag); });
    column->addWidget(m_planPicker);
    column->addWidget(
        SettingsStyle::caption(L("一日の頁で置いた作務を、予定として書きます。したこととは別の場所に。")));
}

void CalendarSection::buildRecords(QVBoxLayout *column)
{
    m_recordPicker = new PickerRow(L("したことを書き出す先"));
    m_recordPicker->setObjectName(QStringLiteral("settings.calendar.recordPicker"));
    connect(m_recordPicker, &PickerRow::chosen, this,
            [this](const QString &tag) { m_model.chooseRecordCalendar(tag); });
    column->addWidget(m_recordPicker);

    m_writeBackNote = SettingsStyle::caption(QString());
    m_writeBackNote->setObjectName(QStringLiteral("settings.calendar.writeBackNote"));
    column->addWidget(m_writeBackNote);
    m_recordBreaks = new ToggleRow(L("休憩も記録する"), SettingsStyle::captionFont());
    m_recordBreaks->setObjectName(QStringLiteral("settings.calendar.recordBreaks"));
    bind(m_model, m_recordBreaks, AppSettings::kRecordBreaks);
    column->addWidget(m_recordBreaks);
    m_showsTitle = new ToggleRow(L("予定名に題目を出す"), SettingsStyle::captionFont());
    m_showsTitle->setObjectName(QStringLiteral("settings.calendar.showsTitle"));
    bind(m_model, m_showsTitle, AppSettings::kCalendarShowsTitle);
    column->addWidget(m_showsTitle);
    m_titleCaption = new TextBlock(QString(), SettingsStyle::captionFont(10), Tone{Kiv::Colour::inkFaint});
    m_titleCaption->setObjectName(QStringLiteral("settings.calendar.titleCaption"));
    column->addWidget(m_titleCaption);
    m_notWriting = SettingsStyle::caption(L("「これをやった」は、いまカレンダーへ書いていません。"));
    m_notWriting->setObjectName(QStringLiteral("settings.calendar.notWriting"));
    column->addWidget(m_notWriting);
}

void CalendarSection::buildRefused(QVBoxLayout *column)
{
    column->setSpacing(6);
    column->addWidget(SettingsStyle::plainText(L("カレンダーへのアクセスが拒否されています。")));
    column->addWidget(SettingsStyle::description(L("カレンダーのフォルダの権限で、読み書きを許可してください。")));
    // Shown only when the model reports a refused folder to open.
    m_openFolder = SettingsStyle::button(L("フォルダを開く"), QStringLiteral("settings.calendar.openSettings"));
    connect(m_openFolder, &InkButton::clicked, this, [this] {
        // Reads the refused folder at click time, so it is current even if it changed after the
        // last refresh.
        if (const std::optional<QString> folder = m_model.calendarRows().refusedFolder)
            m_context.desk().openFolder(*folder);
    });
    auto *choose = SettingsStyle::button(L("フォルダを選ぶ…"), QStringLiteral("settings.calendar.chooseFolderRefused"));
    connect(choose, &InkButton::clicked, this, &CalendarSection::chooseFolder);
    column->addLayout(SettingsStyle::buttonRow({m_openFolder, choose}));
    auto *status = SettingsStyle::errorText();
    m_statusLines << status;
    column->addWidget(status);
}

void CalendarSection::buildNotYet(QVBoxLayout *column)
{
    column->setSpacing(6);
    auto *allow =
        SettingsStyle::button(L("カレンダーへのアクセスを許可する"), QStringLiteral("settings.calendar.allow"));
    connect(allow, &InkButton::clicked, this, &CalendarSection::askForAccess);
    auto *choose = SettingsStyle::button(L("フォルダを選ぶ…"), QStringLiteral("settings.calendar.chooseFolder"));
    connect(choose, &InkButton::clicked, this, &CalendarSection::chooseFolder);
    column->addLayout(SettingsStyle::buttonRow({allow, choose}));
    column->addWidget(
        SettingsStyle::description(L("カレンダーのフォルダを読み、一日の頁に予定を並べます。坐った記録の書き出しにも使"
                                     "います。Google カレンダーは、CalDAV を同期する道具で Google "
                                     "アカウントのカレンダーをフォルダに写しておくと、一緒に使えます。")));
    auto *where = SettingsStyle::caption(
        L("既定では {0} に作ります。カレンダーを同期する道具が書き込むフォルダを選ぶこともできます。",
          shownPath(SettingsModel::defaultCalendarFolder())));
    where->setObjectName(QStringLiteral("settings.calendar.defaultPlace"));
    column->addWidget(where);
    auto *status = SettingsStyle::errorText();
    m_statusLines << status;
    column->addWidget(status);
}

void CalendarSection::askForAccess()
{
    if (m_context.snapshot)
        return;
    QString error;
    // On success any earlier message is cleared; on failure the model's error is shown, or a
    // general refusal line when the model gave none.
    if (m_model.askForCalendars(&error))
        showStatus(QString());
    else
        showStatus(error.isEmpty() ? L("カレンダーへのアクセスが許可されませんでした。") : error);
}

void CalendarSection::chooseFolder()
{
    if (m_context.snapshot)
        return;
    Desktop::FileQuestion question;
    question.message = L("カレンダーのフォルダを選んでください");
    question.confirm = L("選ぶ");
    const std::optional<QString> path = m_context.desk().chooseFolder(question, window());
    // A cancelled folder dialog leaves the status and rows as they were.
    if (!path)
        return;
    QString error;
    if (m_model.addCalendarFolder(*path, &error))
        showStatus(QString());
    else
        showStatus(error);
    // Called again so the new folder and its calendars show at once.
    refresh();
}

void CalendarSection::showStatus(const QString &text)
{
    // Kept so refresh() can put it back after the rows change visibility.
    m_status = text;
    for (TextBlock *line : m_statusLines) {
        line->setText(text);
        // An empty message hides the lines and takes no room.
        line->setVisible(!text.isEmpty());
    }
}

void CalendarSection::refresh()
{
    const CalendarRows rows = m_model.calendarRows();
    showCalendars(rows.groups);
    showFolders(rows.folders);
    m_unreadable->setText(rows.unreadableNote);
    m_unreadable->setVisible(!rows.unreadableNote.isEmpty());

    // Full access shows the three working rows; the refused and not-yet rows each show only for
    // their own state.
    const bool full = rows.access == CalendarChoices::Access::full;
    m_shownRow->setVisible(full);
    m_plansRow->setVisible(full);
    m_recordsRow->setVisible(full);
    m_refusedRow->setVisible(rows.access == CalendarChoices::Access::refused);
    m_notYetRow->setVisible(rows.access == CalendarChoices::Access::notYet);
    showStatus(m_status);
    // Without full access the pickers and write-back rows are left as they were, since their rows
    // are hidden.
    if (!full) {
        m_openFolder->setVisible(rows.refusedFolder.has_value());
        return;
    }

    m_planPicker->setOptions(asOptions(rows.planOptions));
    m_planPicker->setSelection(rows.planSelection);
    m_recordPicker->setOptions(asOptions(rows.recordOptions));
    m_recordPicker->setSelection(rows.recordSelection);

    // While records are being written, the write-back note, both toggles and the title caption
    // show; otherwise only the not-writing line does.
    m_writeBackNote->setVisible(rows.writing);
    m_recordBreaks->setVisible(rows.writing);
    m_showsTitle->setVisible(rows.writing);
    m_titleCaption->setVisible(rows.writing);
    m_notWriting->setVisible(!rows.writing);
    m_writeBackNote->setText(rows.writeBackNote);
    m_titleCaption->setText(rows.titleCaption);
}

void CalendarSection::showCalendars(const QList<CalendarRows::Group> &groups)
{
    // The switches, rebuilt only when the calendars changed.
    QStringList key;
    for (const CalendarRows::Group &group : groups) {
        key << QStringLiteral("\x1f") + group.source;
        for (const CalendarRows::Calendar &calendar : group.calendars)
            key << calendar.id + QLatin1Char('\x1e') + calendar.title;
    }
    if (key != m_groupsKey) {
        m_groupsKey = key;
        m_shownSwitches.clear();
        QLayout *layout = m_groups->layout();
        // Empties the layout; widgets are removed with deleteLater() so none is destroyed while
        // one of its own signals may still be running.
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        for (const CalendarRows::Group &group : groups) {
            auto *source = new TextBlock(group.source, SettingsStyle::captionFont(10), Tone{Kiv::Colour::inkFaint});
            // Every source heading after the first gets 6 px above it.
            if (layout->count() > 0)
                source->setContentsMargins(0, 6, 0, 0);
            layout->addWidget(source);
            for (const CalendarRows::Calendar &calendar : group.calendars) {
                auto *row = new ToggleRow(calendar.title, SettingsStyle::captionFont());
                row->setObjectName(QStringLiteral("settings.calendar.shown.") + calendar.id);
                // The id is copied into the lambda; a toggle asks the model to flip that calendar,
                // and the resulting refresh sets the switch again.
                connect(row, &ToggleRow::toggled, this, [this, id = calendar.id] { m_model.toggleCalendar(id); });
                m_shownSwitches.insert(calendar.id, row);
                layout->addWidget(row);
            }
        }
    }
    // The one calendar still shown cannot be hidden.
    for (const CalendarRows::Group &group : groups)
        for (const CalendarRows::Calendar &calendar : group.calendars)
            if (ToggleRow *row = m_shownSwitches.value(calendar.id)) {
                // Runs on every refresh, rebuilt or not, so each switch matches the model; a
                // switch whose calendar has no entry in the map is skipped.
                row->setOn(calendar.shown);
                row->toggle()->setEnabled(calendar.canHide);
            }
}

void CalendarSection::showFolders(const QStringList &folders)
{
    // The same folder list in the same order leaves the links alone.
    if (folders == m_foldersKey)
        return;
    m_foldersKey = folders;
    QLayout *layout = m_folders->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const QString &folder : folders) {
        auto *open = SettingsStyle::link(shownPath(folder), QStringLiteral("settings.calendar.folder"));
        // The link reads as its path; its name adds what pressing it does.
        open->setName(L("フォルダを開く") + QStringLiteral(": ") + shownPath(folder));
        connect(open, &InkButton::clicked, this, [this, folder] { m_context.desk().openFolder(folder); });
        layout->addWidget(open);
    }
    // The folder list takes no room while there are no folders.
    m_folders->setVisible(!folders.isEmpty());
}
