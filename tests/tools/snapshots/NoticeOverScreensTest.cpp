// The notice over every page of the main window, at every text size the
// settings offer, in the window's ideal size, a shorter one and its least,
// in Japanese and English: wherever it stands it shares no pixel with a
// control that is shown and enabled (a sweep's Begin and Cancel, a round's
// Pause, the footer's buttons), so that nothing it says keeps a press from
// its control.
#include "snapshots/ScreenStage.h"
#include "tools/snapshots/ScreenParams.h"
#include "snapshots/Screens.h"
#include "snapshots/SnapshotRig.h"
#include "support/FocusWalk.h"

#include "app/NoticePill.h"
#include "app/RootView.h"
#include "model/AppModel.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Every screen of the main window: the notice stands over each.
std::vector<std::string> mainWindowScreens()
{
    std::vector<std::string> out;
    for (const std::string &name : ScreenParams::names())
        if (name.starts_with("root-"))
            out.push_back(name);
    return out;
}

const QSize kSizes[] = {RootView::kIdealSize, QSize(380, 640), RootView::kMinimumSize};

// A notice of several lines, as the unread records of two files are told.
const QString kNotice = QStringLiteral(
    "sessions.json holds entries that couldn’t be read: 1 (“end” is a number, where a date was wanted). They are "
    "kept as they were, and everything else was read.\n"
    "days.json holds entries that couldn’t be read: 2 (“title” is written twice, where one value was wanted).");

// The part of a widget that the widgets around it show, in the window.
QRect shownIn(const QWidget *widget, const QWidget *window)
{
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return shown;
}

// Whether `widget` is painted over `pill`: of the two branches that part
// where they meet, its own stands later among their siblings (a sheet's
// shade over the whole window, with the sheet's controls on it).
bool paintedOver(const QWidget *widget, const QWidget *pill)
{
    for (const QWidget *mine = widget; mine->parentWidget(); mine = mine->parentWidget()) {
        const QWidget *parent = mine->parentWidget();
        if (!parent->isAncestorOf(pill))
            continue;
        const QWidget *its = pill;
        while (its->parentWidget() != parent)
            its = its->parentWidget();
        return parent->children().indexOf(mine) > parent->children().indexOf(its);
    }
    return false;
}

struct NoticeOverScreens : ::testing::TestWithParam<std::string>
{
};

TEST_P(NoticeOverScreens, CoversNoControlAtEveryTextSize)
{
    const Screen *screen = ScreenParams::named(GetParam());
    ASSERT_NE(screen, nullptr);
    SnapshotRig rig;
    QStringList failures;
    ScreenParams::atEveryTextSize(*screen, rig, kSizes, [&](const ScreenStage &stage, double, const QString &where) {
        QWidget *window = stage.widget()->window();
        rig.model().setNotice(kNotice);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        const auto *pill = window->findChild<NoticePill *>(QStringLiteral("root.notice"));
        if (!pill || !pill->isVisibleTo(window)) {
            failures << where + QStringLiteral(": the notice does not show");
            return;
        }
        const auto check = [&](const QString &when) {
            const QRect stands = shownIn(pill, window);
            if (!window->rect().contains(stands))
                failures << where + when + QStringLiteral(": the notice leaves the window");
            for (QWidget *w : window->findChildren<QWidget *>()) {
                // A scroll area holds controls (counted each) and takes the
                // wheel wherever the pointer is over it.
                if (w == pill || pill->isAncestorOf(w) || !w->isVisibleTo(window) || !w->isEnabled()
                    || !FocusWalk::isControl(w) || qobject_cast<QAbstractScrollArea *>(w))
                    continue;
                if (shownIn(w, window).intersects(stands) && !paintedOver(w, pill))
                    failures << where + when + QStringLiteral(": the notice covers ") + FocusWalk::describe(w);
            }
        };
        check(QString());
        // What scrolls passes under it too: each list scrolled to its end.
        for (auto *area : window->findChildren<QAbstractScrollArea *>())
            if (area->isVisibleTo(window))
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        check(QStringLiteral(", scrolled to the end"));
        rig.model().setNotice(std::nullopt);
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, NoticeOverScreens, ::testing::ValuesIn(mainWindowScreens()), ScreenParams::testName);

} // namespace
