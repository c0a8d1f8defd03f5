/*
 * Builds the sweep section: a button that starts a sweep in the model and closes the settings
 * window, and a caption holding the model's sweepHint. refresh reads the hint again when the
 * section is built, on every show and, outside a snapshot, on each model change.
 */
#include "views/settings/SweepSection.h"

#include "core/L.h"
#include "model/SettingsModel.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"

#include <QVBoxLayout>

SweepSection::SweepSection(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.sweep"));
    QVBoxLayout *column = addColumn();
    auto *begin = SettingsStyle::button(L("今日、払いに入る"), QStringLiteral("settings.sweep.begin"));
    connect(begin, &InkButton::clicked, this, [this] {
        if (m_context.snapshot)
            return;
        m_model.beginSweep();
        // Closes the top-level window only after the model has started the sweep.
        window()->close();
    });
    column->addLayout(SettingsStyle::buttonRow({begin}));
    m_hint = SettingsStyle::caption(QString());
    m_hint->setObjectName(QStringLiteral("settings.sweep.hint"));
    column->addWidget(m_hint);
    // The next sweep day counts from today, which turns at midnight.
    if (!m_context.snapshot)
        connect(&m_model, &SettingsModel::changed, this, &SweepSection::refresh);
    // Fills the hint once before the section is first shown.
    refresh();
}

void SweepSection::refresh()
{
    m_hint->setText(m_model.sweepHint());
}

void SweepSection::showEvent(QShowEvent *event)
{
    SettingsSection::showEvent(event);
    refresh();
}
