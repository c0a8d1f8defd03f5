#pragma once

#include "views/ink/ViewContext.h"
#include "views/settings/SettingsSection.h"

class SettingsModel;

// The rows of "take your data with you": export every record, task and day
// note into one file (whole, or with titles hidden for handing to someone
// else) and merge such a file back. Each press opens its own panel; the
// outcome is told as the model's notice.
class ArchiveSection : public SettingsSection
{
    Q_OBJECT
public:
    ArchiveSection(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent = nullptr);

    void exportArchive(bool hidingTitles);
    void importArchive();

private:
    SettingsModel &m_model;
    ViewContext m_context;
};
