#include "views/settings/MenuBarSection.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "views/settings/SettingsStyle.h"
#include "views/settings/ToggleRow.h"

MenuBarSection::MenuBarSection(AppSettings &settings, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("settings.menuBar"));
    m_seconds = new ToggleRow(L("トレイの残り時間を秒まで出す"), SettingsStyle::labelFont());
    m_seconds->setObjectName(QStringLiteral("settings.menuBar.showSeconds"));
    connect(m_seconds, &ToggleRow::toggled, this, [this](bool on) { m_settings.setShowSecondsInMenuBar(on); });
    addRow(m_seconds);
    connect(&m_settings, &AppSettings::showSecondsInMenuBarChanged, this, &MenuBarSection::refresh);
    refresh();
}

void MenuBarSection::refresh()
{
    m_seconds->setOn(m_settings.showSecondsInMenuBar());
}
