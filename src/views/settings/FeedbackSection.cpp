/*
 * Builds one line pairing a label with a send button, with a caption under it. Pressing the button
 * hands the desktop service to the model, which opens the feedback mail, unless the context has a
 * snapshot.
 */
#include "views/settings/FeedbackSection.h"

#include "core/L.h"
#include "model/SettingsModel.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"
#include "views/settings/SideBySide.h"

#include <QVBoxLayout>

FeedbackSection::FeedbackSection(SettingsModel &model, const ViewContext &context, const QString &header,
                                 QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.feedback"));
    QVBoxLayout *column = addColumn();
    auto *send = SettingsStyle::button(L("ご意見・ご要望を送る…"), QStringLiteral("settings.feedback.send"));
    // The button's description repeats the line's label, so a screen reader hears what the button
    // belongs to.
    send->setAccessibleDescription(L("声を届ける"));
    connect(send, &InkButton::clicked, this, &FeedbackSection::openFeedbackMail);
    auto *line =
        new SideBySide(new TextBlock(L("声を届ける"), SettingsStyle::labelFont(), Tone{Kiv::Colour::ink}), send);
    line->setObjectName(QStringLiteral("settings.feedback.line"));
    column->addWidget(line);
    column->addWidget(SettingsStyle::caption(L("メールのアプリが開きます。")));
}

void FeedbackSection::openFeedbackMail()
{
    if (!m_context.snapshot)
        m_model.sendFeedback(m_context.desk());
}
