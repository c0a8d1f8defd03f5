// The running column's steps of giving way, without widgets.
#include "views/timer/RunningFit.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using Step = RunningFit::Step;

// A column whose height at each step is known, standing at one step.
struct Column
{
    std::map<Step, int> heights = {{Step::none, 800},
                                   {Step::gapsClose, 740},
                                   {Step::faceGoes, 520},
                                   {Step::asidesGo, 430},
                                   {Step::titleGoes, 380}};
    Step at = Step::none;
    std::vector<Step> applied;
    RunningFit::Tried tried;

    Step settle(int room)
    {
        return RunningFit::settle(
            at, room, [this] { return heights.at(at); },
            [this](Step step) {
                at = step;
                applied.push_back(step);
            },
            tried);
    }
};

// From wherever it stands, the column ends at the first step that fits (the
// face going before the asides, the asides before the title), and stands
// at it; one that fits nowhere takes the last step and scrolls.
TEST(RunningFitTest, TheFirstStepThatFitsIsTakenFromAnyStep)
{
    const struct
    {
        int room;
        Step step;
    } cases[] = {{900, Step::none},     {800, Step::none},      {760, Step::gapsClose}, {600, Step::faceGoes},
                 {430, Step::asidesGo}, {400, Step::titleGoes}, {100, Step::titleGoes}};
    for (Step from : {Step::none, Step::faceGoes, Step::titleGoes})
        for (const auto &c : cases) {
            Column column;
            column.at = from;
            EXPECT_EQ(column.settle(c.room), c.step) << c.room << " from " << int(from);
            EXPECT_EQ(column.at, c.step) << "it stands at the step it took";
        }
}

// A column that fits where it stands is tried one step back once; asked
// again with nothing changed (its layout ran again) it is left alone, so
// that it never goes back and forth. A taller window tries again.
TEST(RunningFitTest, AColumnThatFitsWhereItStandsIsLeftAlone)
{
    Column column;
    EXPECT_EQ(column.settle(900), Step::none);
    EXPECT_TRUE(column.applied.empty());
    column.at = Step::faceGoes;
    EXPECT_EQ(column.settle(600), Step::faceGoes);
    EXPECT_EQ(column.applied, (std::vector<Step>{Step::gapsClose, Step::faceGoes})) << "tried one back, and returned";
    column.applied.clear();
    EXPECT_EQ(column.settle(600), Step::faceGoes);
    EXPECT_TRUE(column.applied.empty());
    // Come up from a short window: the steps passed on the way are known.
    column.at = Step::titleGoes;
    EXPECT_EQ(column.settle(450), Step::asidesGo);
    column.applied.clear();
    EXPECT_EQ(column.settle(450), Step::asidesGo);
    EXPECT_TRUE(column.applied.empty());
    EXPECT_EQ(column.settle(800), Step::none);
}

} // namespace
