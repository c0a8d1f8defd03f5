#pragma once

#include "views/settings/SettingsSection.h"

class SettingsModel;

// The menu-bar row: whether the time left in the tray title shows seconds.
class MenuBarSection : public SettingsSection
{
    Q_OBJECT
public:
    MenuBarSection(SettingsModel &model, const QString &header, QWidget *parent = nullptr);
};
