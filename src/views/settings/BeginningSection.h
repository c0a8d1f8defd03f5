#pragma once

#include "views/settings/SettingsSection.h"

class AppSettings;
class ToggleRow;

// The beginning rows: whether a sitting starts with the three preparation
// steps (body, breath, mind), and what that means.
class BeginningSection : public SettingsSection
{
    Q_OBJECT
public:
    BeginningSection(AppSettings &settings, const QString &header, QWidget *parent = nullptr);

    void refresh();

private:
    AppSettings &m_settings;
    ToggleRow *m_prepares = nullptr;
};
