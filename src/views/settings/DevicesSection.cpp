/*
 * Builds the sync section from a sync-place toggle, two alternative panels (one for a Google setup
 * not yet connected, one for a connected account) and a result line. Every visible state is set by
 * refresh, which reads SyncRows from the model and reruns when the two sync settings or the model
 * change. The buttons call into the model only while the context has no snapshot, and the hand
 * sync reports back through a callback that keeps its text in m_syncResult.
 */
#include "views/settings/DevicesSection.h"

#include "core/AppSettings.h"
#include "core/Kiv.h"
#include "core/L.h"
#include "model/SettingsModel.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"
#include "views/settings/ToggleRow.h"

#include <QPointer>
#include <QVBoxLayout>

DevicesSection::DevicesSection(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.devices"));
    QVBoxLayout *column = addColumn();

    m_place = new ToggleRow(L("Google ドライブで合わせる"), SettingsStyle::labelFont());
    m_place->setObjectName(QStringLiteral("settings.devices.syncPlace"));
    // Switching on writes SyncPlace::drive and switching off writes SyncPlace::none; refresh later
    // sets the toggle again from rows.showsGoogle.
    connect(m_place, &ToggleRow::toggled, this,
            [this](bool on) { m_model.setSetting(AppSettings::kSyncPlace, on ? SyncPlace::drive : SyncPlace::none); });
    column->addWidget(m_place);
    // Created empty; refresh fills it and hides it while the note is empty.
    m_notYet = SettingsStyle::caption(QString());
    m_notYet->setObjectName(QStringLiteral("settings.devices.notYet"));
    column->addWidget(m_notYet);
    column->addWidget(SettingsStyle::caption(
        L("アプリ専用の隠し棚に置きます。ご自分のほかの端末が、同じものを見ます。\nほかの人からは見えませんし、こちらに"
          "も届きません。\n開いたとき・書き換えたあと・一日などの頁を開いたときに、自動で合わせています。")));

    // Not connected: connect, the client file, the last sign-in error.
    m_notConnected = new QWidget;
    auto *notConnected = new QVBoxLayout(m_notConnected);
    notConnected->setContentsMargins(0, 0, 0, 0);
    notConnected->setSpacing(8);
    m_connect = SettingsStyle::button(L("Google と繋ぐ"), QStringLiteral("settings.devices.connect"));
    connect(m_connect, &InkButton::clicked, this, [this] {
        if (!m_context.snapshot)
            m_model.setGoogleConnected(true);
    });
    notConnected->addLayout(SettingsStyle::buttonRow({m_connect}));
    m_cannotConnect = SettingsStyle::caption(QString());
    m_cannotConnect->setObjectName(QStringLiteral("settings.devices.cannotConnect"));
    notConnected->addWidget(m_cannotConnect);
    m_loadClient =
        SettingsStyle::button(L("Google の設定ファイルを読み込む…"), QStringLiteral("settings.devices.loadClient"));
    connect(m_loadClient, &InkButton::clicked, this, &DevicesSection::loadGoogleClient);
    notConnected->addLayout(SettingsStyle::buttonRow({m_loadClient}));
    m_clientFile = SettingsStyle::caption(QString());
    m_clientFile->setObjectName(QStringLiteral("settings.devices.clientFile"));
    notConnected->addWidget(m_clientFile);
    m_error = SettingsStyle::errorText();
    m_error->setObjectName(QStringLiteral("settings.devices.error"));
    notConnected->addWidget(m_error);
    column->addWidget(m_notConnected);

    // Connected: sync now, disconnect, the line on the last sync.
    m_connected = new QWidget;
    auto *connected = new QVBoxLayout(m_connected);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->setSpacing(8);
    m_sync = SettingsStyle::button(L("いま合わせる"), QStringLiteral("settings.devices.syncNow"));
    connect(m_sync, &InkButton::clicked, this, &DevicesSection::syncNow);
    m_disconnect = SettingsStyle::button(L("外す"), QStringLiteral("settings.devices.disconnect"));
    connect(m_disconnect, &InkButton::clicked, this, [this] {
        if (!m_context.snapshot)
            m_model.setGoogleConnected(false);
    });
    connected->addLayout(SettingsStyle::buttonRow({m_sync, m_disconnect}));
    m_stateNote = SettingsStyle::caption(QString());
    m_stateNote->setObjectName(QStringLiteral("settings.devices.stateNote"));
    connected->addWidget(m_stateNote);
    column->addWidget(m_connected);

    m_result = SettingsStyle::description(QString());
    m_result->setObjectName(QStringLiteral("settings.devices.result"));
    column->addWidget(m_result);

    // refresh is wired both to these two settings and to every model change; the direct call below
    // fills the rows before the section is first shown.
    follow(
        model, [this] { refresh(); }, AppSettings::kSyncPlace, AppSettings::kLastSyncedAt);
    connect(&m_model, &SettingsModel::changed, this, &DevicesSection::refresh);
    refresh();
}

void DevicesSection::refresh()
{
    // Example: with Google shown but not connected, the not-connected panel shows and the
    // connected one hides; with Google not shown, both panels hide.
    const SyncRows rows = m_model.syncRows();
    m_place->setOn(rows.showsGoogle);
    m_notYet->setText(rows.notYetNote);
    m_notYet->setVisible(!rows.notYetNote.isEmpty());
    m_notConnected->setVisible(rows.showsGoogle && !rows.connected);
    m_connected->setVisible(rows.showsGoogle && rows.connected);

    m_connect->setText(rows.connectLabel);
    m_connect->setEnabled(rows.canConnect);
    m_connect->setToolTip(rows.cannotConnectNote);
    // The reason connecting is unavailable goes to the tooltip, the accessible description and the
    // caption alike, so each way of reading the button finds it.
    m_connect->setAccessibleDescription(rows.cannotConnectNote);
    m_cannotConnect->setText(rows.cannotConnectNote);
    m_cannotConnect->setVisible(!rows.cannotConnectNote.isEmpty());
    m_loadClient->setVisible(rows.needsClientFile);
    m_clientFile->setText(rows.clientFileNote);
    m_clientFile->setVisible(!rows.clientFileNote.isEmpty());
    m_error->setText(rows.error);
    m_error->setVisible(!rows.error.isEmpty());

    m_sync->setEnabled(rows.canSync);
    m_stateNote->setText(rows.stateNote);

    // The result line stays hidden until a hand sync started from this section has reported; after
    // that it keeps the latest text.
    m_result->setText(m_syncResult.value_or(QString()));
    m_result->setVisible(m_syncResult.has_value());
}

void DevicesSection::loadGoogleClient()
{
    if (m_context.snapshot)
        return;
    Desktop::FileQuestion question;
    question.message = L("client_secret_….json を選んでください");
    question.confirm = L("読み込む");
    question.nameFilters = {Desktop::jsonFiles()};
    // A cancelled dialog gives no path, and then the model is left untouched.
    const std::optional<QString> path = m_context.desk().openFile(question, window());
    if (!path)
        return;
    m_model.loadGoogleClient(*path);
}

void DevicesSection::syncNow()
{
    if (m_context.snapshot)
        return;
    // The sync reports later; the guard drops the result if this section has been destroyed in the
    // meantime, instead of writing into a freed object.
    QPointer<DevicesSection> self(this);
    m_model.syncNow([self](const QString &result) {
        if (!self)
            return;
        self->m_syncResult = result;
        self->refresh();
    });
}
