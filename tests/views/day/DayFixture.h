/*
 * Builds a DayView for widget tests over a model owned by a ModelRigs::Rig, with helpers to find
 * child widgets by object name, click them, pump events and read the data files the model writes.
 * SetUp makes the rig with a fixed clock and sets the plan calendar identifier. build() makes the
 * model only on its first call, and a new view over that model's day page, sweep and sanshin on
 * every call. TearDown drops the view before the rig, so the view never outlives the model it was
 * built from.
 */
#pragma once

#include "model/ModelRig.h"
#include "platform/fakes/FakeDesktop.h"
#include "views/ViewTest.h"
#include "views/day/DayCard.h"
#include "views/day/DayView.h"
#include "views/day/SlotRow.h"
#include "views/ink/InkButton.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

// A day page over a headless model (temporary data folder, the fake clock
// at 2025-03-05 14:20, the fake calendar store with full access).
struct DayFixture : ViewTest
{
    std::unique_ptr<ModelRigs::Rig> rig;
    FakeDesktop desk;
    AppModel *model = nullptr;
    std::unique_ptr<DayView> view;

    void SetUp() override
    {
        ViewTest::SetUp();
        rig = std::make_unique<ModelRigs::Rig>(QDateTime(QDate(2025, 3, 5), QTime(14, 20)));
        rig->settings.setPlanCalendarIdentifier(QStringLiteral("rounds"));
    }
    void TearDown() override
    {
        view.reset();
        rig.reset();
        ViewTest::TearDown();
    }

    DayView &build(int width = 480, bool snapshot = false)
    {
        // The model is built once per test, so a second build() call gives a fresh view over the
        // same model and data.
        if (!model)
            model = &rig->build();
        ViewContext context;
        context.desktop = &desk;
        context.snapshot = snapshot;
        view = std::make_unique<DayView>(model->dayPage(), model->sweep(), model->sanshin(), context);
        view->resize(width, 800);
        // A snapshot view is left hidden here, so only non-snapshot builds are visible when
        // settle() runs.
        if (!snapshot)
            view->show();
        settle();
        return *view;
    }
    void settle()
    {
        // Several passes let events that are posted while earlier ones are handled also get
        // processed before the test goes on.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    template<class T = QWidget>
    T *find(const QString &name, QWidget *in = nullptr) const
    {
        QWidget *root = in ? in : view.get();
        T *w = root->findChild<T *>(name);
        // EXPECT rather than ASSERT: a missing child marks the test failed but still returns null,
        // and click() then stops on its ASSERT_NE.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void click(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        // A hidden widget is refused, so a test cannot pass by clicking something that is not on
        // screen.
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    void click(const QString &name, QWidget *in = nullptr) { click(find(name, in)); }
    SlotRow *row(int hour) const { return view->line()->row(hour); }
    QDialog *sheet() const { return qobject_cast<QDialog *>(view->openSheet()); }
    QDateTime day() const { return QDateTime(view->day(), QTime(12, 0)); }

    // The stored JSON array of a data file (empty when the file is missing).
    QJsonArray file(const QString &name) const
    {
        // Pending writes are awaited first so the read sees what the model stored; a file that is
        // missing, unreadable or not a JSON array gives an empty array.
        rig->waitForWrites();
        QFile f(rig->dirs.dataDir() + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).array();
    }
    bool fileExists(const QString &name) const { return QFile::exists(rig->dirs.dataDir() + QLatin1Char('/') + name); }

    void addEvent(const QString &title, const QDateTime &start, int minutes) { rig->addEvent(title, start, minutes); }
};
