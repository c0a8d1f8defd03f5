/*
 * Builds a description of using other devices, with a link button below it that opens the site in
 * the desktop browser.
 */
#include "views/settings/OtherDevicesSection.h"

#include "core/HowTo.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"

#include <QVBoxLayout>

OtherDevicesSection::OtherDevicesSection(const ViewContext &context, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.otherDevices"));
    QVBoxLayout *column = addColumn();
    column->addWidget(SettingsStyle::description(HowTo::devices()));
    auto *site = SettingsStyle::link(HowTo::siteLink(), QStringLiteral("settings.otherDevices.site"));
    connect(site, &InkButton::clicked, this, [this] {
        const QUrl url = HowTo::siteURL();
        // Nothing opens while the context has a snapshot or when the site URL is not valid.
        if (!m_context.snapshot && url.isValid())
            m_context.desk().openUrl(url);
    });
    column->addLayout(SettingsStyle::buttonRow({site}));
}
