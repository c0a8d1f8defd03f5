#pragma once

#include "snapshots/Screens.h"

#include <algorithm>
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

} // namespace ScreenParams
