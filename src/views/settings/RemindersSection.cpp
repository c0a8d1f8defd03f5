/*
 * Shows the reminders connection in one of three forms, refused, connected or not yet asked,
 * chosen from the model's access state. All three are built once into one column. refresh runs at
 * once and on every change the model reports, showing the form that matches the access and hiding
 * the others. Both buttons do nothing in a snapshot context; otherwise one opens the reminders
 * folder and the other asks the model for access.
 */
#include "views/settings/RemindersSection.h"

#include "core/L.h"
#include "model/SettingsModel.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RemindersSection::RemindersSection(SettingsModel &model, const ViewContext &context, const QString &header,
                                   QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.reminders"));
    QVBoxLayout *column = addColumn();

    // This widget is made without a parent; adding it to the column below gives it one.
    m_refused = new QWidget;
    auto *refused = new QVBoxLayout(m_refused);
    refused->setContentsMargins(0, 0, 0, 0);
    refused->setSpacing(6);
    refused->addWidget(SettingsStyle::plainText(L("リマインダーへのアクセスが拒否されています。")));
    m_openFolder = SettingsStyle::button(L("フォルダを開く"), QStringLiteral("settings.reminders.openSettings"));
    connect(m_openFolder, &InkButton::clicked, this, [this] {
        if (m_context.snapshot)
            return;
        // The folder is read again at the click, not kept from the last refresh.
        if (const std::optional<QString> folder = m_model.remindersRows().folder)
            m_context.desk().openFolder(*folder);
    });
    refused->addLayout(SettingsStyle::buttonRow({m_openFolder}));
    column->addWidget(m_refused);

    m_connected = new QWidget;
    m_connected->setObjectName(QStringLiteral("settings.reminders.connected"));
    auto *connected = new QHBoxLayout(m_connected);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->addWidget(
        new TextBlock(L("カレンダーのフォルダの todo"), SettingsStyle::labelFont(), Tone{Kiv::Colour::ink}), 1);
    connected->addWidget(SettingsStyle::description(L("繋がっています")), 0, Qt::AlignVCenter);
    column->addWidget(m_connected);

    m_notYet = new QWidget;
    auto *notYet = new QVBoxLayout(m_notYet);
    notYet->setContentsMargins(0, 0, 0, 0);
    auto *connectButton =
        SettingsStyle::button(L("カレンダーのフォルダの todo と繋ぐ"), QStringLiteral("settings.reminders.connect"));
    connect(connectButton, &InkButton::clicked, this, &RemindersSection::connectReminders);
    notYet->addLayout(SettingsStyle::buttonRow({connectButton}));
    column->addWidget(m_notYet);

    column->addWidget(
        SettingsStyle::caption(L("繋いだ先の todo が一覧に混ざり、終えた時間がその todo の備考に戻ります。")));

    // Any change the model reports refreshes the section, not just a change of access.
    connect(&m_model, &SettingsModel::changed, this, &RemindersSection::refresh);
    refresh();
}

void RemindersSection::refresh()
{
    const RemindersRows rows = m_model.remindersRows();
    // An access value other than these three leaves all three forms hidden.
    m_refused->setVisible(rows.access == CalendarChoices::Access::refused);
    m_connected->setVisible(rows.access == CalendarChoices::Access::full);
    m_notYet->setVisible(rows.access == CalendarChoices::Access::notYet);
    // Without a known folder the refused text still shows, but with no button.
    m_openFolder->setVisible(rows.folder.has_value());
}

void RemindersSection::connectReminders()
{
    if (m_context.snapshot)
        return;
    m_model.askForReminders();
}
