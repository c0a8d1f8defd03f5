#pragma once

#include "views/ink/ViewContext.h"
#include "views/settings/SettingsSection.h"

class SettingsModel;

// The reading rows: the glossary (asked of the model, the main window
// opens it), the introduction once more (marks it unseen, the
// main window shows it again), and a caption.
class ReadingSection : public SettingsSection
{
    Q_OBJECT
public:
    ReadingSection(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent = nullptr);

private:
    SettingsModel &m_model;
    ViewContext m_context;
};
