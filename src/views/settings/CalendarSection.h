#pragma once

#include "model/CalendarRows.h"
#include "views/ink/ViewContext.h"
#include "views/settings/SettingsSection.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class InkButton;
class PickerRow;
class QVBoxLayout;
class SettingsModel;
class TextBlock;
class ToggleRow;

// The rows of the calendar section: by access, either the way to grant it
// (the default account or a folder the user picks), the way to the refused
// folder, or the calendars: which ones the day page shows, the account
// folders they come from, where plans and finished rounds are written, and
// how, as CalendarRows has them. It refreshes on the model's changes and
// the settings' it shows; the choices are stored through the model.
class CalendarSection : public SettingsSection
{
    Q_OBJECT
public:
    CalendarSection(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent = nullptr);
    ~CalendarSection() override;

    // Sets every row from the model's calendar rows.
    void refresh();

private:
    void buildShown(QVBoxLayout *column);
    void buildPlans(QVBoxLayout *column);
    void buildRecords(QVBoxLayout *column);
    void buildRefused(QVBoxLayout *column);
    void buildNotYet(QVBoxLayout *column);
    void askForAccess();
    void chooseFolder();
    void showStatus(const QString &text);

    void showCalendars(const QList<CalendarRows::Group> &groups);
    void showFolders(const QStringList &folders);

    SettingsModel &m_model;
    ViewContext m_context;

    // Full access: the shown calendars.
    QWidget *m_shownRow = nullptr;
    QWidget *m_groups = nullptr;
    QStringList m_groupsKey;                     // what the switches were built for
    QHash<QString, ToggleRow *> m_shownSwitches; // by calendar id
    QWidget *m_folders = nullptr;
    QStringList m_foldersKey;
    TextBlock *m_unreadable = nullptr;
    // Full access: plans and records.
    QWidget *m_plansRow = nullptr;
    PickerRow *m_planPicker = nullptr;
    QWidget *m_recordsRow = nullptr;
    PickerRow *m_recordPicker = nullptr;
    TextBlock *m_writeBackNote = nullptr;
    ToggleRow *m_recordBreaks = nullptr;
    ToggleRow *m_showsTitle = nullptr;
    TextBlock *m_titleCaption = nullptr;
    TextBlock *m_notWriting = nullptr;
    // Refused and not yet.
    QWidget *m_refusedRow = nullptr;
    InkButton *m_openFolder = nullptr;
    QWidget *m_notYetRow = nullptr;
    // A failed request or folder choice of this window.
    QString m_status;
    QList<TextBlock *> m_statusLines;
};
