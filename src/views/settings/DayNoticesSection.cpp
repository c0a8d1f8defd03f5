/*
 * Builds two columns of day settings, each toggle and hour picker tied to its AppSettings key
 * through bind. The two hour pickers share one row widget whose visibility follows the day-prompts
 * setting, so the hours appear only while the questions are on.
 */
#include "views/settings/DayNoticesSection.h"

#include "core/L.h"
#include "model/SettingsModel.h"
#include "views/ink/TextBlock.h"
#include "views/settings/PickerRow.h"
#include "views/settings/PromptHours.h"
#include "views/settings/SettingsStyle.h"
#include "views/settings/ToggleRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

DayNoticesSection::DayNoticesSection(SettingsModel &model, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
{
    setObjectName(QStringLiteral("settings.dayNotices"));

    QVBoxLayout *plans = addColumn();
    auto *planNotices = new ToggleRow(L("置いた時刻の少し前に、そっと知らせる"), SettingsStyle::labelFont());
    planNotices->setObjectName(QStringLiteral("settings.dayNotices.planNotices"));
    bind(model, planNotices, AppSettings::kPlanNotices);
    plans->addWidget(planNotices);
    plans->addWidget(SettingsStyle::caption(PromptHours::planNoticeCaption()));

    QVBoxLayout *prompts = addColumn();
    auto *dayPrompts = new ToggleRow(L("朝と暮れに、問いかけを届ける"), SettingsStyle::labelFont());
    dayPrompts->setObjectName(QStringLiteral("settings.dayNotices.dayPrompts"));
    bind(model, dayPrompts, AppSettings::kDayPrompts);
    prompts->addWidget(dayPrompts);

    // The hours, tagged with their numbers; an hour outside a list's range
    // selects nothing there.
    auto *hours = new QWidget;
    auto *hoursLine = new QHBoxLayout(hours);
    hoursLine->setContentsMargins(0, 0, 0, 0);
    hoursLine->setSpacing(16);
    auto *morning = new PickerRow(L("朝"));
    morning->setObjectName(QStringLiteral("settings.dayNotices.morningHour"));
    morning->setOptions(PromptHours::morning());
    bind(model, morning, AppSettings::kMorningHour);
    // Equal stretch factors give the morning and evening pickers half of the line each.
    hoursLine->addWidget(morning, 1);
    auto *evening = new PickerRow(L("暮"));
    evening->setObjectName(QStringLiteral("settings.dayNotices.eveningHour"));
    evening->setOptions(PromptHours::evening());
    bind(model, evening, AppSettings::kEveningHour);
    hoursLine->addWidget(evening, 1);
    prompts->addWidget(hours);
    prompts->addWidget(SettingsStyle::caption(
        L("朝は「今日、大切にすること」、暮れは「今日、心に残ったこと」。\n答えは一日の頁に書きます。")));

    // The hours show while the questions are on.
    const auto showHours = [&model, hours] { hours->setVisible(model.setting(AppSettings::kDayPrompts)); };
    // Run once now so the hours start with the right visibility, then again through follow
    // whenever kDayPrompts changes.
    showHours();
    follow(model, showHours, AppSettings::kDayPrompts);
}
