// The chooser list following the run's lists, in both choosers that hold
// it: the empty state gives way to the list when a first task comes while
// the chooser is open and comes back when the last one goes, the chooser
// fitting itself anew each time; a change of the run that leaves the lists
// as they are lays nothing out again.
#include "views/timer/ChoosingFixture.h"

#include "model/RunModel.h"
#include "sources/TaskHub.h"
#include "views/timer/RoundsPicker.h"
#include "views/timer/TaskPicker.h"

#include <QSignalSpy>
#include <functional>

namespace {

using TaskChooserViewTest = ChoosingFixture;

TEST_F(TaskChooserViewTest, TheListFollowsTheRunInEveryChooser)
{
    struct Chooser
    {
        const char *what;
        std::function<QWidget *(RunModel &, const ViewContext &)> make;
        const char *empty;
    };
    const Chooser choosers[] = {
        {"task picker", [](RunModel &r, const ViewContext &c) { return new TaskPicker(r, c); },
         "timer.taskPicker.empty"},
        {"rounds picker", [](RunModel &r, const ViewContext &c) { return new RoundsPicker(r, c); },
         "timer.roundsPicker.empty"},
    };
    for (const Chooser &chooser : choosers) {
        SCOPED_TRACE(chooser.what);
        const std::unique_ptr<QWidget> picker(chooser.make(run(), context()));
        picker->show();
        QCoreApplication::processEvents();
        auto *list = picker->findChild<TaskChooserView *>();
        auto *empty = picker->findChild<QWidget *>(QString::fromLatin1(chooser.empty));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->isVisible());
        EXPECT_FALSE(list->isVisible());
        QSignalSpy relaid(list, &TaskChooserView::listChanged);

        const TodoItem first = task(QStringLiteral("Mend the gate"));
        QCoreApplication::processEvents();
        EXPECT_FALSE(empty->isVisible());
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(rowTexts(list), (QStringList{"# 作務", "Mend the gate"}));
        EXPECT_EQ(picker->height(), picker->sizeHint().height()) << "fitted to the list";
        const int listHeight = picker->height();
        EXPECT_EQ(relaid.count(), 1);

        // The run changes (the round takes the task), its lists do not.
        QSignalSpy runChanged(&model->run(), &RunModel::changed);
        model->run().take(first);
        QCoreApplication::processEvents();
        ASSERT_GE(runChanged.count(), 1);
        EXPECT_EQ(relaid.count(), 1) << "nothing laid out again";

        rig->hub->deleteTask(first.ref);
        QCoreApplication::processEvents();
        EXPECT_TRUE(empty->isVisible());
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(picker->height(), picker->sizeHint().height()) << "fitted to the empty state";
        EXPECT_LT(picker->height(), listHeight);
        EXPECT_EQ(relaid.count(), 2);
    }
}

} // namespace
