#pragma once

#include "views/settings/SettingsSection.h"

class SettingsModel;

// The day rows: notices shortly before a plan placed at a set time, the
// morning and dusk questions and their hours (shown while the questions
// are on). The model schedules or withdraws the notifications as soon as
// a setting changes.
class DayNoticesSection : public SettingsSection
{
    Q_OBJECT
public:
    DayNoticesSection(SettingsModel &model, const QString &header, QWidget *parent = nullptr);
};
