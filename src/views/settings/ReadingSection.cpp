/*
 * Builds the reading rows: a button that asks the model to open the glossary, one that marks the
 * introduction unseen, and a caption under them.
 */
#include "views/settings/ReadingSection.h"

#include "core/L.h"
#include "model/SettingsModel.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"

#include <QVBoxLayout>

ReadingSection::ReadingSection(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.reading"));
    QVBoxLayout *column = addColumn();
    auto *glossary = SettingsStyle::button(L("言葉のしおり"), QStringLiteral("settings.reading.glossary"));
    connect(glossary, &InkButton::clicked, this, [this] {
        // A snapshot context leaves the model alone: the button shows but does nothing.
        if (!m_context.snapshot)
            m_model.openGlossary();
    });
    column->addLayout(SettingsStyle::buttonRow({glossary}));
    auto *intro = SettingsStyle::button(L("初めの三枚を、もう一度"), QStringLiteral("settings.reading.intro"));
    connect(intro, &InkButton::clicked, this, [this] {
        // Only the flag is written here; nothing in this section shows the introduction itself.
        if (!m_context.snapshot)
            m_model.setSetting(AppSettings::kHasSeenIntro, false);
    });
    column->addLayout(SettingsStyle::buttonRow({intro}));
    column->addWidget(SettingsStyle::caption(
        L("この app が何のためのものかを、三枚だけ。言葉のしおりは、頁の上の読みを押しても開きます。")));
}
