/*
 * Builds a sweep screen over a rig-held model for view tests and lets them reach its widgets by
 * object name. addQuietTasks must run before build(), which moves the rig clock fourteen days on,
 * starts the sweep and copies its targets into quiet. The other helpers find, click and read
 * widgets of view, and stored() reads tasks back from disk rather than from the model.
 */
#pragma once

#include "model/ModelRig.h"
#include "views/ViewTest.h"
#include "views/daily/FadingText.h"
#include "views/daily/SweepView.h"
#include "views/ink/GrowingTextField.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QTest>
#include <memory>

// Lets gtest print QString values in failure messages, quoted and converted to UTF-8.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A sweep screen over a headless model on a sweep day (19 March 2025),
// with quiet tasks written two weeks earlier. build() begins the sweep
// and shows the screen.
struct SweepFixture : ViewTest
{
    // The rig starts at ModelRigs::at(5, 9), so tasks added before build() carry that earlier
    // time.
    std::unique_ptr<ModelRigs::Rig> rig = std::make_unique<ModelRigs::Rig>(ModelRigs::at(5, 9));
    AppModel *model = nullptr;
    std::unique_ptr<SweepView> view;
    QList<LocalTask> quiet;

    void TearDown() override
    {
        // The view was built on the sweep of the rig's model, so it is destroyed before the rig.
        view.reset();
        rig.reset();
        ViewTest::TearDown();
    }

    // Tasks made on the 5th, then the clock moved to the sweep day.
    void addQuietTasks(int count)
    {
        for (int i = 0; i < count; ++i)
            rig->local.add(QStringLiteral("task %1").arg(i + 1));
    }

    SweepView &build(bool snapshot = false)
    {
        rig->clock.setNow(ModelRigs::at(19, 9));
        model = &rig->build();
        model->sweep().begin();
        if (model->sweep().sweeping())
            quiet = model->sweep().sweeping()->targets;
        ViewContext context;
        context.snapshot = snapshot;
        view = std::make_unique<SweepView>(model->sweep(), context);
        view->resize(520, 760);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }

    template<class T = QWidget>
    T *find(const QString &name) const
    {
        T *w = view->findChild<T *>(name);
        // A non-fatal check: a missing widget is reported and null is returned, so callers must
        // check the result.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    bool shows(const QString &name) const
    {
        QWidget *w = view->findChild<QWidget *>(name);
        return w && w->isVisibleTo(view.get());
    }
    void click(const QString &name)
    {
        // Pending events run first so visibility and layout are current; the run after the click
        // lets the view react to it.
        QCoreApplication::processEvents();
        auto *button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisibleTo(view.get())) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }
    QString text(const QString &name) const
    {
        // Widget kinds are tried in this order and the first match wins; no match is a non-fatal
        // failure that returns an empty string.
        if (auto *block = view->findChild<TextBlock *>(name))
            return block->text();
        if (auto *fading = view->findChild<FadingText *>(name))
            return fading->text();
        if (auto *button = view->findChild<QAbstractButton *>(name))
            return button->text();
        ADD_FAILURE() << name.toStdString();
        return QString();
    }
    Sweeping::Step step() const
    {
        EXPECT_TRUE(model->sweep().sweeping());
        return model->sweep().sweeping() ? model->sweep().sweeping()->step : Sweeping::Step::opening();
    }
    // The tasks as the file holds them now.
    std::optional<LocalTask> stored(const QUuid &id) const
    {
        // Waits for pending writes so the freshly made store reads the file as written.
        rig->waitForWrites();
        LocalTaskStore reread(rig->dirs.dataDir());
        return reread.task(id);
    }
};
