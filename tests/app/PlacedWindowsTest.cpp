// Where the shell puts the other windows, through the real windows: the
// settings narrow to the room beside the timer rather than cover it, and
// open at their own width again where the room comes back; and on the
// screens of laptops and desktops, on desktops of each kind (one that lets
// the program place its windows, one that moves them when asked, one that
// places them itself), no window shares a screen pixel with the timer and
// none reaches past the screen.
#include "ShownApp.h"
#include "app/WindowPlacement.h"
#include "platform/desktop/PlacementWay.h"
#include "support/ScopedScreen.h"
#include "views/settings/SettingsView.h"

#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <memory>

namespace {

struct PlacedWindowsTest : ShownApp
{
    void SetUp() override
    {
        ShownApp::SetUp();
        open();
    }
};

TEST_F(PlacedWindowsTest, TheSettingsNarrowToTheRoomBesideTheTimerAndWidenAgain)
{
    PaperWindow *timer = main();
    const QRect screen = timer->screen()->availableGeometry();
    // The timer at the screen's left edge leaves less than the settings'
    // width at its right, more than their least.
    timer->move(screen.topLeft());
    settle();
    const int room = screen.right() - timer->frameGeometry().right();
    ASSERT_LT(room, SettingsView::kWidth);
    ASSERT_GE(room, SettingsView::kLeastWidth);
    app->openSettings();
    settle();
    PaperWindow *settings = app->window(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->frameGeometry().intersects(timer->frameGeometry()))
        << "the settings at " << settings->frameGeometry().x() << " over the timer";
    EXPECT_TRUE(screen.contains(settings->frameGeometry()));
    EXPECT_LE(settings->width(), room);
    EXPECT_GE(settings->width(), SettingsView::kLeastWidth);
    EXPECT_EQ(settings->height(), SettingsView::kHeight);
    EXPECT_EQ(settings->minimumSize(), settings->maximumSize()) << "the user still cannot resize them";

    // Closed, and opened again where the timer leaves room: their own width.
    settings->close();
    timer->resize(timer->minimumWidth(), timer->height());
    timer->move(screen.topLeft());
    settle();
    ASSERT_GE(screen.right() - timer->frameGeometry().right(), SettingsView::kWidth);
    app->openSettings();
    settle();
    EXPECT_EQ(settings->size(), QSize(SettingsView::kWidth, SettingsView::kHeight));
    EXPECT_FALSE(settings->frameGeometry().intersects(timer->frameGeometry()));
}

// KWin on Wayland as the program meets it: a new window stands where KWin
// likes (centred on the area), KWin tells where the program's windows stand
// in its own coordinates (the frame of each as large as the window's own
// size and KWin's decorations around it), and moves one where a script
// asks; the size stays the window's.
class MovingDesktop : public PlacementWay
{
public:
    QRect area;
    QMargins decorations;
    QHash<QWindow *, QPoint> at;

