#pragma once

#include "views/settings/SettingsSection.h"

class AppSettings;
class ToggleRow;

// The menu-bar row: whether the time left in the tray title shows seconds.
class MenuBarSection : public SettingsSection
{
    Q_OBJECT
public:
    MenuBarSection(AppSettings &settings, const QString &header, QWidget *parent = nullptr);

    void refresh();

private:
    AppSettings &m_settings;
    ToggleRow *m_seconds = nullptr;
};
