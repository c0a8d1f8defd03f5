#pragma once

#include "views/settings/SettingsSection.h"

class SettingsModel;

// The beginning rows: whether a sitting starts with the three preparation
// steps (body, breath, mind), and what that means.
class BeginningSection : public SettingsSection
{
    Q_OBJECT
public:
    BeginningSection(SettingsModel &model, const QString &header, QWidget *parent = nullptr);
};
