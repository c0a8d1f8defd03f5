/*
 * Builds the one-toggle section that turns the preparation steps before a sitting on or off, with
 * a caption explaining them.
 */
#include "views/settings/BeginningSection.h"

#include "core/L.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"
#include "views/settings/ToggleRow.h"

#include <QVBoxLayout>

BeginningSection::BeginningSection(SettingsModel &model, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
{
    setObjectName(QStringLiteral("settings.beginning"));
    QVBoxLayout *column = addColumn();
    auto *prepares = new ToggleRow(L("始める前に、身・息・心を調える"), SettingsStyle::labelFont());
    prepares->setObjectName(QStringLiteral("settings.beginning.prepares"));
    // The toggle both shows and writes AppSettings::kPrepares through the section's binding.
    bind(model, prepares, AppSettings::kPrepares);
    column->addWidget(prepares);
    column->addWidget(SettingsStyle::caption(L("進み方を選んだあと、調身・調息・調心を順に踏んでから走り出します。\n終"
                                               "えたばかりで次へ入るときは、まだ調っているので飛ばします。")));
}
