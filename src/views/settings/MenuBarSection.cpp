/*
 * Builds a single toggle row bound to kShowSecondsInMenuBar through bind, added as this section's
 * only row.
 */
#include "views/settings/MenuBarSection.h"

#include "core/L.h"
#include "views/settings/SettingsStyle.h"
#include "views/settings/ToggleRow.h"

MenuBarSection::MenuBarSection(SettingsModel &model, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
{
    setObjectName(QStringLiteral("settings.menuBar"));
    auto *seconds = new ToggleRow(L("トレイの残り時間を秒まで出す"), SettingsStyle::labelFont());
    seconds->setObjectName(QStringLiteral("settings.menuBar.showSeconds"));
    bind(model, seconds, AppSettings::kShowSecondsInMenuBar);
    addRow(seconds);
}