    QRect frameOf(QWindow *window) const { return {at.value(window), window->size().grownBy(decorations)}; }
    bool isAvailable() const override { return true; }
    void ask(const QList<QWindow *> &windows, std::function<void(const DesktopFrames &)> done) override
    {
        for (QWindow *window : windows)
            if (!at.contains(window))
                at.insert(window, WindowPlacement::centred(window->size().grownBy(decorations), area).topLeft());
        DesktopFrames frames;
        frames.area = area;
        for (auto it = at.cbegin(); it != at.cend(); ++it)
            if (it.key()->isVisible())
                frames.windows << DesktopWindow{it.key()->objectName(),
                                                it.key(),
                                                frameOf(it.key()),
                                                frameOf(it.key()).marginsRemoved(decorations),
                                                area,
                                                false};
        QTimer::singleShot(0, this, [done = std::move(done), frames] { done(frames); });
    }
    void place(QWindow *window, const QRect &frame) override { at.insert(window, frame.topLeft()); }
};

// Where GNOME's mutter puts a program's window of `size` (its frame) among
// `frames` on the area, the program having no say: the first as if windows
// of its size tiled the area from its middle out; a later one there too
// where that covers nothing, else below or at the right of a window where
// that covers nothing, else cascaded from the area's top-left corner.
QRect mutterPlaces(QSize size, const QList<QRect> &frames, const QRect &area, int titleBar)
{
    const auto free = [&](const QRect &r) {
        return area.contains(r)
               && std::none_of(frames.begin(), frames.end(), [&r](const QRect &f) { return f.intersects(r); });
    };
    QList<QRect> tries{WindowPlacement::tiledFromTheMiddle(size, area)};
    if (frames.isEmpty())
        return tries.first();
    for (const QRect &f : frames)
        tries << QRect(QPoint(f.left(), f.bottom() + 1), size);
    for (const QRect &f : frames)
        tries << QRect(QPoint(f.right() + 1, f.top()), size);
    for (const QRect &r : tries)
        if (free(r))
            return r;
    QPoint corner = area.topLeft();
    while (std::any_of(frames.begin(), frames.end(), [&corner](const QRect &f) { return f.topLeft() == corner; }))
        corner += QPoint(titleBar, titleBar);
    return WindowPlacement::fitted(QRect(corner, size), area);
}

// Whether two frames in logical pixels share a pixel of the screen at
// `scale`: each takes every device pixel it touches.
bool shareAPixel(const QRect &a, const QRect &b, double scale)
{
    const auto device = [scale](const QRect &r) {
        const int left = int(std::floor(r.left() * scale));
        const int top = int(std::floor(r.top() * scale));
        return QRect(QPoint(left, top),
                     QPoint(int(std::ceil((r.right() + 1) * scale)) - 1, int(std::ceil((r.bottom() + 1) * scale)) - 1));
    };
    return device(a).intersects(device(b));
}

QString described(const QRect &r)
{
    return QStringLiteral("%1×%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The screens of laptops and desktops in logical pixels (a 1280×800 laptop
// at 125 % is 1024×640), a top panel on each.
struct Screen
{
    const char *what;
    QSize size;
};
const Screen kScreens[] = {
    {"1280×800 at 125 %", {1024, 640}},
    {"1280×800", {1280, 800}},
    {"1366×768", {1366, 768}},
    {"1920×1080", {1920, 1080}},
};
constexpr int kPanel = 28;
const QStringList kWindows{QStringLiteral("history"), QStringLiteral("glossary"), QStringLiteral("settings")};

// The shell on a screen of the test's size, as Qt reports it too; the
// other windows closed between the cases.
struct OnEveryDesktopTest : ShownApp
{
    std::unique_ptr<ScopedScreen> screen;

    void SetUp() override
    {
        ShownApp::SetUp();
        open();
        screen = std::make_unique<ScopedScreen>(main()->screen());
    }
    void TearDown() override
    {
        screen.reset();
        ShownApp::TearDown();
    }
    // The screen's area less its panel.
    QRect useScreen(QSize size)
    {
        const QRect whole(QPoint(0, 0), size);
        const QRect area = whole.adjusted(0, kPanel, 0, 0);
        screen->set(whole, area);
        return area;
    }
    void closeOthers()
    {
        for (const QString &id : kWindows)
            if (PaperWindow *w = app->window(id))
                w->close();
        settle();
    }
    void openOne(const QString &id)
    {
        if (id == QLatin1String("settings"))
            app->openSettings();
        else
            app->openWindow(id);
        // Shown, exposed, asked about and moved, each on a later turn.
        for (int i = 0; i < 6; ++i)
            settle();
    }
    static QList<QStringList> orders()
    {
        QList<int> order{0, 1, 2};
        QList<QStringList> all;
        do {
            QStringList ids;
            for (const int i : order)
                ids << kWindows[i];
            all << ids;
        } while (std::next_permutation(order.begin(), order.end()));
        return all;
    }
    // The places the user may have put the timer: where it opened, and
    // against each edge of the area.
    static QList<std::pair<QString, QPoint>> timerPlaces(const QRect &area, QSize timer)
    {
        const QPoint centre = WindowPlacement::centred(timer, area).topLeft();
        return {
            {QStringLiteral("centred"), centre},
            {QStringLiteral("at the left edge"), QPoint(area.left(), centre.y())},
            {QStringLiteral("at the right edge"), QPoint(area.right() + 1 - timer.width(), centre.y())},
            {QStringLiteral("at the top edge"), QPoint(centre.x(), area.top())},
            {QStringLiteral("at the bottom edge"), QPoint(centre.x(), area.bottom() + 1 - timer.height())},
        };
    }
    // The property: every window whole on the area, none sharing a screen
    // pixel with the timer at any scale a desktop sets.
    static void expectBesideTheTimer(const QRect &timer, const QList<std::pair<QString, QRect>> &frames,
                                     const QRect &area, const QList<double> &scales = {1.0, 1.25, 1.5, 2.0})
    {
        for (const auto &[id, frame] : frames) {
            EXPECT_TRUE(area.contains(frame)) << id.toStdString() << " " << described(frame).toStdString();
            for (const double scale : scales)
                EXPECT_FALSE(shareAPixel(frame, timer, scale))
                    << id.toStdString() << " " << described(frame).toStdString() << " over the timer "
                    << described(timer).toStdString() << " at ×" << scale;
        }
    }
};

// Where the program places its windows (X11), and where the desktop moves
// them when asked (KWin's scripts, in its decorations at 125 % and a plain
// frame): History, the glossary and the settings opened in every order,
// the timer where it opened and against each edge, on each screen.
TEST_F(OnEveryDesktopTest, WhereTheProgramPlacesOrTheDesktopMovesNoWindowCoversTheTimer)
{
    MovingDesktop kwin;
    const struct
    {
        const char *what;
        bool throughDesktop;
        QMargins decorations;
    } desktops[] = {
        {"placed by the program", false, {}},
        {"moved by KWin, Breeze at 125 %", true, {0, 37, 0, 0}},
        {"moved by KWin, a thin frame", true, {1, 28, 1, 1}},
    };
    for (const auto &desktop : desktops) {
        app->setPlacementWay(desktop.throughDesktop ? &kwin : nullptr);
        kwin.decorations = desktop.decorations;
        for (const Screen &screen : kScreens) {
            const QRect area = useScreen(screen.size);
            kwin.area = area;
            // The program's windows in the platform's own frames where it
            // places them.
            const QRect outer = main()->frameGeometry();
            const QRect inner = main()->geometry();
            const QMargins around = desktop.throughDesktop
                                        ? desktop.decorations
                                        : QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                   outer.right() - inner.right(), outer.bottom() - inner.bottom());
            const QSize timerSize(
                RootView::kIdealSize.width(),
                std::min(RootView::kIdealSize.height(), area.height() - around.top() - around.bottom()));
            main()->resize(timerSize);
            const QSize timerFrame = timerSize.grownBy(around);
            for (const auto &[place, corner] : timerPlaces(area, timerFrame))
                for (const QStringList &order : orders()) {
                    SCOPED_TRACE(QStringLiteral("%1, %2, the timer %3: %4")
                                     .arg(QString::fromUtf8(desktop.what), QString::fromUtf8(screen.what), place,
                                          order.join(QStringLiteral(", ")))
                                     .toStdString());
                    closeOthers();
                    kwin.at.clear();
                    if (desktop.throughDesktop)
                        kwin.at.insert(main()->windowHandle(), corner);
                    else
                        main()->move(corner);
                    settle();
                    for (const QString &id : order)
                        openOne(id);
                    const auto frameOf = [&](const QWidget *w) {
                        return desktop.throughDesktop ? kwin.frameOf(w->windowHandle()) : w->frameGeometry();
                    };
                    const QRect timer = frameOf(main());
                    ASSERT_TRUE(area.contains(timer)) << described(timer).toStdString();
                    QList<std::pair<QString, QRect>> frames;
                    for (const QString &id : order)
                        frames.append({id, frameOf(app->window(id))});
                    expectBesideTheTimer(timer, frames, area);
                }
        }
    }
}

// Where the desktop places windows itself, the program gives them the size
// they would have beside the timer. GNOME's mutter puts the timer a little
// off the area's left edge and each window that has room at the right of
// another: as many of them as the strip at the timer's right holds at the
// sizes given cover nothing of it (one on a laptop's 1024×640, two on
// 1280×800 and 1366×768, all three on 1920×1080), the others going where
// mutter's cascade puts them. sway tiles every window that can take any
// size and floats one of a fixed size over the middle of the screen: none
// of the three is fixed there.
TEST_F(OnEveryDesktopTest, WhereTheDesktopPlacesThemTheyAreSizedToStandBesideTheTimer)
{
    app->setPlacesWindows(false);
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    // Qt's own frame on GNOME (its title bar and a border).
    const QMargins around(3, 37, 3, 3);
    const int clearOnes[] = {1, 2, 2, 3};
    for (int s = 0; s < int(std::size(kScreens)); ++s) {
        const Screen &screen = kScreens[s];
        const QRect area = useScreen(screen.size);
        main()->resize(RootView::kIdealSize.width(),
                       std::min(RootView::kIdealSize.height(), area.height() - around.top() - around.bottom()));
        const QRect timer = mutterPlaces(main()->size().grownBy(around), {}, area, around.top());
        for (const QStringList &order : orders()) {
            SCOPED_TRACE(QStringLiteral("%1: %2")
                             .arg(QString::fromUtf8(screen.what), order.join(QStringLiteral(", ")))
                             .toStdString());
            closeOthers();
            QList<QRect> placed{timer};
            QList<std::pair<QString, QRect>> clear;
            for (const QString &id : order) {
                openOne(id);
                PaperWindow *window = app->window(id);
                const QRect frame = mutterPlaces(window->size().grownBy(around), placed, area, around.top());
                if (int(clear.size()) < clearOnes[s])
                    clear.append({id, frame});
                placed << frame;
                // sway floats a window whose least and most sizes are one.
                EXPECT_NE(window->minimumWidth(), window->maximumWidth()) << id.toStdString() << " floats";
                EXPECT_NE(window->minimumHeight(), window->maximumHeight()) << id.toStdString() << " floats";
            }
            // (mutter puts them against the timer: a pixel apart or not is
            // its own doing.)
            expectBesideTheTimer(timer, clear, area, {1.0});
        }
    }
    qputenv("XDG_CURRENT_DESKTOP", desktop);
}

} // namespace
