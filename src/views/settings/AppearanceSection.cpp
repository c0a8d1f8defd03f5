/*
 * Builds the appearance rows of the settings. One column holds four-style text size choices that
 * act as a radio group, each writing its scale value to the model. A second column holds a picker
 * for the face shown during a sitting, plus a description line. follow() calls refresh() whenever
 * either setting changes, and refresh() marks the choice and the picker selection from the model's
 * stored values.
 */
#include "views/settings/AppearanceSection.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "model/SettingsModel.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/RadioGroup.h"
#include "views/ink/TextBlock.h"
#include "views/settings/AppearanceChoices.h"
#include "views/settings/ChoiceRow.h"
#include "views/settings/PickerRow.h"
#include "views/settings/SettingsStyle.h"

#include <QVBoxLayout>

AppearanceSection::AppearanceSection(SettingsModel &model, const ViewContext &context, const QString &header,
                                     QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.appearance"));

    QVBoxLayout *sizes = addColumn();
    // The column's own widget is named as the group, so assistive tools read the label once for
    // all choices.
    sizes->setSpacing(2);
    // The sizes are one radio group, named by its label.
    InkAccessible::setGroup(sizes->parentWidget(), L("字の大きさ"));
    sizes->addWidget(new TextBlock(L("字の大きさ"), SettingsStyle::labelFont(), Tone{Kiv::Colour::ink}));
    const QList<AppearanceChoices::TextSize> choices = AppearanceChoices::textSizes();
    // The group makes choosing one row unset the others.
    auto *group = new RadioGroup(this);
    for (int i = 0; i < choices.size(); ++i) {
        auto *choice =
            new ChoiceRow(choices.at(i).label, SettingsStyle::captionFont(12.5), Tone{Kiv::Colour::indigo}, 12);
        choice->setObjectName(QStringLiteral("settings.appearance.textSize%1").arg(i));
        choice->setAccessibleDescription(L("字の大きさ"));
        // Copied into the lambda by value, so each row writes its own scale.
        const double value = choices.at(i).value;
        connect(choice, &ChoiceRow::clicked, this, [this, value] {
            // In still pictures a click changes nothing.
            if (!m_context.snapshot)
                m_model.setSetting(AppSettings::kTextScale, value);
        });
        sizes->addWidget(choice);
        group->add(choice);
        m_sizes << choice;
    }

    QVBoxLayout *face = addColumn();
    m_face = new PickerRow(L("坐っているあいだ"));
    m_face->setObjectName(QStringLiteral("settings.appearance.face"));
    m_face->setOptions(AppearanceChoices::faceOptions());
    connect(m_face, &PickerRow::chosen, this, [this](const QString &tag) {
        // Tags that name no known visual are ignored.
        if (const std::optional<FocusVisual> visual = focusVisualFromRaw(tag))
            m_model.setSetting(AppSettings::kFocusVisual, *visual);
    });
    face->addWidget(m_face);
    m_faceDescription = SettingsStyle::description(QString());
    m_faceDescription->setObjectName(QStringLiteral("settings.appearance.faceDescription"));
    face->addWidget(m_faceDescription);

    // The view is redrawn from the model, not from the click, so the rows always show what was
    // stored.
    follow(
        model, [this] { refresh(); }, AppSettings::kTextScale, AppSettings::kFocusVisual);
    refresh();
}

void AppearanceSection::refresh()
{
    // nullopt when the stored scale matches no choice; comparing an empty optional with i is
    // always false, so then no row is chosen.
    const std::optional<int> size = AppearanceChoices::textSizeIndex(m_model.setting(AppSettings::kTextScale));
    for (int i = 0; i < m_sizes.size(); ++i)
        m_sizes.at(i)->setChosen(size == i);
    const auto visual = m_model.setting(AppSettings::kFocusVisual);
    m_face->setSelection(rawValue(visual));
    m_faceDescription->setText(AppearanceChoices::faceDescription(visual));
}
