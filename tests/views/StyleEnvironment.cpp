// Widget tests run with the program's own style and accessibility, and its
// frames giving the keyboard back to what opened them, as the program does.
#include "views/ink/FocusReturn.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkStyle.h"

#include <gtest/gtest.h>

namespace {

struct StyleEnvironment : ::testing::Environment
{
    void SetUp() override
    {
        InkStyle::install();
        InkAccessible::install();
        FocusReturn::install();
    }
};

const auto *const g_style = ::testing::AddGlobalTestEnvironment(new StyleEnvironment);

} // namespace
