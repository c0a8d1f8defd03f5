#pragma once

#include "snapshots/ScreenStage.h"
#include "snapshots/Screens.h"
#include "snapshots/SnapshotRig.h"
#include "views/ink/StillPicture.h"
#include "views/settings/AppearanceChoices.h"

#include <QSize>
#include <QString>
#include <algorithm>
#include <span>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The picture tool's screens as a test's parameters: one test a screen,
// named after it, so that the screens are checked side by side.
namespace ScreenParams {

inline std::vector<std::string> names()
{
    std::vector<std::string> out;
    for (const Screen &screen : Screens::all())
        out.push_back(screen.name.toStdString());
    return out;
}

// A test's name may not hold '-'.
inline std::string testName(const ::testing::TestParamInfo<std::string> &info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

inline const Screen *named(const std::string &name)
{
    for (const Screen &screen : Screens::all())
        if (screen.name.toStdString() == name)
            return &screen;
    return nullptr;
}

// A screen live at every text size the settings offer, in Japanese and
// English, in each of `windows`: `look` is handed the stage, the text size
// and a line naming where it stands ("root-timer at 380×740, scale 1.5,
// Japanese").
template<typename Look>
void atEveryTextSize(const Screen &screen, SnapshotRig &rig, std::span<const QSize> windows, Look look)
{
    for (bool japanese : {true, false})
        for (const AppearanceChoices::TextSize &size : AppearanceChoices::textSizes()) {
            StillPicture::Applied applied({Kiv::Appearance::light, size.value, japanese, 1.0});
            for (const QSize window : windows) {
                ScreenStage stage(screen, rig, ScreenStage::Form::live, window);
                look(stage, size.value,
                     QStringLiteral("%1 at %2×%3, scale %4, %5")
                         .arg(screen.name)
                         .arg(stage.widget()->width())
                         .arg(stage.widget()->height())
                         .arg(size.value)
                         .arg(japanese ? QStringLiteral("Japanese") : QStringLiteral("English")));
            }
        }
}

} // namespace ScreenParams
