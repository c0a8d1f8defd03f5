#pragma once

#include "ShownApp.h"
#include "core/PomodoroEngine.h"
#include "model/RunModel.h"
#include "model/SweepModel.h"
#include "stores/LocalTaskStore.h"
#include "support/Hand.h"
#include "support/RealInput.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <QScrollArea>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

// The program as a user meets it, with a hand on the mouse and one on the
// keyboard, on the program's clock: for the tables of what a press or a key
// acts on after the screen changed under it.
struct AtHand : ShownApp
{
    std::unique_ptr<Hand> hand;

    void SetUp() override
    {
        ShownApp::SetUp();
        Lang::setForTesting(false);
    }
    void TearDown() override
    {
        hand.reset();
        ShownApp::TearDown();
    }
    void openAtHand()
    {
        open();
        hand = std::make_unique<Hand>([this](int ms) { pause(ms); });
        // The hand comes to rest on the window first.
        hand->moveTo(main()->mapToGlobal(QPoint(4, 4)));
    }
    PomodoroEngine &engine() { return rig->engine(); }

    // The phase's time runs out: the clock jumps to its end and the
    // engine's next tick notices.
    void endPhase()
    {
        const qint64 left = qint64(engine().remaining() * 1000) + 500;
        rig->clock.setNow(rig->clock.now().addMSecs(left));
        rig->clock.fireDue();
        settle();
    }
    // A sitting on a task in a mode, as the screen shows it.
    void sitOnATask(Mode mode)
    {
        const TodoItem task = rig->addTask(QStringLiteral("Write the spring letter"));
        rig->model->run().take(task);
        engine().begin(mode, false, {});
        settle();
    }
    // Clicks each of these controls in turn, a hand's click with a pause
    // after it, and gives the control of that name then shown (none: one
    // of them is not shown).
    QWidget *through(std::initializer_list<const char *> clicks, const char *control)
    {
        for (const char *name : clicks) {
            QWidget *button = shown(name);
            if (!button)
                return nullptr;
            hand->clickAt(Hand::middle(button));
            pause(2000);
        }
        return shown(control);
    }
    // The sweep, asking about one quiet task after another; gives the
    // control of that name on its page.
    QWidget *sweep(const char *control)
    {
        for (const char *title : {"Draft the spring letter", "Sort the photographs", "Oil the hinges"})
            rig->local.add(QString::fromLatin1(title));
        rig->clock.setNow(ModelRigs::at(19, 9));
        rig->model->setTab(RootTab::tasks);
        rig->model->sweep().begin();
        settle();
        return through({"sweep.begin", "sweep.lookbackNext"}, control);
    }
    // The widget of that name in view, in the open popup or the main window
    // (scrolled to, as the user would, where it stands below the fold).
    QWidget *shown(const char *name) const
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            for (QWidget *w : popup->findChildren<QWidget *>(QString::fromLatin1(name)))
                if (w->isVisible())
                    return w;
            return nullptr;
        }
        const auto all = main()->findChildren<QWidget *>(QString::fromLatin1(name));
        for (QWidget *w : all)
            if (inView(w))
                return w;
        for (QWidget *w : all) {
            if (!w->isVisible())
                continue;
            for (QWidget *up = w->parentWidget(); up; up = up->parentWidget())
                if (auto *page = qobject_cast<QScrollArea *>(up)) {
                    page->ensureWidgetVisible(w);
                    settle();
                    break;
                }
            if (inView(w))
                return w;
        }
        return nullptr;
    }
    // Of the controls shown under these names, the one farthest from
    // `from`: another control than the one the hand is on.
    QWidget *farthest(const QStringList &names, QPoint from) const
    {
        QWidget *best = nullptr;
        int most = -1;
        for (const QString &name : names)
            for (QWidget *w : main()->findChildren<QWidget *>(name)) {
                const int distance = (Hand::middle(w) - from).manhattanLength();
                if (inView(w) && !w->rect().contains(w->mapFromGlobal(from)) && distance > most) {
                    best = w;
                    most = distance;
                }
            }
        return best;
    }
    // Everything a press or a key may change, in one line: the run, the
    // page, what stands open over it, the other windows, the tasks and the
    // sweep.
    std::string state()
    {
        QStringList s;
        const PomodoroEngine &e = engine();
        s << (e.mode() ? QString::number(int(*e.mode())) : QStringLiteral("-")) << QString::number(int(e.state()))
          << QString::number(int(e.phase())) << QString::number(e.stepIndex()) << QString::number(e.encores());
        if (QWidget *offer = shown("timer.encoreButton"))
            s << static_cast<QAbstractButton *>(offer)->text();
        s << QStringLiteral("tab %1").arg(int(rig->model->tab()));
        if (QWidget *popup = QApplication::activePopupWidget())
            s << QStringLiteral("popup ") + popup->objectName();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != main() && window->isVisible() && qobject_cast<PaperWindow *>(window))
                s << QStringLiteral("window ") + window->objectName();
        for (QDialog *sheet : main()->findChildren<QDialog *>())
            if (sheet->isVisible())
                s << QStringLiteral("sheet ") + sheet->objectName();
        const QList<LocalTask> tasks = rig->local.tasks();
        const auto done = std::count_if(tasks.begin(), tasks.end(), [](const LocalTask &t) { return t.completedAt; });
        s << QStringLiteral("tasks %1/%2/%3").arg(tasks.size()).arg(done).arg(rig->local.setAside().size());
        if (const std::optional<LocalTask> task = rig->model->sweep().sweepingTask())
            s << QStringLiteral("sweeping ") + task->title;
        return s.join(QLatin1Char(' ')).toStdString();
    }
};
